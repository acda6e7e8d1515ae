#!/usr/bin/env bash
# How the programs choose between Wayland and X11 on a headless Wayland
# desktop with XWayland, and how a native window ends without Escape.
#
# usage: platform_choice_under_sway.sh SCREENSHOT_CHECK PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
check=$1 program=$2
name=$(basename "$program")

trap stop_sway EXIT
start_sway || exit 1
copy=$(readable_copy "$program")
shows="$check $name"
status=0

# Which kind of window the program has on the desktop: a native one carries
# its name as application id; the X11 one is the only XWayland window.
tree_has() { local tree; tree=$(as_desktop_user swaymsg -t get_tree); grep -qF "$1" <<<"$tree"; }
native_window() { tree_has "\"app_id\": \"$name\""; }
x11_window() { tree_has '"shell": "xwayland"'; }

# case WHAT WHILE_SHOWN END WANT_CODE NAME=VALUE...
case_of() {
  local what=$1; shift
  echo "== $what"
  run_and_end "$shows" "$copy" "$@" || { echo "FAIL: $what"; status=1; }
}

case_of "forced Wayland, no X display" native_window tap_escape 0 \
  PLASMA_PLATFORM=wayland DISPLAY=
case_of "forced X11 beside a compositor" x11_window tap_escape 0 \
  PLASMA_PLATFORM=x11 DISPLAY="$xwayland_display"
case_of "automatic, no compositor reachable: X11" x11_window tap_escape 0 \
  PLASMA_PLATFORM= WAYLAND_DISPLAY=no-compositor-here DISPLAY="$xwayland_display"
# No EGL driver at all: Wayland fails at start-up after connecting, and the
# program starts again over X11, which draws through GLX.
case_of "automatic, Wayland start-up fails: X11" x11_window tap_escape 0 \
  PLASMA_PLATFORM= __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json DISPLAY="$xwayland_display"
# The same forced to Wayland is a start-up failure.
echo "== forced Wayland, Wayland start-up fails"
as_desktop_user env PLASMA_PLATFORM=wayland __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json \
  "$copy" 2>"$sway_work/program.err"
code=$?
echo "exit code $code, standard error:"; cat "$sway_work/program.err"
[ $code -eq 1 ] && [ "$(wc -l <"$sway_work/program.err")" -eq 1 ] || { echo "FAIL"; status=1; }

close_window() { as_desktop_user swaymsg -q "[app_id=\"$name\"] kill"; }
case_of "the compositor closes the window" native_window close_window 0 PLASMA_PLATFORM=wayland
# Last: the desktop goes away under the running program.
lose_compositor() { kill "$sway_pid"; }
case_of "the compositor goes away" native_window lose_compositor 1 PLASMA_PLATFORM=wayland
exit $status
