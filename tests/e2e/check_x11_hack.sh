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
#   fps          --window-id with --fps: the rate, white on a black box, in
#                the top left corner
#   fps-frames   the same in a small 320x240 window, slowed down with
#                --delay: every screenshot of a stretch of frames shows the
#                rate on its box
# Each drawing agrees with the model at the window's current size and leaves
# the rest of the screen black, while the keyboard and the pointer stay free
# for others to grab; SIGTERM (SIGINT for root) ends it with code 0 within 2 s
# and nothing on standard error.
#
# The hack's window goes away while it draws, and it ends by itself with code
# 0 within 2 s and says nothing:
#   window-gone-after-term  SIGTERM, then at once the window's owner
#                destroys it, as the daemon deactivates
#   window-gone  the owner destroys the window, without a signal
#   daemon       the daemon itself (as an unprivileged account when run as
#                root), set to the hack, activated and deactivated twice: it
#                draws each time, ends each time, and nothing of it, nor of
#                its end, is in the daemon's log
#
#   max-fps      --max-fps 15 in a 320x240 window: between 12 and 15.5 frames
#                a second; --max-fps 5 with --delay 150000 waits for the later
#                of the two, not their sum; --max-fps 240 does not lift the
#                cap of 60
#   start-up-failures  a table of command lines that cannot start: each ends
#                with its exit code and exactly one line on standard error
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
  "$test_window" "$@" >"$x_work/window.txt" & window_pid=$!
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
  "$hack" "$@" 2>"$x_work/hack.err" & hack_pid=$!
  pids+=("$hack_pid")
}

# Expects the hack to end within 2 s of now (what was done before), with
# code 0 and nothing on standard error.
expect_quiet_end() {
  local what=$1 sent
  sent=$(date +%s.%N)
  wait_for_end "$hack_pid" 2 || fail "the hack did not end within 2 s of $what"
  wait "$hack_pid"; local code=$?
  echo "$what: exit code $code after $(awk -v sent="$sent" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f", now - sent }') s"
  [ "$code" -eq 0 ] || fail "exit code $code"
  if [ -s "$x_work/hack.err" ]; then
    cat "$x_work/hack.err"
    fail "the hack wrote the $(wc -l <"$x_work/hack.err") lines above on standard error"
  fi
}

# Sends SIGNAL and expects the hack to end quietly.
expect_clean_end() {
  kill "-$1" "$hack_pid"
  expect_quiet_end "SIG$1"
}

# The test window's owner destroys it and stays; waits until it has.
destroy_window() {
  kill -USR1 "$window_pid"
  for attempt in $(seq 1 50); do
    grep -qx destroyed "$x_work/window.txt" && return 0
    sleep 0.1
  done
  fail "the test window was not destroyed"
}

# Screenshots of the test window at X Y, N of them a twentieth of a second
# apart, more often than the frames come, so that each frame of the stretch
# is seen, after one that agrees with the model with the rate's box in the
# corner CORNER. The box stays where it was: in every screenshot the top left
# BOX (WxH, inside the box whatever the rate) is all black and white, with
# at least 20 pixels of each; and there are at least FEWEST different frames.
expect_rate_in_frames() {
  local width=$1 height=$2 x=$3 y=$4 count=$5 fewest=$6 corner=$7 box=$8
  expect_picture "$width" "$height" "$x" "$y" --corner-text "$corner"
  mkdir "$x_work/frames"
  for index in $(seq 1 "$count"); do
    import -window "$window" "$x_work/frames/$index.png" 2>/dev/null || fail "screenshot $index failed"
    sleep 0.05
  done
  local index black white other
  for index in $(seq 1 "$count"); do
    convert "$x_work/frames/$index.png" -crop "$box+0+0" +repage txt:- | tail -n +2 >"$x_work/box.txt"
    black=$(grep -c '#000000' "$x_work/box.txt")
    white=$(grep -c '#FFFFFF' "$x_work/box.txt")
    other=$(($(wc -l <"$x_work/box.txt") - black - white))
    if [ "$black" -lt 20 ] || [ "$white" -lt 20 ] || [ "$other" -ne 0 ]; then
      cp "$x_work/frames/$index.png" "${TMPDIR:-/tmp}/failed-hack-$case_name-$$-$index.png"
      fail "screenshot $index: $black black, $white white and $other other pixels in the top left $box"
    fi
  done
  # Pixels only: the files' own metadata differ between screenshots.
  local different
  different=$(for index in $(seq 1 "$count"); do
      convert "$x_work/frames/$index.png" rgb:- | md5sum
    done | sort -u | wc -l)
  echo "$count screenshots, $different different frames, each with the rate on its box"
  [ "$different" -ge "$fewest" ] || fail "only $different different frames among $count screenshots"
}

