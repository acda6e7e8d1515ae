#!/usr/bin/env bash
# Runs a program full screen on a private X server, checks screenshots of it
# until one passes, presses Escape and expects exit code 0.
#
# usage: run_on_screen.sh [--wine PREFIX] [--window-manager WM] PROGRAM -- CHECK...
# The check command is called as CHECK... SHOT.png SECONDS, with the seconds
# the program has been running, and must exit 0 when the screenshot passes.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
source "$here/../../scripts/wait_for_end.sh"
source "$here/../../scripts/running_time.sh"

wine_prefix="" window_manager=""
while [ $# -gt 0 ]; do
  case "$1" in
    --wine) wine_prefix=$2; shift 2 ;;
    --window-manager) window_manager=$2; shift 2 ;;
    *) break ;;
  esac
done
program=$1; shift
[ "${1:-}" = "--" ] && shift
check=("$@")

start_x_server || exit 1
trap 'stop_everything' EXIT
pids=()
stop_everything() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$wine_prefix" ] && WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null
  stop_x_server
}

if [ -n "$window_manager" ]; then
  $window_manager >/dev/null 2>&1 & pids+=($!)
  sleep 1
fi

started=$(date +%s.%N)
if [ -n "$wine_prefix" ]; then
  WINEPREFIX=$wine_prefix WINEDEBUG=-all wine "$program" & program_pid=$!
else
  "$program" & program_pid=$!
fi
pids+=($program_pid)

passed=0
for attempt in $(seq 1 40); do
  sleep 1
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"; echo "FAIL: the program ended by itself with code $?"; exit 1
  fi
  import -window root "$x_work/shot.png" 2>/dev/null || continue
  seconds=$(running_seconds "$started")
  if "${check[@]}" "$x_work/shot.png" "$seconds"; then passed=1; break; fi
done
if [ $passed -ne 1 ]; then
  keep="${TMPDIR:-/tmp}/failed-$(basename "$program")-$$.png"
  cp "$x_work/shot.png" "$keep" 2>/dev/null && echo "last screenshot kept in $keep"
  echo "FAIL: no screenshot showed the expected picture"; exit 1
fi

xdotool key Escape
if ! wait_for_end "$program_pid" 20; then
  echo "FAIL: the program did not end within 20 s of Escape"; exit 1
fi
wait "$program_pid"; code=$?
echo "exit code after Escape: $code"
[ "$code" -eq 0 ]
