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
#   start_monitors_server WxH WxH
#                          two monitors side by side, as Wine sees several:
#                          Xephyr on a private Xvfb, its two screens joined
#                          by Xinerama into one X screen (without RANDR, so
#                          that Xinerama is what a client asks); sets the same
#                          as start_x_server, DISPLAY naming Xephyr's
#   stop_x_server          ends the server(s) and removes the folder; safe to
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

start_monitors_server() {
  start_x_server 1600x1200 || return 1
  Xephyr -displayfd 4 -br -noreset +xinerama -extension RANDR -screen "$1" -screen "$2" \
    -nolisten tcp 4>"$x_work/monitors-display" 2>"$x_work/xephyr.log" &
  monitors_server_pid=$!
  for attempt in $(seq 1 100); do
    [ -s "$x_work/monitors-display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$x_work/monitors-display")"
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "Xephyr did not start:" >&2
    cat "$x_work/xephyr.log" >&2
    return 1
  fi
}

stop_x_server() {
  if [ -n "${monitors_server_pid:-}" ]; then
    kill "$monitors_server_pid" 2>/dev/null
    wait "$monitors_server_pid" 2>/dev/null
    monitors_server_pid=""
  fi
  if [ -n "${x_server_pid:-}" ]; then
    kill "$x_server_pid" 2>/dev/null
    wait "$x_server_pid" 2>/dev/null
    x_server_pid=""
  fi
  [ -n "${x_work:-}" ] && rm -rf "$x_work"
  x_work=""
}
