#!/usr/bin/env bash
# Benchmarks of every program on this machine's OpenGL renderer, printed
# as one table. Not a test: the figures depend on the machine and on what
# else it is doing, so nothing here passes or fails.
#
# Build both targets first (this script builds nothing):
#     cmake --preset linux && cmake --build --preset linux
#     cmake --preset windows-i686 && cmake --build --preset windows-i686
# then run from anywhere:
#     bench/run_benchmarks.sh                 # about 10 minutes on 2 cores
#     bench/run_benchmarks.sh --quick         # one short run of each, a few minutes
#
# Options:
#   --linux-build DIR     Linux build folder (default build/linux): the programs
#                         and the bench tools offscreen_rate and first_frame_probe
#   --windows-build DIR   Windows build folder (default build/windows-i686); when
#                         it is missing the Wine columns are skipped
#   --runs N              runs of every measurement; the table shows their
#                         median [min-max] (default 3)
#   --seconds S           measured seconds of every frame rate (default 3)
#   --warm-up S           seconds left out after a program's first frame (default 1.5)
#   --programs "A B"      the programs to measure (default all, as listed in the
#                         Linux build folder's programs.txt)
#   --sizes "WxH WxH"     the screen sizes (default "1024x768 1920x1080")
#   --wine-prefix DIR     an existing Wine prefix to use instead of making a
#                         fresh one (made with tests/e2e/make_wine_prefix.sh)
#   --quick               --runs 1 --seconds 1 --warm-up 1
#
# For every program, size and run it measures, one after the other so that
# any other load on the machine falls on all of them alike:
#   - the offscreen rate of the program's text (offscreen_rate), with and
#     without a full readback of every frame;
#   - a session on a fresh private Xvfb of that size with the Linux program,
#     then one with the Windows executable under Wine (measure_on_screen.sh):
#     start-up time to the first frame, then the on-screen frame rate;
#   - a session on a fresh headless Wayland desktop (sway) of that size with
#     the Linux program as a native client (measure_under_sway.sh): its
#     on-screen frame rate, and the output's refresh rate, which caps it.
# The share is the median on-screen rate over the median offscreen rate with
# the readback, which like a swap on this renderer copies every whole frame
# out once it is finished (offscreen_rate.cpp explains the choice).
# Mesa's switches in the environment, e.g. LP_NUM_THREADS, reach everything
# measured, so they can be compared by running this twice.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
source "$here/statistics.sh"
source "$here/benchmark_table.sh"

linux_build=$source_dir/build/linux
windows_build=$source_dir/build/windows-i686
runs=3 seconds=3 warm_up=1.5
programs=""
sizes="1024x768 1920x1080"
wine_prefix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-build) linux_build=$2; shift 2 ;;
    --windows-build) windows_build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --programs) programs=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --wine-prefix) wine_prefix=$2; shift 2 ;;
    --quick) runs=1 seconds=1 warm_up=1; shift ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "run_benchmarks.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

if [ -z "$programs" ]; then
  [ -f "$linux_build/programs.txt" ] || { echo "missing $linux_build/programs.txt: configure $linux_build first" >&2; exit 2; }
  programs=$(tr '\n' ' ' <"$linux_build/programs.txt")
fi

offscreen_rate=$linux_build/bench/offscreen_rate
probe=$linux_build/bench/first_frame_probe
for tool in "$offscreen_rate" "$probe"; do
  [ -x "$tool" ] || { echo "missing $tool: build $linux_build first" >&2; exit 2; }
done
for program in $programs; do
  [ -x "$linux_build/programs/$program" ] ||
    { echo "missing $linux_build/programs/$program: build it first" >&2; exit 2; }
done

windows_note=""
for program in $programs; do
  [ -f "$windows_build/programs/$program.exe" ] ||
    windows_note="Windows executables skipped: no $windows_build/programs/$program.exe"
done
command -v wine >/dev/null || windows_note="Windows executables skipped: Wine is not installed"
[ -n "$windows_note" ] && windows_build=""

