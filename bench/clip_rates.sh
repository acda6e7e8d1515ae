#!/usr/bin/env bash
# How fast plasma-render writes a PNG sequence and each clip format, beside
# the rate at which the same frames are drawn offscreen alone, and how large
# the files are. Not a test: the figures depend on the machine and on what
# else it is doing.
#
# Build first (this script builds nothing):
#     cmake --preset linux && cmake --build --preset linux
# then run from anywhere:
#     bench/clip_rates.sh                 # about 3 minutes on 2 cores
#
# Options:
#   --linux-build DIR   build folder (default build/linux): plasma-render and
#                       the bench tool offscreen_rate
#   --runs N            runs of every measurement; the table shows their
#                       median [min-max] (default 3)
#   --frames N          frames of every clip (default 60)
#   --program NAME      the program drawn (default ripple)
#   --size WxH          the frame size (default 1024x768)
#
# Each run measures, one after the other so that any other load on the
# machine falls on all of them alike: the offscreen draw rate with every
# frame read back (offscreen_rate, 3 s), then plasma-render writing the
# frames as each output. A rate is frames over the whole run's wall-clock
# time, start-up and the driver's compiling of the text included.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
source "$here/statistics.sh"

linux_build=$source_dir/build/linux
runs=3 frames=60 program=ripple size=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-build) linux_build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "clip_rates.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

render=$linux_build/tools/render/plasma-render
offscreen_rate=$linux_build/bench/offscreen_rate
for tool in "$render" "$offscreen_rate"; do
  [ -x "$tool" ] || { echo "missing $tool: build $linux_build first" >&2; exit 2; }
done

outputs="sequence mp4 webm webp gif"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
started=$(date +%s)
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

for run in $(seq 1 "$runs"); do
  printf "run %d/%d: draw" "$run" "$runs" >&2
  "$offscreen_rate" "$program" "$size" --seconds 3 | cut -d ' ' -f 2 >>"$results/draw"
  for output in $outputs; do
    printf " %s" "$output" >&2
    out=$results/out-$run
    [ "$output" = sequence ] || out=$out.$output
    begin=$(date +%s.%N)
    if "$render" "$program" --out "$out" --frames "$frames" --size "$size" --seconds 10 \
        2>"$results/error"; then
      end=$(date +%s.%N)
      awk -v f="$frames" -v b="$begin" -v e="$end" 'BEGIN { printf "%.1f\n", f / (e - b) }' \
        >>"$results/$output"
      du -sb "$out" | cut -f 1 >>"$results/$output.bytes"
    else
      echo "-" >>"$results/$output"
      printf " (failed: %s)" "$(cat "$results/error")" >&2
    fi
    rm -rf "$out"
  done
  echo >&2
done

draw=$(median_min_max <"$results/draw")
draw_median=${draw%% *}
echo "Renderer: $("$offscreen_rate" --renderer), $(nproc) cores;" \
  "load average before $load_before, after $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "$program at $size, $frames frames; each figure: median [min-max] of $runs run(s);" \
  "took $(($(date +%s) - started)) s"
echo
printf "%-14s %-22s %-8s %-12s %s\n" output "frames/s" share bytes "bytes/frame"
read -r median low high <<<"$draw"
printf "%-14s %-22s\n" "draw alone" "$median [$low-$high]"
for output in $outputs; do
  read -r median low high <<<"$(median_min_max <"$results/$output")"
  read -r bytes _ _ <<<"$(median_min_max <"$results/$output.bytes" 2>/dev/null)"
  per_frame=$(awk -v b="$bytes" -v f="$frames" 'BEGIN { if (b == "-") print "-"; else printf "%.0f\n", b / f }')
  name=$output
  [ "$output" = sequence ] && name="PNG sequence"
  [ "$output" = webp ] && name="webp lossless"
  printf "%-14s %-22s %-8s %-12s %s\n" "$name" "$median [$low-$high]" \
    "$(ratio_percent "$median" "$draw_median")" "$bytes" "$per_frame"
done
echo
echo "share: the output's median rate as a part of the median draw rate; the goal"
echo "  for the PNG sequence and .mp4 is 25 % or more."
