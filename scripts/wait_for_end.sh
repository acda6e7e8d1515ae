# Waiting for a process to end, sourced by the scripts under tests/ and
# bench/.
#
#   wait_for_end PID SECONDS   returns 0 as soon as PID has ended, 1 if it
#                              still runs after SECONDS (a whole number)
wait_for_end() {
  local pid=$1 tenths=$(($2 * 10))
  for attempt in $(seq 1 "$tenths"); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}
