#!/usr/bin/env bash
# Builds what is needed and starts one program (ripple unless named) on the
# current display. Press Escape to end it.
# Without a display it renders a looping clip and a still into build/preview/
# instead.
# usage: ./run.sh [PROGRAM]   (the programs are listed in build/linux/programs.txt)
set -eu
cd "$(dirname "$0")"
program=${1:-ripple}
scripts/install_packages.sh
cmake --preset linux -DBUILD_TESTING=OFF >/dev/null
# Configuring writes the build's list of programs, one name a line.
if ! grep -qxF -- "$program" build/linux/programs.txt; then
  echo "run.sh: unknown program '$program' ($(paste -sd, build/linux/programs.txt | sed 's/,/, /g'))" >&2
  exit 2
fi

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
  mkdir -p build/preview
  clip=build/preview/$program.webp
  still=build/preview/$program.png
  # An animated WebP loops by itself in any web browser or image viewer.
  "$render" "$program" --out "$clip" --frames 60 --fps 30 --size 480x360 --quality 80
  "$render" "$program" --out "$still" --seconds 10 --size 640x480
  echo "No display to show $program on; rendered a preview offscreen instead:"
  echo "  a looping clip, 2 seconds at 30 fps, 480x360: $PWD/$clip"
  echo "  a still after 10 seconds, 640x480:            $PWD/$still"
  exit 0
fi

cmake --build --preset linux --target "$program" >/dev/null
exec build/linux/programs/"$program"
