# A private headless Wayland desktop (sway, with XWayland) for one test
# script, sourced by the scripts under tests/e2e and bench/. sway refuses to
# run as root, so as root the compositor and every client of it run as the
# unprivileged account plasma-test, made here if it is missing; the programs
# are copied to a folder that account can read.
#
#   start_sway [WxH] [SCALE]  sets sway_work, a scratch folder, and
#                             xwayland_display; returns 1 if sway does not start.
#                             With sway_prepare set, that command runs once the
#                             folders are made, before sway starts (to write a
#                             configuration that sway_output_config includes).
#                             With sway_outputs=N set, the desktop has N
#                             outputs, HEADLESS-1 to HEADLESS-N, and the lines
#                             of sway_output_config place the others. With
#                             sway_backend=x11, the outputs are windows of a
#                             private X server instead, X11-1 to X11-N, which
#                             can be closed (x11_close_request on the display
#                             sway_x_display), as outputs unplugged
#   sway_output_name N        prints the name of output N of the desktop
#                             start_sway makes (as sway_backend chooses)
#   as_desktop_user CMD...    runs CMD as a client of the desktop
#   readable_copy FILE        prints the path of a copy the clients can run
#   focus_native_window       starts a native Wayland window and gives it the
#                             keyboard focus, as a terminal has it when a
#                             program is started from it
#   output_shows OUTPUT WxH|"" STARTED CHECK PROGRAM [CHECK_OPTION...]
#                             screenshots of OUTPUT (of that size, if given)
#                             for up to 30 s (and at least three) until one
#                             agrees with PROGRAM's model after running
#                             since STARTED; the last shot is
#                             $sway_work/out/OUTPUT.png and the last check's
#                             line $sway_work/out/check.out
#   unplug_output CLOSE_REQUEST NAME
#                             closes output NAME's window on the desktop's X
#                             server (sway_backend=x11), as an output
#                             unplugged, with the x11_close_request program,
#                             and waits up to 5 s until the desktop has let
#                             the output go; returns 1 if it has not
#   stop_sway                 ends the desktop and its clients, removes the
#                             folder; safe to call more than once
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wait_for_end.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/running_time.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x_server.sh"
desktop_account=plasma-test

as_desktop_user() {
  local environment=(XDG_RUNTIME_DIR="$sway_work/run" HOME="$sway_work/home")
  # Not before sway has made them: sway takes an empty name as its own.
  [ -n "$wayland_socket" ] && environment+=(WAYLAND_DISPLAY="$wayland_socket")
  [ -n "$sway_socket" ] && environment+=(SWAYSOCK="$sway_socket")
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$desktop_account" -- env "${environment[@]}" "$@"
  else
    env "${environment[@]}" "$@"
  fi
}

readable_copy() {
  local copy
  copy="$sway_work/bin/$(basename "$1")"
  [ -f "$copy" ] || install -m 755 "$1" "$copy"
  echo "$copy"
}

sway_output_name() {
  if [ "${sway_backend:-headless}" = x11 ]; then echo "X11-$1"; else echo "HEADLESS-$1"; fi
}

