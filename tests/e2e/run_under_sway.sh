#!/usr/bin/env bash
# Runs programs on a private headless Wayland desktop, each started while a
# native Wayland window has the keyboard focus: natively over Wayland, then
# the same binary over X11 under XWayland. Each must show its picture and
# end with code 0 on a single Escape tap.
#
# usage: run_under_sway.sh [--scale N] [--native-only] SCREENSHOT_CHECK PROGRAM...
# SCREENSHOT_CHECK is called as SCREENSHOT_CHECK NAME SHOT.png SECONDS.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"

scale=1 native_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --native-only) native_only=1; shift ;;
    *) break ;;
  esac
done
check=$1; shift

trap stop_sway EXIT
start_sway 1024x768 "$scale" || exit 1
outputs=$(as_desktop_user swaymsg -t get_outputs)
grep -q "\"scale\": $scale\.0" <<<"$outputs" || { echo "FAIL: the output's scale is not $scale"; exit 1; }

status=0
for program in "$@"; do
  name=$(basename "$program")
  copy=$(readable_copy "$program")
  run_then_tap "$check $name" "$copy" PLASMA_PLATFORM= || status=1
  if [ $native_only -eq 0 ]; then
    run_then_tap "$check $name" "$copy" PLASMA_PLATFORM=x11 DISPLAY="$xwayland_display" || status=1
  fi
done
exit $status
