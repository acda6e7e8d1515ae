#!/usr/bin/env bash
# The on-screen frame rate of one Linux program as a native client of a
# private headless Wayland desktop (sway) of the given size, and the refresh
# rate of that desktop's output, which caps it: the program draws one frame
# per frame the compositor shows.
#
# usage: measure_under_sway.sh --size WxH --warm-up S --seconds S PROGRAM
# Prints one line "FPS REFRESH_HZ", "-" for a figure that could not be had,
# with the reason on standard error. The rate is counted as in
# measure_on_screen.sh: the driver's frame counter, kept off the picture.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/sway_session.sh"

while [ $# -gt 1 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "measure_under_sway.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
program=$1
name=$(basename "$program")

trap stop_sway EXIT
trap 'exit 130' INT TERM
start_sway "$size" || { echo "- -"; exit 1; }

outputs=$(as_desktop_user swaymsg -t get_outputs)
refresh=$(grep -A 4 '"current_mode"' <<<"$outputs" | awk '/"refresh"/ { gsub(/[^0-9]/, "", $2); printf "%.1f\n", $2 / 1000 }')

counter_dir="$sway_work/out/counter"
as_desktop_user mkdir "$counter_dir"
copy=$(readable_copy "$program")
# Started from a focused native window, as from a terminal: the program's
# window takes the focus from it, and Escape reaches it.
focus_native_window || { echo "- ${refresh:--}"; exit 1; }
as_desktop_user env PLASMA_PLATFORM=wayland GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false \
  GALLIUM_HUD_DUMP_DIR="$counter_dir" "$copy" 2>"$sway_work/program.err" & pid=$!

lines_in() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
# The counter starts with the first frame.
for attempt in $(seq 1 600); do
  [ "$(lines_in "$counter_dir/fps")" -gt 0 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep "$warm_up"
skipped=$(lines_in "$counter_dir/fps")
sleep "$seconds"
counted=$(lines_in "$counter_dir/fps")
tap_escape
if ! wait_for_end "$pid" 20; then
  echo "$name: still running 20 s after Escape; ended" >&2
  kill "$pid"
fi
wait "$pid"; code=$?
[ $code -eq 0 ] || { echo "$name: exit code $code:" >&2; cat "$sway_work/program.err" >&2; }
fps=$(head -n "$counted" "$counter_dir/fps" | tail -n +"$((skipped + 1))" |
      awk '{ sum += $1; n++ } END { if (n) printf "%.2f\n", sum / n; else print "-" }')
[ "$fps" = "-" ] && echo "$name: the frame counter wrote nothing" >&2
echo "$fps ${refresh:--}"
