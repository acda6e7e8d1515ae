#!/usr/bin/env bash
# Runs programs on a private headless Wayland desktop, each started while a
# native Wayland window has the keyboard focus: natively over Wayland, then
# the same binary over X11 under XWayland. Each must show its picture and
# end with code 0 on a single Escape tap.
#
# usage: run_under_sway.sh [--scale N] [--native-only] [--scaled-from WxH]
#                          SCREENSHOT_CHECK PROGRAM...
# SCREENSHOT_CHECK is called as SCREENSHOT_CHECK NAME SHOT.png SECONDS, with
# --scaled-from WxH after them when given: the program draws at WxH and the
# compositor scales its picture down onto the output, as at a fractional scale.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"

scale=1 native_only=0 check_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --native-only) native_only=1; shift ;;
    --scaled-from) check_options=(--scaled-from "$2"); shift 2 ;;
    *) break ;;
  esac
done
screenshot_check=$1; shift
# Called by run_then_tap as CHECK SHOT.png SECONDS, for the program in shot_name.
check_shot() { "$screenshot_check" "$shot_name" "$@" "${check_options[@]}"; }

trap stop_sway EXIT
start_sway 1024x768 "$scale" || exit 1
outputs=$(as_desktop_user swaymsg -t get_outputs)
# sway writes a whole scale as 2.0 and a fractional one as 1.5.
grep -Eq "\"scale\": ${scale//./\\.}(\\.0)?," <<<"$outputs" ||
  { echo "FAIL: the output's scale is not $scale"; exit 1; }

status=0
for program in "$@"; do
  shot_name=$(basename "$program")
  copy=$(readable_copy "$program")
  run_then_tap check_shot "$copy" PLASMA_PLATFORM= || status=1
  if [ $native_only -eq 0 ]; then
    run_then_tap check_shot "$copy" PLASMA_PLATFORM=x11 DISPLAY="$xwayland_display" || status=1
  fi
done
exit $status
