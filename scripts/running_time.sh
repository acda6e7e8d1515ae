# How long a program has been running, for the scripts under tests/ that
# check screenshots of it against the model, sourced by them.
#
#   running_seconds STARTED       prints the seconds since STARTED (from
#                                 date +%s.%N) plus one: the longest the
#                                 program can have run by the time a
#                                 screenshot taken now is checked
#   running_less_than STARTED S   succeeds while fewer than S seconds have
#                                 passed since STARTED
running_seconds() {
  awk -v now="$(date +%s.%N)" -v started="$1" 'BEGIN { print now - started + 1 }'
}

running_less_than() {
  awk -v now="$(date +%s.%N)" -v started="$1" -v limit="$2" \
    'BEGIN { exit !(now - started < limit) }'
}
