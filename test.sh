#!/usr/bin/env bash
# Installs what is missing, builds the Linux and the Windows programs, and
# runs every test: unit, GPU, and end to end on a private X server and Wine,
# on this machine and in roots of other Debian releases.
# usage: ./test.sh [--newest] [CTEST_OPTION]...
#   --newest  runs only the tests on the newest Debian (sid), which the
#             default run leaves out: it moves, and a failure there is news,
#             not a fault of the change under test
set -eu
cd "$(dirname "$0")"
labels=(-LE newest)
if [ "${1:-}" = --newest ]; then
  labels=(-L newest)
  shift
fi
scripts/install_packages.sh --tests
cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686
cmake --preset linux -DBUILD_TESTING=ON >/dev/null  # on again after a ./run.sh, which turns it off
cmake --build --preset linux
ctest --preset linux --parallel 2 "${labels[@]}" "$@"
