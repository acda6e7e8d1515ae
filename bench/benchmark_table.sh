# The benchmark's one table, sourced by run_benchmarks.sh after statistics.sh.
# It reads the raw figures a run left in a results folder:
#   RESULTS/PROGRAM-SIZE/offscreen  lines "FINISHED_FPS READ_BACK_FPS"
#   RESULTS/PROGRAM-SIZE/linux      lines "START_UP - FPS"
#   RESULTS/PROGRAM-SIZE/wayland    lines "FPS REFRESH_HZ"
#   RESULTS/PROGRAM-SIZE/windows    lines "COLD_START_UP WARM_START_UP FPS"
# one line per run, "-" where a run failed.

# field_of FILE N: the Nth field of every line of FILE (nothing if it is missing).
field_of() { [ -f "$1" ] && awk -v n="$2" '{ print $n }' "$1"; }

# summary FORMAT SCALE: "median [min-max]" of the numbers on standard input,
# each multiplied by SCALE and printed with FORMAT.
summary() {
  median_min_max | awk -v format="$1" -v scale="$2" '{
    if ($1 == "-") { print "-"; exit }
    printf format " [" format "-" format "]\n", $1 * scale, $2 * scale, $3 * scale }'
}

median_of() { median_min_max | awk '{ print $1 }'; }

# Lines of tab-separated cells in, the same with every column padded to its
# widest cell out: the figures' widths depend on the machine.
align_columns() {
  awk -F '\t' '
    { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) }
      if (NF > columns) columns = NF }
    END {
      for (r = 1; r <= NR; r++) {
        line = ""
        for (i = 1; i <= columns; i++) line = line sprintf("%-*s", width[i] + 2, cell[r, i])
        sub(/ +$/, "", line); print line
      }
    }'
}

# print_table RESULTS "PROGRAMS" "SIZES" WINDOWS_BUILD_OR_EMPTY
print_table() {
  local results=$1 programs=$2 sizes=$3 windows_build=$4
  local program size cell offscreen linux windows exe_bytes
  {
    printf "\t\toffscreen fps\toffscreen fps\tLinux fps\tLinux\tWayland fps\toutput\tWine fps\tWine\tstart-up ms\tstart-up ms\tstart-up ms\t.exe\n"
    printf "program\tscreen\t(glReadPixels)\t(glFinish)\ton screen\tshare\ton screen\tHz\ton screen\tshare\tLinux\tWine cold\tWine warm\tbytes\n"
    for program in $programs; do
      exe_bytes="-"
      [ -n "$windows_build" ] && exe_bytes=$(stat -c %s "$windows_build/programs/$program.exe")
      for size in $sizes; do
        cell="$results/$program-$size"
        offscreen=$(field_of "$cell/offscreen" 2 | median_of)
        linux=$(field_of "$cell/linux" 3 | median_of)
        windows=$(field_of "$cell/windows" 3 | median_of)
        printf "%s\t" "$program" "$size" \
          "$(field_of "$cell/offscreen" 2 | summary %.1f 1)" \
          "$(field_of "$cell/offscreen" 1 | summary %.1f 1)" \
          "$(field_of "$cell/linux" 3 | summary %.1f 1)" \
          "$(ratio_percent "$linux" "$offscreen")" \
          "$(field_of "$cell/wayland" 1 | summary %.1f 1)" \
          "$(field_of "$cell/wayland" 2 | median_of)" \
          "$(field_of "$cell/windows" 3 | summary %.1f 1)" \
          "$(ratio_percent "$windows" "$offscreen")" \
          "$(field_of "$cell/linux" 1 | summary %.0f 1000)" \
          "$(field_of "$cell/windows" 1 | summary %.0f 1000)" \
          "$(field_of "$cell/windows" 2 | summary %.0f 1000)"
        printf "%s\n" "$exe_bytes"
      done
    done
  } | align_columns
}
