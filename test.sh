#!/usr/bin/env bash
# Installs what is missing, builds the Linux and the Windows programs, and
# runs every test: unit, GPU, and end to end on a private X server and Wine.
set -eu
cd "$(dirname "$0")"
scripts/install_packages.sh --tests
cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686
cmake --preset linux -DBUILD_TESTING=ON >/dev/null  # on again after a ./run.sh, which turns it off
cmake --build --preset linux
ctest --preset linux --parallel 2 "$@"
