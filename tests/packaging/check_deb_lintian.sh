#!/usr/bin/env bash
# Makes the .deb from the build and runs Debian's own package checker on it:
# no error and no warning may be reported, and the package may carry no
# overrides that would hide them.
# usage: check_deb_lintian.sh BUILD_DIR
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$1" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/*.deb) || { echo "FAIL: no .deb made"; exit 1; }
if dpkg-deb -c "$deb" | grep -q 'usr/share/lintian/overrides'; then
  echo "FAIL: the package carries lintian overrides"; exit 1
fi
report=$(lintian --no-cfg "$deb" 2>&1 | grep -v 'running with root privileges')
echo "lintian on $(basename "$deb"):"
echo "${report:-(nothing reported)}"
if echo "$report" | grep -qE '^[EW]: '; then
  echo "FAIL: lintian reports errors or warnings"; exit 1
fi
