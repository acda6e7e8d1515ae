#!/usr/bin/env bash
# A program on a headless Wayland desktop while the desktop changes under it,
# natively and as an X11 client under XWayland: the seat's long-lived
# keyboard goes away and a new one comes, on which one Escape tap ends the
# program with code 0; and the desktop closes the X11 window, which ends it
# with code 0 and nothing on standard error, as it does a native one.
#
# usage: desktop_changes_under_sway.sh SCREENSHOT_CHECK PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
check=$1 program=$2
name=$(basename "$program")

keyboard=""
trap '[ -n "$keyboard" ] && kill "$keyboard" 2>/dev/null; stop_sway' EXIT
start_sway 640x480 || exit 1
copy=$(readable_copy "$program")
status=0

# A keyboard that stays until it is unplugged: a virtual one that waits.
# Its own process id is kept: as root, the one started here is runuser's.
plug_keyboard() {
  as_desktop_user sh -c 'echo $$ >"$1"; exec wtype -s 600000' sh "$sway_work/out/keyboard" &
  sleep 1
  keyboard=$(cat "$sway_work/out/keyboard")
}
unplug_keyboard() { kill "$keyboard" && wait_for_end "$keyboard" 5; keyboard=""; sleep 0.5; }
close_x11_window() { as_desktop_user swaymsg -q "[class=\"$name\"] kill"; }

# case WHAT WHILE_SHOWN END NAME=VALUE...
case_of() {
  local what=$1; shift
  echo "== $what"
  run_and_end "$check $name" "$copy" "$1" "$2" 0 "${@:3}" || { echo "FAIL: $what"; status=1; }
}

native=(PLASMA_PLATFORM=wayland)
x11=(PLASMA_PLATFORM=x11 DISPLAY="$xwayland_display")
plug_keyboard
case_of "native, keyboard plugged back" unplug_keyboard tap_escape "${native[@]}"
plug_keyboard
case_of "X11, keyboard plugged back" unplug_keyboard tap_escape "${x11[@]}"
case_of "X11, closed by the desktop" true close_x11_window "${x11[@]}"
[ -s "$sway_work/program.err" ] && { echo "FAIL: the closed X11 window wrote to standard error"; status=1; }
exit $status
