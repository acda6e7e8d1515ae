#!/usr/bin/env bash
# The overlay on KDE's compositor (KWin 5.27), windowed on a private X
# server with two outputs of 640x480, each a window of that server, with the
# seat's keyboard and pointer those of the X server: the overlay covers both
# outputs; a second overlay of another effect ends at once with 0 and says
# nothing while the first goes on drawing; a key, a click and a 20-pixel
# pointer movement each end an overlay with 0; a window opened while the
# overlay runs takes the keyboard from it, the overlay takes it back (KWin
# gives it back on a change of the surface's interactivity to exclusive,
# not on the same request made again), and a key 1.5 s after the window was
# started ends the overlay with 0 and never reaches the window.
#
# KWin's binary carries a file capability that a container may refuse: a
# copy without it is run. The windowed back end keeps one keyboard and one
# pointer for its whole life and takes no close request on its windows, so
# devices that come and go and an output unplugged are tried on sway only.
#
# usage: layer_saver_under_kwin.sh SCREENSHOT_CHECK HACK PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/wait_for_end.sh"
source "$here/../../scripts/running_time.sh"
source "$here/../../scripts/x_server.sh"
check=$1 hack=$2 program=$3
other=$(dirname "$hack")/plasma-arcs
fail() { echo "FAIL: $*"; exit 1; }

kwin_pid="" saver_pid=""
finish() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -z "$kwin_pid" ] && [ -n "${work:-}" ] && kwin_pid=$(cat "$work/kwin.pid" 2>/dev/null)
  [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null && wait_for_end "$kwin_pid" 5
  [ -n "${work:-}" ] && rm -rf "$work"
  stop_x_server
}
trap finish EXIT

command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed: skipped"; exit 77; }
start_x_server 1280x480 || exit 1
work=$(mktemp -d)
mkdir -m 700 "$work/run"
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
export XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=wayland-kwin
unset PLASMA_PLATFORM
# KWin's own process is kept: ending it ends the bus's session too.
dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$@"' "$work/kwin.pid" \
  "$work/kwin_wayland" --x11-display "$DISPLAY" --socket wayland-kwin \
  --no-lockscreen --output-count 2 --width 640 --height 480 >"$work/kwin.log" 2>&1 &
outputs=()
for attempt in $(seq 1 100); do
  mapfile -t outputs < <(xwininfo -root -children 2>/dev/null |
                         awk '/"KDE Wayland Compositor/ { print $1 }' | sort)
  [ "${#outputs[@]}" -eq 2 ] && [ -S "$work/run/wayland-kwin" ] && break
  sleep 0.1
done
kwin_pid=$(cat "$work/kwin.pid" 2>/dev/null)
[ "${#outputs[@]}" -eq 2 ] || { cat "$work/kwin.log"; fail "KWin did not start with two outputs"; }
# Side by side on the X screen, so that each shows whole; the pointer rests
# on the first, which has the X server's keyboard.
xdotool windowmove "${outputs[1]}" 640 0 && xdotool mousemove 300 200 &&
  xdotool windowfocus "${outputs[0]}" || fail "cannot place the outputs"

start_saver() {
  saver_started=$(date +%s.%N)
  "$@" --overlay 2>"$work/saver.err" & saver_pid=$!
}

# shows WINDOW: a picture of the output's window agrees with the model
# within 30 s.
shows() {
  local began shot="$work/shot.png"
  began=$(date +%s.%N)
  while running_less_than "$began" 30; do
    kill -0 "$saver_pid" 2>/dev/null || { cat "$work/saver.err"; fail "the overlay ended by itself"; }
    if import -window "$1" "$shot" 2>/dev/null &&
       "$check" "$program" "$shot" "$(running_seconds "$saver_started")" >"$work/check.out"; then
      cat "$work/check.out"
      return 0
    fi
    sleep 0.3
  done
  fail "output window $1 does not show the effect"
}

expect_end() {
  local code
  wait_for_end "$saver_pid" 2 || fail "still running 2 s after $1"
  wait "$saver_pid"; code=$?; saver_pid=""
  echo "$1: exit code $code"
  [ "$code" -eq 0 ] || { cat "$work/saver.err"; fail "exit code $code after $1"; }
  [ -s "$work/saver.err" ] && { cat "$work/saver.err"; fail "lines on standard error"; }
  return 0
}

start_saver "$hack"
shows "${outputs[0]}"
shows "${outputs[1]}"
sent=$(date +%s.%N)
timeout 5 "$other" --overlay >"$work/second.out" 2>&1; code=$?
took=$(awk -v now="$(date +%s.%N)" -v sent="$sent" 'BEGIN { printf "%.2f", now - sent }')
echo "a second overlay: exit code $code after $took s"
[ "$code" -eq 0 ] && running_less_than "$sent" 1 || fail "the second overlay did not end at once with 0"
[ -s "$work/second.out" ] && { cat "$work/second.out"; fail "the second overlay printed"; }
cp "$work/shot.png" "$work/earlier.png"
sleep 0.5
shows "${outputs[1]}"
cmp -s "$work/earlier.png" "$work/shot.png" && fail "the first overlay stopped drawing"
xdotool key a
expect_end "a key tap"

for end in "click 1" "mousemove_relative 20 0"; do
  start_saver "$hack"
  shows "${outputs[0]}"
  # shellcheck disable=SC2086
  xdotool $end
  expect_end "$end"
done

# A window opened under the overlay takes the keyboard on KWin; the overlay
# takes it back, and a key after that ends it and never reaches the window.
start_saver "$hack"
shows "${outputs[0]}"
stdbuf -oL weston-eventdemo --log-key >"$work/keys.log" 2>&1 & window_pid=$!
sleep 1.5
kill -0 "$window_pid" 2>/dev/null || { cat "$work/keys.log"; fail "the window did not open"; }
xdotool key a
expect_end "a key tap after a window opened"
sleep 0.3
kill "$window_pid"
keys=$(grep -c 'state: pressed' "$work/keys.log")
echo "the window got $keys key(s)"
[ "$keys" -eq 0 ] || fail "the key reached the window under the overlay"
echo "PASS"
