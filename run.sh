#!/usr/bin/env bash
# Builds what is needed and starts one program (ripple unless named) on the
# current display. Press Escape to end it.
# Without a display it renders a preview into build/preview/ instead.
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

# A display is there when a Wayland compositor's socket is (WAYLAND_DISPLAY,
# a name in XDG_RUNTIME_DIR or a path), or when DISPLAY is set and, where
# xset is installed, its X server answers.
display_reachable() {
  local socket=${WAYLAND_DISPLAY:-wayland-0}
  [ "${socket#/}" = "$socket" ] && socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
  [ -S "$socket" ] && return 0
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xset >/dev/null 2>&1; then
    xset q >/dev/null 2>&1 || return 1
  fi
}

if ! display_reachable; then
  cmake --build --preset linux --target plasma-render >/dev/null
  render=build/linux/tools/render/plasma-render
  frames=build/preview/$program
  still=build/preview/$program.png
  "$render" "$program" --out "$frames" --frames 30 --fps 15 --size 640x480
  "$render" "$program" --out "$still" --seconds 10 --size 640x480
  echo "No display to show $program on; rendered a preview offscreen instead:"
  echo "  2 seconds at 15 fps, 640x480: $PWD/$frames/$program-00000.png .. $program-00029.png"
  echo "  a still after 10 seconds:     $PWD/$still"
  exit 0
fi

cmake --build --preset linux --target "$program" >/dev/null
exec build/linux/programs/"$program"
