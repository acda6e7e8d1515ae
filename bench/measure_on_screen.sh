#!/usr/bin/env bash
# One on-screen session of one program, on a private X server of the given
# size: how long it takes to show its first frame, then its frame rate.
#
# usage: measure_on_screen.sh --probe FIRST_FRAME_PROBE --size WxH
#            --warm-up S --seconds S [--wine PREFIX] PROGRAM
# Prints one line "START_UP WARM_START_UP FPS": seconds to the first frame,
# the same for a second start straight after the first ("-" natively, where
# nothing stays running between starts), and frames per second. A figure
# that could not be had is "-", with the reason on standard error.
#
# Start-up runs have nothing else switched on. Under Wine the first start in
# the session is a cold one: no wineserver and none of Wine's own processes
# are running for the prefix, as after logging in; the second start finds
# them still there.
#
# The frame rate is the driver's own frame counter (GALLIUM_HUD=fps written
# to GALLIUM_HUD_DUMP_DIR about twice a second), with the counter kept off
# the picture (GALLIUM_HUD_VISIBLE=false) so that drawing it costs the
# program nothing. The counter's lines from the warm-up after the first
# frame are left out; the rate is the mean of the lines written during the
# measured seconds.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/x_server.sh"
source "$here/../scripts/wait_for_end.sh"

wine_prefix=""
while [ $# -gt 1 ]; do
  case "$1" in
    --probe) probe=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --wine) wine_prefix=$2; shift 2 ;;
    *) echo "measure_on_screen.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
program=$1
if [ -n "$wine_prefix" ]; then
  export WINEPREFIX=$wine_prefix WINEDEBUG=-all
  command=(wine "$program")
else
  command=("$program")
fi

work=$(mktemp -d)
probe_pid=""
finish() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null && wait "$probe_pid" 2>/dev/null
  [ -n "$wine_prefix" ] && wineserver -k 2>/dev/null
  stop_x_server
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Starts the program under the probe, with any extra environment given as
# NAME=VALUE arguments, and waits for the first frame. Sets start_up.
start_program() {
  # Made here, not by the redirection below, so that it is there to be read
  # before the background job has started.
  : >"$work/probe.out"
  env "$@" "$probe" --timeout 60 -- "${command[@]}" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  start_up=""
  # Polled gently, with read built into the shell, to leave the processor
  # to the program that is starting.
  while kill -0 "$probe_pid" 2>/dev/null; do
    IFS= read -r start_up <"$work/probe.out"
    [ -n "$start_up" ] && return 0
    sleep 0.05
  done
  wait "$probe_pid"
  probe_pid=""
  echo "$(basename "$program"): no first frame: $(cat "$work/probe.err")" >&2
  start_up="-"
  return 1
}

# Presses Escape and waits up to 20 s for the program to end with code 0.
stop_program() {
  xdotool key Escape
  if ! wait_for_end "$probe_pid" 20; then
    echo "$(basename "$program"): still running 20 s after Escape; ended" >&2
    kill "$probe_pid"; wait "$probe_pid" 2>/dev/null; probe_pid=""
    return 1
  fi
  wait "$probe_pid"; local code=$?
  probe_pid=""
  [ "$code" -eq 0 ] || echo "$(basename "$program"): exit code $code after Escape" >&2
  [ "$code" -eq 0 ]
}

# A sleep that a signal to this script cuts short.
pause() { sleep "$1" & wait $!; }

lines_in() { [ -f "$1" ] && wc -l <"$1" || echo 0; }

start_x_server "$size" || { echo "- - -"; exit 1; }
[ -n "$wine_prefix" ] && wineserver -k 2>/dev/null

start_program && stop_program
cold_start_up=$start_up
warm_start_up="-"
if [ -n "$wine_prefix" ]; then
  start_program && stop_program
  warm_start_up=$start_up
fi

counter_dir="$work/counter"
mkdir "$counter_dir"
fps="-"
if start_program GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR="$counter_dir"; then
  pause "$warm_up"
  skipped=$(lines_in "$counter_dir/fps")
  pause "$seconds"
  counted=$(lines_in "$counter_dir/fps")
  stop_program
  fps=$(head -n "$counted" "$counter_dir/fps" | tail -n +"$((skipped + 1))" |
        awk '{ sum += $1; n++ } END { if (n) printf "%.2f\n", sum / n; else print "-" }')
  [ "$fps" = "-" ] && echo "$(basename "$program"): the frame counter wrote nothing" >&2
fi

echo "$cold_start_up $warm_start_up $fps"
