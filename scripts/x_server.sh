# A private X server for one test or benchmark session, sourced by the scripts
# under tests/ and bench/. It takes a display number of its own (-displayfd),
# so sessions never meet each other's servers, and its root window is black
# (-br), so a program's first frame is the first change on the screen. It
# never resets (-noreset): a server resets when its last client leaves, and
# refuses connections while it does, so a client that followed the readiness
# check too closely would find no server.
#
#   start_x_server [WxH]   sets DISPLAY, PLASMA_PLATFORM=x11 and x_work, a
#                          scratch folder; the size is WxH, else X_SCREEN,
#                          else 1024x768; returns 1 if the server does not
#                          start
#   stop_x_server          ends the server and removes the folder; safe to
#                          call more than once
start_x_server() {
  x_work=$(mktemp -d)
  Xvfb -displayfd 3 -br -noreset -screen 0 "${1:-${X_SCREEN:-1024x768}}x24" -nolisten tcp \
    3>"$x_work/display" 2>"$x_work/xvfb.log" &
  x_server_pid=$!
  for attempt in $(seq 1 100); do
    [ -s "$x_work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$x_work/display")"
  # The programs are to use this server, even when started from a Wayland
  # desktop.
  export PLASMA_PLATFORM=x11
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "the X server did not start:" >&2
    cat "$x_work/xvfb.log" >&2
    return 1
  fi
}

stop_x_server() {
  if [ -n "${x_server_pid:-}" ]; then
    kill "$x_server_pid" 2>/dev/null
    wait "$x_server_pid" 2>/dev/null
    x_server_pid=""
  fi
  [ -n "${x_work:-}" ] && rm -rf "$x_work"
  x_work=""
}
