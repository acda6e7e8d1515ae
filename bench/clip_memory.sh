#!/usr/bin/env bash
# Peak memory of plasma-render writing a PNG sequence and each clip format,
# at two lengths of the same clip: what a run holds must not grow with the
# number of frames. Not a test: the figures depend on the machine's
# libraries and thread count.
#
# Build first (this script builds nothing):
#     cmake --preset linux && cmake --build --preset linux --target plasma-render
# then run from anywhere:
#     bench/clip_memory.sh                # about 5 minutes on 2 cores
#
# Options:
#   --linux-build DIR   build folder (default build/linux)
#   --render PATH       the plasma-render to measure (default: the build's)
#   --short N           frames of the shorter run (default 60)
#   --long N            frames of the longer run (default 300)
#   --size WxH          the frame size (default 1920x1080)
#   --program NAME      the program drawn (default arcs)
#   --outputs LIST      what to write, of: sequence mp4 webm webp gif
#                       (default all five)
#
# Peak memory is the largest resident set of the process, as the kernel
# counts it (GNU time's %M). The last column is the longer run's peak as a
# part of the shorter run's; the goal is 1.25 or less for every output.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

linux_build=$source_dir/build/linux
render=
short=60 long=300 size=1920x1080 program=arcs
outputs="sequence mp4 webm webp gif"
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-build) linux_build=$2; shift 2 ;;
    --render) render=$2; shift 2 ;;
    --short) short=$2; shift 2 ;;
    --long) long=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --outputs) outputs=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "clip_memory.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
[ -n "$render" ] || render=$linux_build/tools/render/plasma-render
[ -x "$render" ] || { echo "missing $render: build $linux_build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (GNU time)" >&2; exit 2; }

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
started=$(date +%s)

# peak_mb OUTPUT FRAMES: the run's peak resident set in MB, or "-" when it
# failed (its message on standard error).
peak_mb() {
  local out=$results/out
  [ "$1" = sequence ] && out=$out/ || out=$out.$1
  if /usr/bin/time -f %M -o "$results/peak" "$render" "$program" --out "$out" \
      --frames "$2" --size "$size" --seconds 10 2>"$results/error"; then
    awk '{ printf "%.0f\n", $1 / 1024 }' "$results/peak"
  else
    echo "-"
    echo "$1, $2 frames failed: $(cat "$results/error")" >&2
  fi
  rm -rf "$out"
}

rows=
for output in $outputs; do
  printf "%s: %d frames" "$output" "$short" >&2
  at_short=$(peak_mb "$output" "$short")
  printf ", %d frames\n" "$long" >&2
  at_long=$(peak_mb "$output" "$long")
  ratio=$(awk -v a="$at_long" -v b="$at_short" 'BEGIN {
    if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f\n", a / b }')
  rows+=$(printf "%-10s %-12s %-12s %s" "$output" "$at_short" "$at_long" "$ratio")$'\n'
done

echo "$program at $size, $(nproc) cores; took $(($(date +%s) - started)) s"
echo
printf "%-10s %-12s %-12s %s\n" output "MB at $short" "MB at $long" "ratio"
printf "%s" "$rows"
echo
echo "MB: peak resident set; ratio: the $long-frame peak over the $short-frame one"
echo "  (goal: 1.25 or less)."
