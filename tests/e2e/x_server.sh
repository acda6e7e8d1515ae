# Private X server for one test: start_x_server sets DISPLAY and x_work (a
# scratch folder); stop_x_server ends the server and removes the folder.
start_x_server() {
  x_work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${X_SCREEN:-1024x768x24}" -nolisten tcp \
    3>"$x_work/display" 2>"$x_work/xvfb.log" &
  x_server_pid=$!
  for attempt in $(seq 1 100); do
    [ -s "$x_work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$x_work/display")"
  xdpyinfo >/dev/null 2>&1 || { echo "FAIL: the X server did not start"; cat "$x_work/xvfb.log"; exit 1; }
}

stop_x_server() {
  kill "$x_server_pid" 2>/dev/null
  wait "$x_server_pid" 2>/dev/null
  rm -rf "$x_work"
}
