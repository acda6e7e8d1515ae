#!/usr/bin/env bash
# Installs the build into a scratch prefix and expects exactly the build's
# programs (its programs.txt) and plasma-render under bin/ and the hacks
# plasma-PROGRAM under libexec/xscreensaver/, each runnable, and their manual
# pages, the hacks' descriptions, the web pages (one per program and the
# gallery index.html), the copyright file and the changelog under share/.
# usage: check_install.sh BUILD_DIR
set -u
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
expected=$( (sed 's#^#./bin/#' "$1/programs.txt"; echo ./bin/plasma-render
  sed 's#.*#./libexec/xscreensaver/plasma-&#' "$1/programs.txt"
  sed 's#.*#./share/man/man6/&.6.gz#' "$1/programs.txt"; echo ./share/man/man1/plasma-render.1.gz
  sed 's#.*#./share/man/man6/plasma-&.6.gz#' "$1/programs.txt"
  sed 's#.*#./share/xscreensaver/config/plasma-&.xml#' "$1/programs.txt"
  sed 's#.*#./share/plasma/web/&.html#' "$1/programs.txt"; echo ./share/plasma/web/index.html
  echo ./share/doc/plasma/changelog.gz; echo ./share/doc/plasma/copyright) | sort | tr '\n' ' ')
echo "installed: $installed"
[ "$installed" = "$expected" ] || { echo "FAIL: expected $expected"; exit 1; }
for file in "$prefix"/bin/* "$prefix"/libexec/xscreensaver/*; do
  [ -x "$file" ] || { echo "FAIL: $file is not executable"; exit 1; }
done
"$prefix/bin/plasma-render" --help >/dev/null || { echo "FAIL: installed plasma-render does not run"; exit 1; }
