#!/usr/bin/env bash
# A Windows screen saver under Wine on a private 1280x1024 X server, one case
# per run:
#   key, click, wheel, move
#                     /s covers the screen and agrees with the model, then
#                     that input ends it with code 0
#   second            a second /s while one runs ends at once with code 0,
#                     and the first goes on drawing until a key ends it
#   idle              /s keeps drawing and answering messages (WM_NULL from
#                     another process within 1 s) through 10 s of pointer
#                     movement inside the 5-pixel threshold
#   preview, preview: /p HWND and /p:HWND of a 400x300 window of another
#                     process: a child of the client area's size, ending with
#                     code 0 when that window is destroyed
#   configure         /c:HWND and no argument: a message box titled with the
#                     saver's name (owned by HWND when given) showing the
#                     current choice for several monitors; Cancel ends with
#                     code 0
#   monitors          two monitors side by side, 800x600 and 640x480 (a
#                     1440x600 virtual screen): /s draws each monitor's
#                     rectangle its own picture at that size, both at one
#                     effect time, over a window covering the virtual screen;
#                     a key ends it with code 0
#   across            two monitors, 800x600 and 640x600, the user's setting
#                     one picture across all: /s draws one 1440x600 picture
#   choice            the same two monitors: /c shows the current choice, No
#                     (the key n) makes the next /s draw one picture across
#                     all, Cancel (Escape) changes nothing, Yes (y) makes it
#                     one picture on each monitor again
#   arguments         /a and unknown options exit 0, malformed handles 1,
#                     without opening a window
#
# The cases with two monitors take a prefix made on such a server
# (make_wine_prefix.sh PREFIX WxH WxH).
#
# usage: check_windows_saver.sh CASE WINE_PREFIX SAVER.scr SAVER_PEER.exe SCREENSHOT_CHECK PROGRAM
set -u -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
source "$here/../../scripts/wait_for_end.sh"
source "$here/../../scripts/running_time.sh"
case_name=$1 saver=$3 peer=$4 check=$5 program=$6
export WINEPREFIX=$2 WINEDEBUG=-all

# A Wine server left over from an earlier run of this prefix would still
# describe that run's screen: start from none.
wineserver -k 2>/dev/null
case "$case_name" in
  monitors) start_monitors_server 800x600 640x480 ;;
  across|choice) start_monitors_server 800x600 640x600 ;;
  *) start_x_server 1280x1024 ;;
esac || exit 1
pids=()
stop_everything() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wineserver -k 2>/dev/null
  stop_x_server
}
trap stop_everything EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Screenshots until one agrees with the model (cropped to WxH+X+Y if given).
wait_for_picture() {
  local region=${1:-} started=$2
  # Bounded in time rather than in attempts: each check searches a longer
  # stretch of effect time than the one before.
  while running_less_than "$started" 100; do
    sleep 1
    kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended by itself"
    import -window root "$x_work/shot.png" 2>/dev/null || continue
    [ -n "$region" ] && convert "$x_work/shot.png" -crop "$region" +repage "$x_work/shot.png"
    local seconds
    seconds=$(running_seconds "$started")
    "$check" "$program" "$x_work/shot.png" "$seconds" && return 0
  done
  cp "$x_work/shot.png" "${TMPDIR:-/tmp}/failed-saver-$case_name-$$.png"
  fail "no screenshot showed the expected picture"
}

# Screenshots until, in one of them, each region WxH+X+Y shows the program's
# picture at that size, at one effect time: the times fitted to the regions
# lie within 15 units of each other (half a second at the programs' 30 units
# a second), as the screenshot may fall between two monitors' swaps of one
# round, on a loaded machine a long frame apart.
wait_for_pictures() {
  local started=$1; shift
  while running_less_than "$started" 100; do
    sleep 1
    kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended by itself"
    import -window root "$x_work/shot.png" 2>/dev/null || continue
    local seconds region times=() all=yes
    seconds=$(running_seconds "$started")
    for region in "$@"; do
      convert "$x_work/shot.png" -crop "$region" +repage "$x_work/region.png"
      "$check" "$program" "$x_work/region.png" "$seconds" >"$x_work/check.txt"
      local passed=$?
      cat "$x_work/check.txt"
      [ "$passed" -eq 0 ] || { all=no; break; }
      times+=("$(sed -n 's/.*best effect time \([0-9.]*\).*/\1/p' "$x_work/check.txt")")
    done
    [ "$all" = yes ] || continue
    local spread
    spread=$(printf '%s\n' "${times[@]}" | sort -g | sed -n '1p;$p' | paste -sd' ' |
             awk '{ print $2 - $1 }')
    echo "effect times ${times[*]}: spread $spread"
    awk -v spread="$spread" 'BEGIN { exit !(spread <= 15) }' ||
      fail "the monitors show different effect times"
    return 0
  done
  cp "$x_work/shot.png" "${TMPDIR:-/tmp}/failed-saver-$case_name-$$.png"
  fail "no screenshot showed the expected pictures"
}

