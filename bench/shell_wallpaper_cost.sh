#!/usr/bin/env bash
# What a frame of the GNOME Shell extension's live wallpaper costs the Shell,
# against what drawing the same text at the same size costs offscreen. The
# Shell's processor time (user and system, all its threads, the software
# renderer's included) over the same seconds with the normal background
# (extension off) and with the wallpaper at a cap of 30 frames a second, on
# one monitor (1280x720) and on two (and 800x600), each layout in a fresh
# headless Shell; a wallpaper frame's cost is the difference over the frames
# drawn, a frame being every monitor's picture (the stage paints each
# monitor's view apart and counts each paint). Then, in the same
# run, bench/offscreen_rate's processor time a finished frame takes for the
# same text at each monitor's size, summed over the layout's monitors, and
# the ratio of the two, which the extension keeps at most 1.15. The same
# script runs with the machine's GNOME Shell and inside a release root's.
# Not a test: nothing passes or fails.
#
# usage: shell_wallpaper_cost.sh [--seconds S] [--warm-up S] [--effect NAME]
#                                FORMS HELPER_FORMS OFFSCREEN_RATE
# FORMS the build's folder of the extension's forms, HELPER_FORMS that of
# the test helper extension, OFFSCREEN_RATE the bench tool.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/gnome_shell_session.sh"

seconds=20 warm_up=3 effect=ripple
while [ $# -gt 3 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --effect) effect=$2; shift 2 ;;
    *) echo "shell_wallpaper_cost.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -eq 3 ] || { echo "usage: shell_wallpaper_cost.sh [options] FORMS HELPER_FORMS OFFSCREEN_RATE" >&2
                  exit 2; }
forms=$1 helpers=$2 offscreen_rate=$3
zip=$(ls "$forms/$(shell_form)"/*.shell-extension.zip)
uuid=$(basename "$zip" .shell-extension.zip)
ticks_per_second=$(getconf CLK_TCK)

trap stop_shell EXIT
trap 'exit 130' INT TERM

shell_ticks() { awk '{ print $14 + $15 }' "/proc/$shell_pid/stat"; }
setting() { shell_eval "global.plasmaTest.settings().$1" >/dev/null; }

# measure: "TICKS FRAMES" over the measured seconds.
measure() {
  local before after frames_before frames_after
  sleep "$warm_up"
  frames_before=$(shell_eval 'global.plasmaTest.paintedFrames()')
  before=$(shell_ticks)
  sleep "$seconds"
  after=$(shell_ticks)
  frames_after=$(shell_eval 'global.plasmaTest.paintedFrames()')
  echo "$((after - before)) $((frames_after - frames_before))"
}

echo "GNOME Shell $(gnome-shell --version | sed 's/^GNOME Shell //'), $effect, $seconds s each," \
  "$(nproc) cores, load $(cut -d ' ' -f 1-3 /proc/loadavg)"
for layout in one two; do
  sizes=(1280x720)
  [ "$layout" = two ] && sizes+=(800x600)
  start_shell "$zip" "$helpers" "${sizes[@]}" || exit 1
  setting "set_boolean('saver', false)"
  setting "set_string('effect', '$effect')"
  setting "set_uint('frame-cap', 30)"
  shell_eval 'global.plasmaTest.paintedFrames()' >/dev/null
  read -r idle_ticks idle_frames <<<"$(measure)"
  shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
  read -r ticks frames <<<"$(measure)"
  stop_shell
  # The offscreen cost of the same pictures, in the same run.
  offscreen=0
  for size in "${sizes[@]}"; do
    cost=$("$offscreen_rate" "$effect" "$size" --seconds 5 --processor-time | cut -d ' ' -f 3)
    offscreen=$(awk -v a="$offscreen" -v b="$cost" 'BEGIN { print a + b }')
  done
  awk -v layout="${sizes[*]}" -v idle="$idle_ticks" -v ticks="$ticks" -v frames="$frames" \
      -v idle_frames="$idle_frames" -v hz="$ticks_per_second" -v s="$seconds" \
      -v offscreen="$offscreen" -v monitors="${#sizes[@]}" '
    BEGIN {
      frame = 1000 * (ticks - idle) / hz / (frames / monitors)
      printf "%-18s normal background %5.1f %% of a core (%d frames); wallpaper %5.1f %% of a core, %5.1f frames/s\n",
             layout, 100 * idle / hz / s, idle_frames, 100 * ticks / hz / s, frames / monitors / s
      printf "%-18s a wallpaper frame %6.2f ms of processor time; offscreen %6.2f ms; ratio %.2f\n",
             layout, frame, offscreen, frame / offscreen
    }'
done