results=$(mktemp -d)
made_prefix=""
child=""
# A prefix's wineserver leaves its socket folder, named after the prefix's
# device and inode, under /tmp/wine-*; it goes with the prefix.
remove_made_prefix() {
  local server_folder
  server_folder="server-$(stat -c %D "$made_prefix")-$(printf %x "$(stat -c %i "$made_prefix")")"
  rm -rf "$made_prefix"
  for folder in /tmp/wine-*/"$server_folder"; do
    [ -d "$folder" ] && rm -rf "$folder" && rmdir "$(dirname "$folder")" 2>/dev/null
  done
}
finish() {
  # The measuring scripts clean up after themselves when ended.
  [ -n "$child" ] && kill "$child" 2>/dev/null && wait "$child" 2>/dev/null
  [ -n "$wine_prefix" ] && WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null
  [ -n "$made_prefix" ] && remove_made_prefix
  rm -rf "$results"
}
trap finish EXIT
trap 'exit 130' INT TERM

# run_child OUTPUT COMMAND...: runs the command in the background with its
# standard output in the file OUTPUT, and waits for it, so that a signal to
# this script is handled at once and ends the command too.
run_child() {
  local output=$1; shift
  "$@" >"$output" & child=$!
  wait "$child"; local code=$?
  child=""
  return $code
}

started=$(date +%s)
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

if [ -n "$windows_build" ] && [ -z "$wine_prefix" ]; then
  echo "making a Wine prefix..." >&2
  made_prefix=$(mktemp -d)
  wine_prefix=$made_prefix
  run_child /dev/null "$source_dir/tests/e2e/make_wine_prefix.sh" "$wine_prefix" ||
    { echo "the Wine prefix could not be made" >&2; exit 1; }
fi

for program in $programs; do
  for size in $sizes; do
    cell="$results/$program-$size"
    mkdir -p "$cell"
    for run in $(seq 1 "$runs"); do
      printf "%s %s run %d/%d:" "$program" "$size" "$run" "$runs" >&2
      # Compiling the text happens in the first frames, so a second of
      # offscreen frames is warm-up enough; there is no X server to settle.
      run_child "$results/line" "$offscreen_rate" "$program" "$size" \
        --seconds "$seconds" --warm-up 1 || echo "- -" >"$results/line"
      line=$(cat "$results/line")
      echo "$line" >>"$cell/offscreen"
      printf " offscreen %s," "$line" >&2

      run_child "$results/line" "$here/measure_on_screen.sh" --probe "$probe" --size "$size" \
        --warm-up "$warm_up" --seconds "$seconds" "$linux_build/programs/$program"
      line=$(cat "$results/line")
      echo "$line" >>"$cell/linux"
      printf " Linux %s" "$line" >&2

      run_child "$results/line" "$here/measure_under_sway.sh" --size "$size" \
        --warm-up "$warm_up" --seconds "$seconds" "$linux_build/programs/$program" ||
        [ -s "$results/line" ] || echo "- -" >"$results/line"
      line=$(cat "$results/line")
      echo "$line" >>"$cell/wayland"
      printf ", Wayland %s" "$line" >&2

      if [ -n "$windows_build" ]; then
        run_child "$results/line" "$here/measure_on_screen.sh" --probe "$probe" \
          --size "$size" --warm-up "$warm_up" --seconds "$seconds" --wine "$wine_prefix" \
          "$windows_build/programs/$program.exe"
        line=$(cat "$results/line")
        echo "$line" >>"$cell/windows"
        printf ", Wine %s" "$line" >&2
      fi
      echo >&2
    done
  done
done

echo "Renderer: $("$offscreen_rate" --renderer), $(nproc) cores," \
  "LP_NUM_THREADS=${LP_NUM_THREADS:-unset}; load average before $load_before," \
  "after $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "Each figure: median [min-max] of $runs run(s); rates over $seconds s," \
  "on screen after $warm_up s of warm-up; took $(( $(date +%s) - started )) s"
echo
print_table "$results" "$programs" "$sizes" "$windows_build"
echo
echo "offscreen fps (glReadPixels), the baseline: each frame drawn as the program draws it,"
echo "  then read back whole, which waits for it; on screen every swap likewise waits for"
echo "  the frame and has the X server copy all of it before the next one starts."
echo "offscreen fps (glFinish): the text alone, each frame ended with glFinish, nothing read."
echo "share: median on-screen rate as a part of the median baseline rate."
echo "Wayland: a native client of a headless sway of that size; one frame per frame the"
echo "  compositor shows, so the output's refresh rate (Hz) caps it."
echo "start-up: process start to the first frame on the screen; Wine cold starts with"
echo "  no Wine process running for the prefix, Wine warm straight after another start."
[ -n "$windows_note" ] && echo "$windows_note"
exit 0
