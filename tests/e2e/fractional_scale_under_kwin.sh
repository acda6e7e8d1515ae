#!/usr/bin/env bash
# Exact pixels at a fractional scale on KDE's compositor (KWin 5.27), which
# offers wp_fractional_scale_v1 and wp_viewporter. With no GPU it runs
# windowed on a private X server, its one output a window of that server:
# the output's pixels are the window's, and a screenshot of the window
# through X is a screenshot of the output. Debian's binary carries a file
# capability that a container may refuse, so a copy without it runs.
#
# For a hack's --overlay and --background and for a program's window (full
# screen), one after the other: a screenshot of the output at its own pixel
# size agrees with the model drawn at exactly that size (screenshot_check,
# the effect time fitted), so the picture was drawn at the output's pixels
# and not resampled from a whole scale.
#
# usage: fractional_scale_under_kwin.sh SCALE WxH CHECK HACK PROGRAM
#   WxH: the output's size in logical pixels (KWin's --width and --height);
#   its pixels are WxH times SCALE, rounded as KWin rounds them.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
source "$here/../../scripts/wait_for_end.sh"
source "$here/../../scripts/running_time.sh"
scale=$1 logical=$2 check=$3 hack=$4 program=$5
program_name=$(basename "$program")

client_pid="" kwin_pid=""
# KWin itself before its X server: without its server it spins. Its session
# bus ends with it.
finish() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$kwin_pid" ] && { kill "$kwin_pid" 2>/dev/null; wait_for_end "$kwin_pid" 5; }
  stop_x_server
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_x_server 2048x1536 || exit 1
mkdir -p "$x_work/run" "$x_work/bin"
chmod 700 "$x_work/run"
cp "$(command -v kwin_wayland)" "$x_work/bin/kwin_wayland" || fail "no kwin_wayland"
XDG_RUNTIME_DIR=$x_work/run dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$@"' "$x_work/kwin.pid" \
  "$x_work/bin/kwin_wayland" --x11-display "$DISPLAY" --width "${logical%x*}" \
  --height "${logical#*x}" --scale "$scale" --socket wayland-kwin --no-lockscreen \
  >"$x_work/kwin.log" 2>&1 &
for attempt in $(seq 1 50); do
  [ -s "$x_work/kwin.pid" ] && break
  sleep 0.1
done
kwin_pid=$(cat "$x_work/kwin.pid") || fail "KWin did not start"
# Ready once it answers a client, which names the protocols it offers; on
# a loaded machine that can take a while.
started=$(date +%s.%N)
until XDG_RUNTIME_DIR=$x_work/run WAYLAND_DISPLAY=wayland-kwin timeout 5 weston-info \
        >"$x_work/globals" 2>/dev/null; do
  running_less_than "$started" 90 || { cat "$x_work/kwin.log"; fail "KWin did not answer within 90 s"; }
  sleep 0.5
done
for protocol in wp_fractional_scale_manager_v1 wp_viewporter zwlr_layer_shell_v1; do
  grep -q "'$protocol'" "$x_work/globals" || fail "KWin does not offer $protocol"
done
output_window=$(xwininfo -root -tree 2>/dev/null | awk '/KDE Wayland Compositor/ { print $1; exit }')
[ -n "$output_window" ] || { cat "$x_work/kwin.log"; fail "KWin has no output window"; }
pixels=$(xwininfo -id "$output_window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "KWin's output: $logical logical pixels at scale $scale, $pixels pixels"

# shows WHAT COMMAND...: runs COMMAND as a client of KWin until a screenshot
# of the output agrees with the model, for up to 60 s, then ends it.
shows() {
  local what=$1 started shot=$x_work/shot.png
  shift
  started=$(date +%s.%N)
  env -u DISPLAY XDG_RUNTIME_DIR="$x_work/run" WAYLAND_DISPLAY=wayland-kwin "$@" \
    2>"$x_work/client.err" & client_pid=$!
  local passed=1
  while running_less_than "$started" 60; do
    sleep 1
    kill -0 "$client_pid" 2>/dev/null || { cat "$x_work/client.err"; fail "$what ended by itself"; }
    import -window "$output_window" "$shot" 2>/dev/null || continue
    [ "$(identify -format %wx%h "$shot")" = "$pixels" ] || continue
    if "$check" "$program_name" "$shot" "$(running_seconds "$started")" >"$x_work/check.out"; then
      passed=0
      break
    fi
  done
  kill "$client_pid" 2>/dev/null
  wait_for_end "$client_pid" 5
  client_pid=""
  if [ "$passed" -ne 0 ]; then
    cat "$x_work/check.out"
    cp "$shot" "${TMPDIR:-/tmp}/failed-fractional-$scale-$program_name-$$.png" 2>/dev/null
    fail "$what does not show the effect at the output's $pixels pixels"
  fi
  echo "$what: $(cat "$x_work/check.out")"
}

shows "--overlay" "$hack" --overlay
shows "--background" "$hack" --background
shows "the program's window" env PLASMA_PLATFORM=wayland "$program"
echo "PASS: scale $scale"