start_sway() {
  local size=${1:-1024x768} scale=${2:-1} attempt backend=()
  sway_work=$(mktemp -d) sway_pid="" wayland_socket="" sway_socket="" focus_pid=""
  sway_x_display=""
  if [ "${sway_backend:-headless}" = x11 ]; then
    start_x_server || return 1
    sway_x_display=$DISPLAY
    # The compositor takes the window-manager atoms it needs only if they
    # exist already: without them its output windows take no close request.
    xprop -root -f WM_PROTOCOLS 32a -set WM_PROTOCOLS WM_DELETE_WINDOW &&
      xprop -root -f _NET_WM_NAME 8u -set _NET_WM_NAME desktop &&
      xprop -root -remove WM_PROTOCOLS && xprop -root -remove _NET_WM_NAME || return 1
    # Only the compositor and what closes its windows are clients of that
    # server: the desktop's own clients see none.
    backend=(DISPLAY="$DISPLAY" WLR_BACKENDS=x11 WLR_X11_OUTPUTS="${sway_outputs:-1}")
    unset DISPLAY PLASMA_PLATFORM
  else
    backend=(WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS="${sway_outputs:-1}")
  fi
  chmod 755 "$sway_work"
  mkdir -p "$sway_work/run" "$sway_work/home" "$sway_work/out" "$sway_work/bin"
  chmod 700 "$sway_work/run"
  if [ "$(id -u)" -eq 0 ]; then
    # Two scripts may start at once: one makes the account.
    (flock 9; getent passwd "$desktop_account" >/dev/null ||
       useradd --system --create-home "$desktop_account") 9>/tmp/plasma-test-account.lock
    chown "$desktop_account" "$sway_work/run" "$sway_work/home" "$sway_work/out"
  fi
  if [ -n "${sway_prepare:-}" ]; then $sway_prepare || return 1; fi
  printf 'output %s resolution %s position 0,0 scale %s\nxwayland enable\n%s\n' \
    "$(sway_output_name 1)" "$size" "$scale" "${sway_output_config:-}" >"$sway_work/sway.config"
  as_desktop_user sh -c 'echo $$ >"$1/out/sway.pid"; shift; exec env "$@" \
      WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$0/sway.config"' \
    "$sway_work" "$sway_work" "${backend[@]}" >"$sway_work/sway.log" 2>&1 &
  for attempt in $(seq 1 100); do
    wayland_socket=$(cd "$sway_work/run" && ls wayland-[0-9] 2>/dev/null | head -n 1)
    sway_socket=$(ls "$sway_work"/run/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$wayland_socket" ] && [ -n "$sway_socket" ] && break
    sleep 0.1
  done
  sway_pid=$(cat "$sway_work/out/sway.pid" 2>/dev/null)
  if [ -z "$wayland_socket" ] || [ -z "$sway_socket" ]; then
    echo "sway did not start:" >&2; cat "$sway_work/sway.log" >&2
    return 1
  fi
  # XWayland starts on its first client; sway's own environment names it.
  as_desktop_user swaymsg -q exec "echo \$DISPLAY >$sway_work/out/display"
  for attempt in $(seq 1 50); do
    [ -s "$sway_work/out/display" ] && break
    sleep 0.1
  done
  xwayland_display=$(cat "$sway_work/out/display")
}

focus_native_window() {
  local attempt
  if [ -z "$focus_pid" ]; then
    as_desktop_user weston-eventdemo >/dev/null 2>&1 & focus_pid=$!
  fi
  for attempt in $(seq 1 100); do
    as_desktop_user swaymsg -q '[app_id="org.freedesktop.weston.eventdemo"] focus' 2>/dev/null &&
      return 0
    sleep 0.1
  done
  echo "the native window did not appear" >&2
  return 1
}

unplug_output() {
  local attempt
  DISPLAY=$sway_x_display "$1" "$2" >/dev/null || return 1
  for attempt in $(seq 1 50); do
    as_desktop_user swaymsg -t get_outputs | grep -q "\"name\": \"$2\"" || return 0
    sleep 0.1
  done
  return 1
}

stop_sway() {
  [ -n "${focus_pid:-}" ] && kill "$focus_pid" 2>/dev/null
  if [ -n "${sway_pid:-}" ]; then
    kill "$sway_pid" 2>/dev/null
    wait_for_end "$sway_pid" 5
  fi
  [ -n "${sway_work:-}" ] && rm -rf "$sway_work"
  sway_pid="" sway_work="" focus_pid=""
  [ -n "${sway_x_display:-}" ] && stop_x_server
  sway_x_display=""
}

# run_and_end CHECK PROGRAM WHILE_SHOWN END WANT_CODE [NAME=VALUE...]: starts
# the program as a client of the desktop while a native window has the
# focus, with the given environment, and takes screenshots until CHECK
# passes one (called as CHECK SHOT.png SECONDS). Then it runs the command
# WHILE_SHOWN, which must succeed, then END, and expects the program to end
# with WANT_CODE within 20 s; with code 1, after one line on standard error.
run_and_end() {
  local check=$1 program=$2 while_shown=$3 end=$4 want=$5 attempt code seconds passed=0 started
  shift 5
  local what
  what="$(basename "$program") ${*:-}"
  focus_native_window || return 1
  started=$(date +%s.%N)
  as_desktop_user env "$@" "$program" 2>"$sway_work/program.err" & local pid=$!
  for attempt in $(seq 1 40); do
    sleep 0.5
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; echo "FAIL: $what ended by itself with code $?:"
      cat "$sway_work/program.err"; return 1
    fi
    as_desktop_user grim "$sway_work/out/shot.png" 2>/dev/null || continue
    seconds=$(running_seconds "$started")
    if $check "$sway_work/out/shot.png" "$seconds"; then passed=1; break; fi
  done
  if [ $passed -ne 1 ]; then
    echo "FAIL: no screenshot of $what showed the expected picture"
    kill "$pid" 2>/dev/null; return 1
  fi
  $while_shown || { echo "FAIL: $what: $while_shown"; kill "$pid" 2>/dev/null; return 1; }
  $end
  if ! wait_for_end "$pid" 20; then
    echo "FAIL: $what did not end within 20 s of $end"
    kill "$pid" 2>/dev/null; return 1
  fi
  wait "$pid"; code=$?
  local lines
  lines=$(wc -l <"$sway_work/program.err")
  echo "$what: exit code $code after $end, $lines line(s) on standard error"
  cat "$sway_work/program.err"
  [ "$code" -eq "$want" ] && { [ "$want" -ne 1 ] || [ "$lines" -eq 1 ]; }
}

tap_escape() { as_desktop_user wtype -s 300 -k Escape; }

output_shows() {
  local output=$1 size=$2 started=$3 check=$4 program=$5 shot="$sway_work/out/$1.png" began
  local shots=0
  shift 5
  # Bounded from this call on: a case that waits for several pictures in a
  # row must not spend the later ones' time on the earlier ones. A shot taken
  # just before the picture changed is only turned down once every time the
  # program can have reached is searched, which under load can take most of
  # that time: a few shots are always taken.
  began=$(date +%s.%N)
  while running_less_than "$began" 30 || [ "$shots" -lt 3 ]; do
    shots=$((shots + 1))
    if as_desktop_user grim -o "$output" "$shot" 2>/dev/null &&
       { [ -z "$size" ] || [ "$(identify -format %wx%h "$shot")" = "$size" ]; } &&
       "$check" "$program" "$shot" "$(running_seconds "$started")" "$@" \
         >"$sway_work/out/check.out"; then
      return 0
    fi
    sleep 0.3
  done
  return 1
}

# run_then_tap CHECK PROGRAM [NAME=VALUE...]: one Escape tap ends it with 0.
run_then_tap() {
  local check=$1 program=$2
  shift 2
  run_and_end "$check" "$program" true tap_escape 0 "$@"
}