# The windows of the running saver as "WxH+X+Y", one a line, sorted.
saver_windows() {
  xwininfo -root -children | awk -v scr="$(basename "$saver")" \
    'index($0, "\"" scr "\"") { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { print $i; break } }' |
    grep -v '^1x1+' | sort
}

# The file under the user's profile where the savers keep their setting.
setting_file() {
  local folder
  folder=$(wine cmd /c echo %APPDATA% | tr -d '\r')
  echo "$(winepath -u "$folder")/plasma savers.ini"
}

# /c, whose message box must show NOW as its first line; then KEY.
choose() {
  local now=$1 key=$2 shown=""
  start_saver /c
  for attempt in $(seq 1 50); do
    sleep 0.2
    shown=$(wine "$peer" text "#32770" "$program" | tr -d '\r') && break
  done
  echo "/c shows: $shown"
  [ "$shown" = "$now" ] || fail "the settings dialog shows '$shown', expected '$now'"
  # Without a window manager Wine leaves the X focus following the
  # pointer: the key reaches the box with the pointer over it.
  local box
  box=$(xdotool search --name "^$program\$" | head -1)
  [ -n "$box" ] || fail "no X window for the settings dialog"
  xdotool mousemove --window "$box" 20 20
  xdotool key "$key"
  expect_end 0 30
}

each_monitor_now="Now: one picture on each monitor."
across_now="Now: one picture across all monitors."

# Waits up to SECONDS for the saver to end and checks its exit code.
expect_end() {
  local want=$1 seconds=$2
  wait_for_end "$saver_pid" "$seconds" || fail "the saver did not end within $seconds s"
  wait "$saver_pid"; local code=$?
  echo "exit code: $code"
  [ "$code" -eq "$want" ] || fail "exit code $code, expected $want"
}

start_saver() {
  started=$(date +%s.%N)
  wine "$saver" "$@" & saver_pid=$!
  pids+=("$saver_pid")
}

# Wine's console output ends its lines with CR LF.
peer_output() { tr -d '\r' <"$x_work/parent.txt"; }

# A 400x300 window of another process; sets parent, parent_x, parent_y.
start_parent() {
  rm -f "$x_work/stop"
  wine "$peer" parent 400 300 "Z:${x_work//\//\\}\\stop" >"$x_work/parent.txt" & parent_pid=$!
  pids+=("$parent_pid")
  for attempt in $(seq 1 100); do
    [ -s "$x_work/parent.txt" ] && break
    sleep 0.2
  done
  read -r parent parent_x parent_y < <(peer_output) || fail "the parent window did not appear"
}

