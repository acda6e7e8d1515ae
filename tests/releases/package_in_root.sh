#!/usr/bin/env bash
# Makes the .deb of a build made by build_in_root.sh in its release's root and
# checks it with that release's lintian: no error, no warning. Leaves it in
# BUILD_DIR/packages/.
# usage: package_in_root.sh RELEASE SOURCE_DIR BUILD_DIR
set -u
release=$1 source=$2 build=$3
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: no build in $build"; exit 1; }
exec "$source/scripts/release_root.sh" run "$release" build --ro-bind "$source:/src" --bind "$build:/build" -- bash -c '
  rm -rf /build/packages
  (cd /build && cpack -G DEB >cpack.log 2>&1) || { cat /build/cpack.log; echo "FAIL: cpack"; exit 1; }
  deb=$(ls /build/packages/*.deb) || { echo "FAIL: no .deb made"; exit 1; }
  echo "made $(basename "$deb"); depends: $(dpkg-deb -f "$deb" Depends)"
  report=$(lintian --no-cfg "$deb" 2>&1)
  echo "lintian $(lintian --version | cut -d" " -f2): ${report:-(nothing reported)}"
  if echo "$report" | grep -qE "^[EW]: "; then echo "FAIL: lintian reports errors or warnings"; exit 1; fi
'
