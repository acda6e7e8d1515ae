#!/usr/bin/env bash
# Starts a program where it cannot run and expects exit code 1 with exactly
# one line on standard error that contains MESSAGE.
#
# usage: expect_start_up_failure.sh [--on-screen] MESSAGE -- COMMAND...
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"

on_screen=0
[ "$1" = "--on-screen" ] && { on_screen=1; shift; }
message=$1; shift
[ "${1:-}" = "--" ] && shift

# No Wayland compositor is reachable here, whatever the session has.
export WAYLAND_DISPLAY=no-compositor-here
if [ $on_screen -eq 1 ]; then
  start_x_server || exit 1
  trap stop_x_server EXIT
else
  unset DISPLAY
fi

errors=$(mktemp)
timeout 30 "$@" 2>"$errors"; code=$?
echo "exit code $code, standard error:"; cat "$errors"
lines=$(wc -l <"$errors")
grep -qF -- "$message" "$errors"; found=$?
rm -f "$errors"
[ "$code" -eq 1 ] && [ "$lines" -eq 1 ] && [ $found -eq 0 ]
