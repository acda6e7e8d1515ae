#!/usr/bin/env bash
# A hack for the X screen-saver daemon on a private 1024x768 X server, one
# case per run. A Wayland display is named in the environment: a hack must
# use X all the same.
#   window-id    --window-id of a 640x480 window away from the corner
#   root-window  --root with XSCREENSAVER_WINDOW naming a 480x360 window there
#   root         --root without it: the whole screen; SIGINT ends it
#   resize       --window-id, then the window grows from 640x480 to 720x540
#   resize-root-window  the same with --root and XSCREENSAVER_WINDOW, as the
#                daemon gives its window
#   fps          --window-id with --fps: the rate, in white, in the top left
#   daemon       the daemon itself (as an unprivileged account when run as
#                root), set to the hack, activated and deactivated
# Each drawing agrees with the model at the window's current size and leaves
# the rest of the screen black, while the keyboard and the pointer stay free
# for others to grab; SIGTERM (SIGINT for root) ends it with code 0 within 2 s.
#
# usage: check_x11_hack.sh CASE HACK X11_TEST_WINDOW X11_GRAB_PROBE SCREENSHOT_CHECK PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
source "$here/../../scripts/wait_for_end.sh"
source "$here/../../scripts/running_time.sh"
case_name=$1 hack=$2 test_window=$3 grab_probe=$4 check=$5 program=$6
export WAYLAND_DISPLAY=wayland-of-no-compositor

start_x_server 1024x768 || exit 1
pids=()
stop_everything() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "${daemon_home:-}" ] && rm -rf "$daemon_home"
  stop_x_server
}
trap stop_everything EXIT
fail() { echo "FAIL: $*"; exit 1; }
check_grabs=1

# A window of the test's own at X Y W H; sets window.
make_window() {
  "$test_window" "$@" >"$x_work/window.txt" & local window_pid=$!
  pids+=($window_pid)
  for attempt in $(seq 1 200); do
    [ -s "$x_work/window.txt" ] && break
    kill -0 "$window_pid" 2>/dev/null || { wait "$window_pid"; fail "the test window ended with code $?"; }
    sleep 0.1
  done
  read -r window <"$x_work/window.txt" || fail "the test window did not appear within 20 s"
}

# Screenshots until the region W H X Y agrees with the model and nothing
# outside it is drawn; further arguments go to the screenshot check.
expect_picture() {
  local width=$1 height=$2 x=$3 y=$4
  shift 4
  # Bounded in time rather than in attempts: each check searches a longer
  # stretch of effect time than the one before.
  while running_less_than "$started" 100; do
    sleep 1
    [ -n "${hack_pid:-}" ] && ! kill -0 "$hack_pid" 2>/dev/null && fail "the hack ended by itself"
    import -window root "$x_work/shot.png" 2>/dev/null || continue
    convert "$x_work/shot.png" -crop "${width}x${height}+$x+$y" +repage "$x_work/region.png"
    local seconds outside
    seconds=$(running_seconds "$started")
    "$check" "$program" "$x_work/region.png" "$seconds" "$@" || continue
    outside=$(convert "$x_work/shot.png" -fill black \
      -draw "rectangle $x,$y $((x + width - 1)),$((y + height - 1))" -format '%[max]' info:)
    if [ "$outside" = 0 ]; then
      [ "$check_grabs" = 1 ] && { "$grab_probe" || fail "the keyboard or the pointer is grabbed while the hack draws"; }
      return 0
    fi
    echo "something was drawn outside ${width}x${height}+$x+$y"
  done
  cp "$x_work/shot.png" "${TMPDIR:-/tmp}/failed-hack-$case_name-$$.png"
  fail "no screenshot showed the expected picture"
}

start_hack() {
  started=$(date +%s.%N)
  "$hack" "$@" & hack_pid=$!
  pids+=("$hack_pid")
}

# Sends SIGNAL and expects the hack to end with code 0 within 2 s.
expect_clean_end() {
  local sent
  sent=$(date +%s.%N)
  kill "-$1" "$hack_pid"
  wait_for_end "$hack_pid" 2 || fail "the hack did not end within 2 s of SIG$1"
  wait "$hack_pid"; local code=$?
  echo "SIG$1: exit code $code after $(awk -v sent="$sent" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f", now - sent }') s"
  [ "$code" -eq 0 ] || fail "exit code $code"
}

run_daemon() {
  # The active daemon holds the keyboard and the pointer itself.
  check_grabs=0
  daemon_home=$(mktemp -d)
  # A copy the account can run wherever the build folder is.
  cp "$hack" "$daemon_home/"
  local hack_line="$daemon_home/$(basename "$hack") --root"
  printf 'mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\nprograms: %s\n' \
    "$hack_line" >"$daemon_home/.xscreensaver"
  local as_account=()
  if [ "$(id -u)" -eq 0 ]; then
    # The daemon refuses to run as root.
    id plasma-test >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin plasma-test
    chmod 755 "$daemon_home"
    chown -R plasma-test "$daemon_home"
    as_account=(runuser -u plasma-test --)
  fi
  local environment=(env HOME="$daemon_home" DISPLAY="$DISPLAY" WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
  "${as_account[@]}" "${environment[@]}" xscreensaver -no-splash >"$x_work/daemon.log" 2>&1 &
  pids+=($!)
  for attempt in $(seq 1 50); do
    "${as_account[@]}" "${environment[@]}" xscreensaver-command -version >/dev/null 2>&1 && break
    sleep 0.2
  done
  started=$(date +%s.%N)
  "${as_account[@]}" "${environment[@]}" xscreensaver-command -activate || fail "activation refused"
  expect_picture 1024 768 0 0
  "${as_account[@]}" "${environment[@]}" xscreensaver-command -deactivate || fail "deactivation refused"
  for attempt in $(seq 1 50); do
    pgrep -fx -- "$hack_line" >/dev/null || break
    sleep 0.2
  done
  pgrep -fx -- "$hack_line" && fail "the hack still runs after deactivation"
  echo "deactivated: no hack process left"
}

case "$case_name" in
  window-id)
    make_window 150 100 640 480
    start_hack --window-id "$window"
    expect_picture 640 480 150 100
    expect_clean_end TERM
    ;;
  root-window)
    make_window 200 150 480 360
    XSCREENSAVER_WINDOW=$window start_hack --root
    expect_picture 480 360 200 150
    expect_clean_end TERM
    ;;
  root)
    start_hack --root
    expect_picture 1024 768 0 0
    expect_clean_end INT
    ;;
  resize|resize-root-window)
    # The hack learns the new size from the server's events on the window.
    make_window 150 100 640 480
    if [ "$case_name" = resize ]; then
      start_hack --window-id "$window"
    else
      XSCREENSAVER_WINDOW=$window start_hack --root
    fi
    expect_picture 640 480 150 100
    xdotool windowsize "$window" 720 540
    expect_picture 720 540 150 100
    expect_clean_end TERM
    ;;
  fps)
    make_window 150 100 640 480
    start_hack --window-id "$window" --fps
    # Each frame is drawn, then the text over it: a screenshot between the
    # two shows no text, and the next one is taken.
    expect_picture 640 480 150 100 --corner-text 120x24
    expect_clean_end TERM
    ;;
  daemon) run_daemon ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
