#!/usr/bin/env bash
# How a hack on the overlay layer paces its frames with two outputs of a
# private headless Wayland desktop (sway): HEADLESS-1 of the given size at
# scale 1 and HEADLESS-2 of the second size at scale 2. Each output's
# surface draws when its own frame callback says the compositor showed the
# frame before; the rate of each is counted from the frame callbacks the
# hack asks for (its protocol trace), over the seconds after a warm-up.
#
# usage: layer_rates.sh [--sizes WxH,WxH] [--warm-up S] [--seconds S] HACK
# Prints one line a surface: its pixel size and frames a second, with each
# output's refresh rate.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/sway_session.sh"

sizes=1024x768,640x480 warm_up=2 seconds=5
while [ $# -gt 1 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "layer_rates.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
hack=$1
first=${sizes%,*} second=${sizes#*,}

trap stop_sway EXIT
trap 'exit 130' INT TERM
sway_outputs=2
sway_output_config="output HEADLESS-2 resolution $second position ${first%x*},0 scale 2"
start_sway "$first" 1 || exit 1
as_desktop_user swaymsg -t get_outputs |
  jq -r '.[] | "\(.name): \(.current_mode.width)x\(.current_mode.height) at scale \(.scale), \(.current_mode.refresh / 1000) Hz"'
copy=$(readable_copy "$hack")
trace=$sway_work/out/trace
as_desktop_user env WAYLAND_DEBUG=1 "$copy" --overlay 2>"$trace" & pid=$!
sleep "$warm_up"
from=$(tail -n 1 "$trace" | sed 's/^\[ *\([0-9.]*\)\].*/\1/')
sleep "$seconds"
to=$(tail -n 1 "$trace" | sed 's/^\[ *\([0-9.]*\)\].*/\1/')
kill -TERM "$pid"; wait "$pid"
# Each surface by its layer surface's last configure (surface coordinates)
# and scale; its frames are the frame callbacks asked for in the window.
awk -v from="$from" -v to="$to" '
  { match($0, /^\[ *[0-9.]+\]/); at = substr($0, RSTART + 1, RLENGTH - 2) + 0 }
  /-> zwlr_layer_shell_v1@[0-9]+\.get_layer_surface/ {
    match($0, /zwlr_layer_surface_v1@[0-9]+/); layer = substr($0, RSTART, RLENGTH)
    match($0, /wl_surface@[0-9]+/); surface_of[layer] = substr($0, RSTART, RLENGTH) }
  / zwlr_layer_surface_v1@[0-9]+\.configure\(/ {
    match($0, /zwlr_layer_surface_v1@[0-9]+/); layer = substr($0, RSTART, RLENGTH)
    split(substr($0, index($0, "configure(") + 10), a, /[,)] */); size[surface_of[layer]] = a[2] "x" a[3] }
  /-> wl_surface@[0-9]+\.set_buffer_scale\(/ {
    match($0, /wl_surface@[0-9]+/); s = substr($0, RSTART, RLENGTH)
    scale[s] = substr($0, index($0, "set_buffer_scale(") + 17) + 0 }
  /-> wl_surface@[0-9]+\.frame\(/ && at >= from && at <= to {
    match($0, /wl_surface@[0-9]+/); frames[substr($0, RSTART, RLENGTH)]++ }
  END {
    for (s in frames) {
      split(size[s], wh, "x")
      printf "surface %dx%d pixels (%s at scale %d): %.1f frames/s\n", wh[1] * scale[s], wh[2] * scale[s], size[s], scale[s], frames[s] / ((to - from) / 1000)
    } }' "$trace"
