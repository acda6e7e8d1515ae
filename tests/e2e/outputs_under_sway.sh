#!/usr/bin/env bash
# A program on a headless Wayland desktop of two outputs, 800x600 and
# 640x480, started while a native window has the focus on the second: it
# covers that output at its size and leaves the first as it was; it follows
# its output's new mode and then its new scale, each at the next frame; with
# its workspace moved to the other output, as the compositor does with the
# workspaces of an output that goes away, it goes on full screen there; one
# Escape tap ends it with code 0. Natively over Wayland, then (the new mode
# and the move) as an X11 client under XWayland. (The headless outputs of
# sway 1.7 with its software renderer cannot be disabled: the commit fails.)
#
# usage: outputs_under_sway.sh SCREENSHOT_CHECK PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
check=$1 program=$2
name=$(basename "$program")

pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_sway' EXIT

# shows OUTPUT WxH: a screenshot of OUTPUT of that size agrees with the
# model, within 30 s.
shows() {
  if output_shows "$1" "$2" "$started" "$check" "$name"; then
    echo "  $1: $(cat "$sway_work/out/check.out")"
    return 0
  fi
  echo "FAIL: $1 never showed $name at $2; last: $(cat "$sway_work/out/check.out" 2>/dev/null)"
  return 1
}

# unchanged OUTPUT BEFORE.png: the output shows what it showed before.
unchanged() {
  as_desktop_user grim -o "$1" "$sway_work/out/now.png" &&
    [ "$(compare -metric AE "$2" "$sway_work/out/now.png" null: 2>&1)" = 0 ] ||
    { echo "FAIL: $1 changed"; return 1; }
  echo "  $1: unchanged"
}

sway() { as_desktop_user swaymsg -q "$@"; }

# one_run WHAT NAME=VALUE...: the whole sequence for one kind of window, on
# a desktop of its own.
one_run() {
  local what=$1 status=0 code; shift
  echo "== $what"
  sway_outputs=2 sway_output_config='output HEADLESS-2 resolution 640x480 position 800,0'
  start_sway 800x600 1 || return 1
  copy=$(readable_copy "$program")
  sway focus output HEADLESS-2
  focus_native_window || return 1
  as_desktop_user grim -o HEADLESS-1 "$sway_work/out/first.png"
  started=$(date +%s.%N)
  as_desktop_user env "$@" "$copy" 2>"$sway_work/program.err" & pid=$!
  shows HEADLESS-2 640x480 && unchanged HEADLESS-1 "$sway_work/out/first.png" || status=1
  echo "  new mode 800x600"
  sway output HEADLESS-2 mode 800x600
  shows HEADLESS-2 800x600 || status=1
  if [ "$what" = native ]; then
    echo "  new scale 2"
    sway output HEADLESS-2 scale 2
    shows HEADLESS-2 800x600 || status=1
  fi
  echo "  its workspace moved to HEADLESS-1"
  sway move workspace to output HEADLESS-1
  shows HEADLESS-1 800x600 || status=1
  tap_escape
  wait_for_end "$pid" 20 || { echo "FAIL: still running after Escape"; kill "$pid"; status=1; }
  wait "$pid"; code=$?
  pid=""
  echo "  exit code $code; standard error:"; cat "$sway_work/program.err"
  stop_sway
  [ "$code" -eq 0 ] && [ $status -eq 0 ]
}

status=0
one_run native PLASMA_PLATFORM=wayland || status=1
one_run "X11 under XWayland" PLASMA_PLATFORM=x11 DISPLAY="$xwayland_display" || status=1
exit $status