case "$case_name" in
  key|click|wheel|move)
    start_saver /s
    wait_for_picture "" "$started"
    case "$case_name" in
      key) xdotool key a ;;
      click) xdotool click 1 ;;
      wheel) xdotool click 5 ;;
      move) xdotool mousemove_relative 6 0 ;;
    esac
    expect_end 0 10
    ;;
  second)
    start_saver /s
    wait_for_picture "" "$started"
    first_pid=$saver_pid first_started=$started
    start_saver /s
    expect_end 0 20
    saver_pid=$first_pid
    kill -0 "$saver_pid" 2>/dev/null || fail "the first saver ended too"
    # Still drawing, and still ended by a key: the second took nothing from it.
    import -window root "$x_work/later.png"
    sleep 1
    import -window root "$x_work/latest.png"
    cmp -s "$x_work/later.png" "$x_work/latest.png" && fail "the first saver no longer draws"
    wait_for_picture "" "$first_started"
    xdotool key a
    expect_end 0 10
    ;;
  idle)
    start_saver /s
    wait_for_picture "" "$started"
    for step in $(seq 1 20); do
      xdotool mousemove_relative -- 5 -5; sleep 0.25
      xdotool mousemove_relative -- -5 5; sleep 0.25
    done
    kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended on movement inside the threshold"
    wine "$peer" ping "plasma saver" || fail "the saver did not answer WM_NULL within 1 s"
    # Still drawing: two screenshots a second apart differ.
    import -window root "$x_work/later.png"
    sleep 1
    import -window root "$x_work/latest.png"
    cmp -s "$x_work/later.png" "$x_work/latest.png" && fail "the picture no longer changes"
    xdotool key a
    expect_end 0 10
    ;;
  preview|preview:)
    start_parent
    if [ "$case_name" = preview ]; then start_saver /p "$parent"; else start_saver "/p:$parent"; fi
    sleep 5
    kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended by itself"
    touch "$x_work/stop"
    wait "$parent_pid"
    peer_output
    peer_output | grep -qx 'child 400x300' || fail "no child filling the 400x300 client area"
    expect_end 0 10
    ;;
  configure)
    rm -f "$(setting_file)"
    start_parent
    for option in "/c:$parent" ""; do
      if [ -n "$option" ]; then start_saver "$option"; else start_saver; fi
      shown=""
      for attempt in $(seq 1 50); do
        sleep 0.2
        shown=$(wine "$peer" text "#32770" "$program" | tr -d '\r') && break
        shown=""
      done
      [ -n "$shown" ] || fail "no message box for '$option'"
      [ "$shown" = "$each_monitor_now" ] || fail "the message box shows '$shown'"
      found=$(wine "$peer" dismiss "#32770" "$program" | tr -d '\r')
      want_owner=0; [ -n "$option" ] && want_owner=$parent
      echo "'$option': message box, $found, showing '$shown'"
      [ "$found" = "owner=$want_owner" ] || fail "the message box's owner is not $want_owner"
      expect_end 0 10
    done
    ;;
  monitors)
    rm -f "$(setting_file)"
    start_saver /s
    wait_for_pictures "$started" 800x600+0+0 640x480+800+0
    # The strip below the smaller monitor is on no monitor: Xinerama keeps
    # no pixels for it, so a screenshot shows nothing defined there. What
    # covers it is a window of the virtual screen's size, under the two.
    windows=$(saver_windows | paste -sd' ')
    echo "windows: $windows"
    [ "$windows" = "1440x600+0+0 640x480+800+0 800x600+0+0" ] ||
      fail "not one window for the virtual screen and one for each monitor"
    xdotool key a
    expect_end 0 10
    ;;
  across)
    printf '[savers]\nacross monitors=1\n' >"$(setting_file)"
    start_saver /s
    wait_for_picture "" "$started"
    [ "$(saver_windows | paste -sd' ')" = "1440x600+0+0" ] || fail "not one window only"
    xdotool click 1
    expect_end 0 10
    ;;
  choice)
    file=$(setting_file)
    rm -f "$file"
    choose "$each_monitor_now" n
    start_saver /s
    wait_for_picture "" "$started"
    xdotool key a
    expect_end 0 10
    cp "$file" "$x_work/kept.ini"
    choose "$across_now" Escape
    cmp "$file" "$x_work/kept.ini" || fail "Cancel changed the setting"
    choose "$across_now" y
    start_saver /s
    wait_for_pictures "$started" 800x600+0+0 640x600+800+0
    xdotool key a
    expect_end 0 10
    ;;
  arguments)
    for entry in "/a 0" "/A 0" "/x 0" "-z 0" "foo 0" "/p 1" "/p:0 1" "/p:12x 1" "/p_abc 1" "/c:zz 1"; do
      start_saver "${entry% *}"
      expect_end "${entry#* }" 20
      echo "'${entry% *}' -> ${entry#* }"
    done
    import -window root "$x_work/shot.png"
    [ "$(convert "$x_work/shot.png" -format '%[max]' info:)" = 0 ] || fail "something was drawn"
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
