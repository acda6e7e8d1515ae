#!/usr/bin/env bash
# Twenty runs in a row on one headless Wayland desktop, taking turns over the
# programs and between native Wayland and X11 under XWayland, each started
# while a native window has the focus: every single Escape tap must end its
# run with code 0.
#
# usage: escape_taps_under_sway.sh SCREENSHOT_CHECK PROGRAM...
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
check=$1; shift
programs=("$@")

trap stop_sway EXIT
start_sway || exit 1

ended=0
for run in $(seq 0 19); do
  program=${programs[run % ${#programs[@]}]}
  copy=$(readable_copy "$program")
  if [ $((run / ${#programs[@]} % 2)) -eq 0 ]; then
    platform=(PLASMA_PLATFORM=)
  else
    platform=(PLASMA_PLATFORM=x11 DISPLAY="$xwayland_display")
  fi
  run_then_tap "$check $(basename "$program")" "$copy" "${platform[@]}" >/dev/null &&
    ended=$((ended + 1))
done
echo "$ended of 20 single Escape taps ended their run with code 0"
[ $ended -eq 20 ]
