#!/usr/bin/env bash
# The frame rate and processor use of a hack for the X screen-saver daemon
# in a small window, the size of the daemon's settings preview, on a private
# X server. Not a test: the figures depend on the machine and on what else
# it is doing, so nothing here passes or fails.
#
# usage: hack_rate.sh [--size WxH] [--seconds S] [--warm-up S] X11_TEST_WINDOW HACK [HACK OPTION...]
#     bench/hack_rate.sh build/linux/tests/e2e/x11_test_window build/linux/savers/plasma-swirl
#     bench/hack_rate.sh ... build/linux/savers/plasma-swirl --delay 20000
# Prints one line "FPS CPU": the mean of the driver's frame counter
# (GALLIUM_HUD=fps, kept off the picture) over the measured seconds, and the
# hack's processor time over those seconds as a share of one core, in per
# cent (user and system time from /proc, rendering threads included).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/x_server.sh"

size=152x112 seconds=5 warm_up=2
while [ $# -gt 2 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    *) break ;;
  esac
done
test_window=$1 hack=$2
shift 2

work=$(mktemp -d)
pids=()
finish() {
  # The hack first, then its window.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done
  stop_x_server
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

start_x_server 1024x768 || exit 1
"$test_window" 100 100 "${size%x*}" "${size#*x}" >"$work/window.txt" &
pids+=($!)
for attempt in $(seq 1 100); do [ -s "$work/window.txt" ] && break; sleep 0.1; done
read -r window <"$work/window.txt" || { echo "the test window did not appear" >&2; exit 1; }

GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR="$work" \
  "$hack" --window-id "$window" "$@" &
hack_pid=$!
pids+=($hack_pid)

# Clock ticks of user and system time the hack has used so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$hack_pid/stat"; }
lines() { [ -f "$work/fps" ] && wc -l <"$work/fps" || echo 0; }

sleep "$warm_up"
skipped=$(lines) ticks_before=$(ticks) before=$(date +%s.%N)
sleep "$seconds"
counted=$(lines) ticks_after=$(ticks) after=$(date +%s.%N)
kill -0 "$hack_pid" 2>/dev/null || { echo "the hack ended by itself" >&2; exit 1; }

fps=$(head -n "$counted" "$work/fps" | tail -n +"$((skipped + 1))" |
      awk '{ sum += $1; n++ } END { if (n) printf "%.1f", sum / n; else print "-" }')
cpu=$(awk -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
          -v wall="$(awk -v a="$after" -v b="$before" 'BEGIN { print a - b }')" \
          'BEGIN { printf "%.0f", 100 * ticks / hz / wall }')
echo "$fps $cpu"
