# Summaries of repeated measurements, sourced by run_benchmarks.sh.

# Reads numbers, one a line, and prints "MEDIAN MIN MAX", or "- - -" when
# there is none. Anything else on a line ("-" for a failed run, or nothing)
# is left out. An even count takes the mean of the middle two.
median_min_max() {
  grep -E '^[0-9]+(\.[0-9]*)?$' | sort -g | awk '
    { value[NR] = $1 }
    END {
      if (NR == 0) { print "- - -"; exit }
      median = (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
      print median, value[1], value[NR]
    }'
}

# ratio_percent A B: A as a whole percentage of B, or "-" without both.
ratio_percent() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.0f%%\n", 100 * a / b }'
}