# rate_between LOW HIGH OPTION...: the hack in a 320x240 window with the
# options draws between LOW and HIGH frames a second, the mean of the
# driver's frame counter (GALLIUM_HUD=fps, kept off the picture) over 4 s
# after a warm-up of 2 s.
rate_between() {
  local low=$1 high=$2 dump=$x_work/hud-$#-$RANDOM rate
  shift 2
  mkdir "$dump"
  GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR=$dump \
    start_hack --window-id "$window" "$@"
  sleep 2
  local skipped
  skipped=$(wc -l <"$dump/fps" 2>/dev/null || echo 0)
  sleep 4
  rate=$(tail -n +"$((skipped + 1))" "$dump/fps" | awk '{ sum += $1; n++ } END { if (n) printf "%.2f", sum / n }')
  echo "$*: $rate frames a second"
  [ -n "$rate" ] && awk -v r="$rate" -v low="$low" -v high="$high" 'BEGIN { exit !(r >= low && r <= high) }' ||
    fail "$*: ${rate:-no} frames a second, not between $low and $high"
  expect_clean_end TERM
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
  for cycle in 1 2; do
    started=$(date +%s.%N)
    "${as_account[@]}" "${environment[@]}" xscreensaver-command -activate || fail "activation refused"
    expect_picture 1024 768 0 0
    "${as_account[@]}" "${environment[@]}" xscreensaver-command -deactivate || fail "deactivation refused"
    for attempt in $(seq 1 50); do
      pgrep -fx -- "$hack_line" >/dev/null || break
      sleep 0.2
    done
    pgrep -fx -- "$hack_line" && fail "the hack still runs after deactivation $cycle"
    echo "deactivation $cycle: no hack process left"
  done
  # The hack's standard error is the daemon's; the daemon tells of a hack
  # that did not end well.
  if grep -E "$(basename "$hack")|X Error|Bad[A-Z]|crashed" "$x_work/daemon.log"; then
    fail "the daemon's log tells of the hack (above)"
  fi
  echo "nothing of the hack in the daemon's log"
}

# The first display number with no X server.
free_display() {
  local number=89
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  echo ":$number"
}

# One line per command line that cannot start: exit code | standard error's
# one line (in full, after the hack's name and a colon) | arguments.
start_up_failures() {
  local unreachable
  unreachable=$(free_display)
  local hack_name
  hack_name=$(basename "$hack")
  local table="\
1|no X window 0x3039|--window-id 12345
1|no X window 0x3039|--window-id 0x3039
1|cannot open X display $unreachable|--display $unreachable
2|--window-id needs a window number above 0 (decimal, or hex with 0x) (see --help)|--window-id -1
2|--window-id needs a window number above 0 (decimal, or hex with 0x) (see --help)|--window-id 0
2|--window-id needs a window number above 0 (decimal, or hex with 0x) (see --help)|--window-id 0x
2|--window-id needs a window number above 0 (decimal, or hex with 0x) (see --help)|--window-id 4294967296
2|--delay needs a number of microseconds up to 10000000 (see --help)|--delay -1
2|--delay needs a number of microseconds up to 10000000 (see --help)|--delay 10000001
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 0
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 0.0
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 240.01
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps -5
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps +5
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 1e2
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps inf
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 0x10
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 1.2.3
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps .
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--max-fps 15fps
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--background --max-fps
2|--max-fps needs a number of frames a second above 0 and up to 240 (see --help)|--overlay --max-fps --fps
2|--on-battery needs pause or run (see --help)|--background --on-battery maybe
2|--on-battery needs pause or run (see --help)|--background --on-battery
2|--on-battery goes only with --background (see --help)|--overlay --on-battery run
2|--on-battery goes only with --background (see --help)|--window --on-battery pause"
  local failures=0 code message arguments
  while IFS='|' read -r code message arguments; do
    # shellcheck disable=SC2086
    timeout 30 "$hack" $arguments 2>"$x_work/errors"; local got=$?
    local lines line
    lines=$(wc -l <"$x_work/errors")
    line=$(head -n 1 "$x_work/errors")
    echo "'$arguments': exit code $got, $lines line(s): $line"
    if [ "$got" -ne "$code" ] || [ "$lines" -ne 1 ] || [ "${line#*"$hack_name": }" != "$message" ]; then
      echo "  expected exit code $code and the one line '$hack_name: $message'"
      failures=$((failures + 1))
    fi
  done <<<"$table"
  [ "$failures" -eq 0 ] || fail "$failures of the command lines above went wrong"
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
    expect_picture 640 480 150 100 --corner-text 120x24
    expect_clean_end TERM
    ;;
  fps-frames)
    # About 6 frames a second, fewer than the screenshots.
    make_window 150 100 320 240
    start_hack --window-id "$window" --fps --delay 150000
    # At this size a font pixel is one pixel: the box is 11 high and at
    # least 45 wide, for "0.0 fps".
    expect_rate_in_frames 320 240 150 100 40 10 60x16 44x11
    expect_clean_end TERM
    ;;
  window-gone-after-term|window-gone)
    make_window 150 100 640 480
    start_hack --window-id "$window"
    expect_picture 640 480 150 100
    [ "$case_name" = window-gone-after-term ] && kill -TERM "$hack_pid"
    destroy_window
    expect_quiet_end "the window's end"
    ;;
  max-fps)
    # The cap, and with --delay the later of the two: 5 a second are 200 ms
    # a frame, which a pause of 150 ms after a frame of up to 50 ms does not
    # outlast, so 5 a second, and at least 4 with frames of up to 100 ms;
    # the two added would be under 3.
    make_window 150 100 320 240
    rate_between 12 15.5 --max-fps 15
    rate_between 3.8 5.2 --max-fps 5 --delay 150000
    rate_between 40 61 --max-fps 240
    ;;
  daemon) run_daemon ;;
  start-up-failures) start_up_failures ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
