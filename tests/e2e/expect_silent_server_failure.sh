#!/usr/bin/env bash
# Starts a program against a server that accepts the connection and never
# answers, as a frozen compositor or X server does, and expects it to end
# within 10 s with exit code 1 and exactly one line on standard error that
# contains MESSAGE.
#
# usage: expect_silent_server_failure.sh wayland|x11 MESSAGE -- COMMAND...
# wayland: WAYLAND_DISPLAY names the silent socket and no X display is set;
# x11: DISPLAY does, and no compositor is reachable.
set -u
kind=$1 message=$2; shift 2
[ "${1:-}" = "--" ] && shift

work=$(mktemp -d)
listener=""
trap '[ -n "$listener" ] && kill "$listener"; rm -rf "$work"' EXIT
if [ "$kind" = x11 ]; then
  # A display number nobody uses, as a server's socket.
  mkdir -p /tmp/.X11-unix
  for number in $(seq 170 199); do
    [ -e /tmp/.X11-unix/X$number ] || [ -e /tmp/.X$number-lock ] || break
  done
  socket=/tmp/.X11-unix/X$number
  export DISPLAY=:$number WAYLAND_DISPLAY=no-compositor-here
else
  socket=$work/silent-wayland
  export WAYLAND_DISPLAY=$socket
  unset DISPLAY
fi
python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1]); server.listen(8)
held = []
while True:
    held.append(server.accept()[0])
' "$socket" & listener=$!
for attempt in $(seq 1 50); do [ -S "$socket" ] && break; sleep 0.1; done

errors=$work/errors
started=$(date +%s.%N)
timeout 30 "$@" 2>"$errors"; code=$?
seconds=$(echo "$(date +%s.%N) - $started" | bc)
[ "$kind" = x11 ] && rm -f "$socket"
echo "exit code $code after $seconds s, standard error:"; cat "$errors"
lines=$(wc -l <"$errors")
grep -qF -- "$message" "$errors"; found=$?
[ "$code" -eq 1 ] && [ "$lines" -eq 1 ] && [ $found -eq 0 ] && [ "$(echo "$seconds < 10" | bc)" -eq 1 ]
