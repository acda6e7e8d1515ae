#!/usr/bin/env bash
# The cursor over a native program's window on a headless Wayland desktop.
# The desktop has no pointer of its own, so a virtual one is put over the
# middle of the output. Over Wayland a client hides the cursor by setting no
# image for it each time the pointer enters its surface; the program's own
# protocol trace (WAYLAND_DEBUG) must show exactly that, and the program must
# still show its picture and end on one Escape tap.
#
# usage: cursor_under_sway.sh SCREENSHOT_CHECK VIRTUAL_POINTER PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
screenshot_check=$1 pointer=$2 program=$3
name=$(basename "$program")

pointer_pid="" pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null; stop_sway' EXIT
start_sway 1024x768 || exit 1
copy=$(readable_copy "$program")
pointer_copy=$(readable_copy "$pointer")

as_desktop_user "$pointer_copy" 512 384 1024 768 300 >/dev/null 2>&1 & pointer_pid=$!
focus_native_window || exit 1
trace=$sway_work/out/trace
started=$(date +%s.%N)
as_desktop_user env PLASMA_PLATFORM=wayland WAYLAND_DEBUG=1 "$copy" 2>"$trace" & pid=$!

entered=""
for attempt in $(seq 1 100); do
  entered=$(grep -m 1 -o 'wl_pointer@[0-9]*\.enter([0-9]*' "$trace")
  [ -n "$entered" ] && break
  sleep 0.2
done
[ -n "$entered" ] || { echo "FAIL: the pointer never entered the window"; exit 1; }
# "wl_pointer@N.enter(SERIAL" -> the request "wl_pointer@N.set_cursor(SERIAL, nil".
pointer_object=${entered%%.*} serial=${entered##*(}
sleep 0.5
hidden=$(grep -c -F " -> $pointer_object.set_cursor($serial, nil, 0, 0)" "$trace")
echo "pointer entered ($entered); requests hiding the cursor: $hidden"

check_picture() { "$screenshot_check" "$name" "$1" "$2"; }
passed=0
for attempt in $(seq 1 40); do
  seconds=$(running_seconds "$started")
  as_desktop_user grim "$sway_work/out/shot.png" && check_picture "$sway_work/out/shot.png" "$seconds" &&
    { passed=1; break; }
  sleep 0.5
done
tap_escape
wait_for_end "$pid" 20 || { echo "FAIL: still running after Escape"; exit 1; }
wait "$pid"; code=$?
pid=""
echo "picture shown: $passed; exit code $code"
[ "$hidden" -eq 1 ] && [ $passed -eq 1 ] && [ $code -eq 0 ]
