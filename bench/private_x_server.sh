# A private X server for one benchmark session, sourced by the bench scripts.
# Its root window is black (-br) so that first_frame_probe can see the first
# frame arrive, and it has its own display number (-displayfd) so sessions
# never meet colleagues' servers.
#
#   start_private_x_server 1920x1080   # sets DISPLAY; returns 1 if it fails
#   stop_private_x_server              # safe to call more than once
start_private_x_server() {
  private_x_work=$(mktemp -d)
  Xvfb -displayfd 3 -br -screen 0 "${1}x24" -nolisten tcp \
    3>"$private_x_work/display" 2>"$private_x_work/xvfb.log" &
  private_x_pid=$!
  for attempt in $(seq 1 100); do
    [ -s "$private_x_work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$private_x_work/display")"
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "the X server did not start:" >&2
    cat "$private_x_work/xvfb.log" >&2
    return 1
  fi
}

stop_private_x_server() {
  if [ -n "${private_x_pid:-}" ]; then
    kill "$private_x_pid" 2>/dev/null
    wait "$private_x_pid" 2>/dev/null
    private_x_pid=""
  fi
  [ -n "${private_x_work:-}" ] && rm -rf "$private_x_work"
  private_x_work=""
}
