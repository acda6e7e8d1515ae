#!/usr/bin/env bash
# Builds what is needed and starts one program (ripple unless named) on the
# current display. Press Escape to end it.
# usage: ./run.sh [ripple|ripple2|swirl|swirl2|arcs]
set -eu
cd "$(dirname "$0")"
program=${1:-ripple}
case "$program" in
  ripple|ripple2|swirl|swirl2|arcs) ;;
  *) echo "run.sh: unknown program '$program' (ripple, ripple2, swirl, swirl2, arcs)" >&2; exit 2 ;;
esac
scripts/install_packages.sh
cmake --preset linux -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset linux --target "$program" >/dev/null
exec build/linux/programs/"$program"
