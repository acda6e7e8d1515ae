#!/usr/bin/env bash
# Installs the build into a scratch prefix and expects exactly the five
# programs and plasma-render under bin/, each runnable, and their manual
# pages, copyright and changelog under share/.
# usage: check_install.sh BUILD_DIR
set -u
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
expected="./bin/arcs ./bin/plasma-render ./bin/ripple ./bin/ripple2 ./bin/swirl ./bin/swirl2 \
./share/doc/plasma/changelog.gz ./share/doc/plasma/copyright ./share/man/man1/plasma-render.1.gz \
./share/man/man6/arcs.6.gz ./share/man/man6/ripple.6.gz ./share/man/man6/ripple2.6.gz \
./share/man/man6/swirl.6.gz ./share/man/man6/swirl2.6.gz "
echo "installed: $installed"
[ "$installed" = "$expected" ] || { echo "FAIL: expected $expected"; exit 1; }
for file in "$prefix"/bin/*; do
  [ -x "$file" ] || { echo "FAIL: $file is not executable"; exit 1; }
done
"$prefix/bin/plasma-render" --help >/dev/null || { echo "FAIL: installed plasma-render does not run"; exit 1; }
