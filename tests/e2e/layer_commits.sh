# Frame counts of a hack on the layers of a Wayland desktop, from its
# protocol trace (the hack run with WAYLAND_DEBUG=1, standard error to a
# file): every commit of a layer surface is a frame it drew, the first one
# aside, which only asks for the surface. Objects are written
# interface@id by the older libwayland (Debian 12) and interface#id by the
# newer. Sourced by the layer tests and bench/layer_rates.sh.
#
#   layer_commit_counts TRACE   one line a layer surface: its size in surface
#                               coordinates (the last configure, WxH) and
#                               the frames it has committed so far
#   layer_frame_rates TRACE SECONDS PID
#                               counts twice, SECONDS apart, and prints one
#                               line a surface: "WxH FRAMES RATE", the frames
#                               in between and frames a second; then a line
#                               "cpu SECONDS" with the processor time PID
#                               took meanwhile (user and system, all threads)
layer_commit_counts() {
  awk '
    /-> zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface/ {
      match($0, /zwlr_layer_surface_v1[@#][0-9]+/); layer = substr($0, RSTART, RLENGTH)
      match($0, /wl_surface[@#][0-9]+/); surface = substr($0, RSTART, RLENGTH)
      surface_of[layer] = surface; commits[surface] = -1 }
    / zwlr_layer_surface_v1[@#][0-9]+\.configure\(/ {
      match($0, /zwlr_layer_surface_v1[@#][0-9]+/); layer = substr($0, RSTART, RLENGTH)
      split(substr($0, index($0, "configure(") + 10), a, /[,)] */)
      if (a[2] > 0) size[surface_of[layer]] = a[2] "x" a[3] }
    /-> wl_surface[@#][0-9]+\.commit\(/ {
      match($0, /wl_surface[@#][0-9]+/); s = substr($0, RSTART, RLENGTH)
      if (s in commits) commits[s]++ }
    END { for (s in commits) if (s in size) print size[s], commits[s] }' "$1" | sort
}

# The processor time of a process so far, in seconds.
process_cpu_seconds() {
  awk -v ticks="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.3f\n", ($12 + $13) / ticks }' \
    "/proc/$1/stat"
}

layer_frame_rates() {
  local trace=$1 seconds=$2 pid=$3 before after cpu_before cpu_after started ended
  started=$(date +%s.%N)
  before=$(layer_commit_counts "$trace")
  cpu_before=$(process_cpu_seconds "$pid")
  sleep "$seconds"
  cpu_after=$(process_cpu_seconds "$pid")
  after=$(layer_commit_counts "$trace")
  ended=$(date +%s.%N)
  join <(echo "$before") <(echo "$after") |
    awk -v took="$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')" \
      '{ printf "%s %d %.2f\n", $1, $3 - $2, ($3 - $2) / took }'
  awk -v a="$cpu_before" -v b="$cpu_after" 'BEGIN { printf "cpu %.3f\n", b - a }'
}
