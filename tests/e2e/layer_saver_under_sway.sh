#!/usr/bin/env bash
# A hack on the layers of a private headless Wayland desktop (sway) with two
# outputs of different sizes: HEADLESS-1, 1024x768 at scale 1, and
# HEADLESS-2, 640x480 pixels at scale 2 (320x240 logical pixels). One case
# per run:
#   overlay-outputs  --overlay while a native window has the focus: each
#                output shows the effect at its own pixel size; a key tap
#                ends it with 0 and does not reach the window, which gets
#                its keys again afterwards
#   overlay-fps  --overlay --fps: each output shows the effect with the
#                frame rate's text on its box in the top left corner
#   overlay-input-ends  one run for each way the user ends the overlay: a
#                key tap, a click, a pointer movement of 12 pixels, a
#                scroll; each ends it with code 0 within 2 s
#   overlay-input-slack  3-pixel pointer jitter for 5 s and a key release
#                alone end nothing; SIGTERM then ends it with 0 within 0.5 s
#   overlay-outputs-come-and-go  on a desktop whose outputs are windows of
#                a private X server, X11-1 and X11-2 as above: an output
#                added while it runs is covered within a second; one
#                unplugged (its window closed) leaves it drawing on the
#                others; with every output unplugged it waits, and covers
#                the next one added within a second; SIGTERM ends it with 0
#                within 0.5 s
#   overlay-reconfigure, background-reconfigure  HEADLESS-1's mode, then its
#                scale, changed while it runs: the next screenshots show the
#                effect at the new pixel size
#   background-mode-changes  forty changes of HEADLESS-1's mode, some with
#                its scale, in quick succession while it runs: it goes on
#                drawing and shows the effect at the last size
#   background-under-windows  --background with a native window open: the
#                window stays above it and keeps the keyboard, keys end
#                nothing, an empty workspace shows the effect, SIGTERM ends
#                it with 0
#   overlay-devices-replugged  two keyboards come and go, each only
#                releasing a key, then a third one's key tap ends the overlay
#                with 0; two pointers come and go without a click or a
#                movement, then a new one's click ends it with 0, and in a
#                second run a new one's 20-pixel movement
#   overlay-unplug-keeps-keys  on a desktop whose outputs are windows of a
#                private X server, X11-1 to X11-3 of three sizes, over a
#                window that logs its keys: the output whose surface has the
#                keyboard is unplugged, and a key pressed half a second later
#                ends the overlay with 0 and never reaches the window
#   overlay-single  a second overlay (of another effect) ends at once with 0
#                and says nothing; the first goes on drawing and ends on a key
#   background-replaces  a second wallpaper (of another effect) ends the first
#                with 0 and draws in its place
#   overlay-end-command  --end-overlay with none running returns 0 at once;
#                with an overlay, a wallpaper and an X11 hack of the same
#                effect running, and (as root) another account's overlay on
#                its own sway, --end-overlay of another effect ends the
#                overlay (0) and returns after its end; the others go on
#   layers-compositor-gone  the compositor killed under the overlay, then
#                under the wallpaper: exit code 1 and the one line "the
#                Wayland compositor closed the connection"
#   background-frame-cap  --background draws at most 30.5 frames a second
#                on each output, and with --max-fps 15 between 12 and 15.5,
#                counted from its commits over 5 s
#   overlay-frame-cap  the same for --overlay --max-fps 15
#   background-fullscreen-window  a full-screen window over HEADLESS-1: its
#                surface commits nothing for 3 s, HEADLESS-2's goes on; with
#                another over HEADLESS-2, nothing is committed for 3 s and at
#                most 2 % of a core spent; an empty workspace on HEADLESS-2
#                shows the effect there again
#   background-on-battery  UPower (python3-dbusmock's template on a private
#                system bus) absent at the start: it draws; UPower appears on
#                mains power: it draws; on battery: no frame for 3 s from
#                0.3 s after the switch on (the change reaches the saver
#                through the bus daemon after the setter's reply) and at most
#                2 % of a core; back on mains power:
#                frames within 1 s, the effect at the time since the start;
#                --on-battery run draws on battery
#   layers-cannot-run  where it cannot run (no compositor; a compositor
#                without a layer shell, weston's headless one) exit code 1
#                and one line naming zwlr_layer_shell_v1, the protocol the
#                layers need; command lines that do not go together exit
#                code 2 and one line
# Screenshots agree with the model at the output's pixel size, the effect
# time fitted (screenshot_check).
#
# usage: layer_saver_under_sway.sh CASE SCREENSHOT_CHECK VIRTUAL_POINTER CLOSE_REQUEST HACK
#        PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
source "$here/layer_commits.sh"
case_name=$1 check=$2 pointer=$3 close_request=$4 hack=$5 program=$6

saver_pid="" pointer_pid="" weston_pid="" bus_pid="" upower_pid=""
finish() {
  [ -n "$upower_pid" ] && kill "$upower_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  stop_other_desktop
  stop_sway
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

sway_outputs=2
# Headless outputs cannot be unplugged; outputs that are X windows can.
case "$case_name" in overlay-outputs-come-and-go|overlay-unplug-keeps-keys) sway_backend=x11 ;; esac
sway_output_config="output $(sway_output_name 2) resolution 640x480 position 1024,0 scale 2"
if [ "$case_name" = overlay-unplug-keeps-keys ]; then
  # Three sizes, so that the protocol's trace tells the outputs apart.
  sway_outputs=3
  sway_output_config="output X11-2 resolution 640x480 position 1024,0
output X11-3 resolution 800x600 position 1664,0"
fi
start_sway 1024x768 1 || exit 1
copy=$(readable_copy "$hack")
sway() { as_desktop_user swaymsg -q -- "$@"; }

# Another effect's hack, for the cases where a second saver starts.
other_copy=$(readable_copy "$(dirname "$hack")/plasma-arcs")

# A native window with the focus that logs the keys it gets.
focus_logging_window() {
  as_desktop_user stdbuf -oL weston-eventdemo --log-key >"$sway_work/out/keys.log" 2>&1 & focus_pid=$!
  focus_native_window || fail "no native window"
}
keys_seen() { grep -c 'state: pressed' "$sway_work/out/keys.log"; }

# A pointer over HEADLESS-1, for the pointer's cases.
place_pointer() {
  as_desktop_user "$(readable_copy "$pointer")" 200 200 1344 768 600 >/dev/null 2>&1 &
  pointer_pid=$!
  sleep 0.5
}

# Sets saver_pid, the saver's own process (as root the account's command
# runs under runuser, which signals would reach instead), and waiter_pid,
# the background job that ends with its exit code.
# The saver's environment besides the desktop's: saver_environment.
saver_environment=()
start_saver() {
  saver_started=$(date +%s.%N)
  rm -f "$sway_work/out/saver.pid"
  as_desktop_user sh -c 'echo $$ >"$0"; exec "$@"' "$sway_work/out/saver.pid" \
    env "${saver_environment[@]}" "$copy" "$@" 2>"$sway_work/saver.err" & waiter_pid=$!
  for attempt in $(seq 1 50); do
    [ -s "$sway_work/out/saver.pid" ] && break
    sleep 0.1
  done
  saver_pid=$(cat "$sway_work/out/saver.pid") || fail "the saver did not start"
}

# shows OUTPUT [WxH [CHECK_OPTION...]]: screenshots of the output until one
# agrees with the model (at WxH pixels when given), for up to 30 s.
shows() {
  local output=$1 size=${2:-}
  shift $(($# < 2 ? $# : 2))
  kill -0 "$saver_pid" 2>/dev/null || { cat "$sway_work/saver.err"; fail "the saver ended by itself"; }
  if output_shows "$output" "$size" "$saver_started" "$check" "$program" "$@"; then
    cat "$sway_work/out/check.out"
    return 0
  fi
  kill -0 "$saver_pid" 2>/dev/null || { cat "$sway_work/saver.err"; fail "the saver ended by itself"; }
  cp "$sway_work/out/$output.png" "${TMPDIR:-/tmp}/failed-layer-$case_name-$output-$$.png" 2>/dev/null
  fail "$output did not show the effect${size:+ at $size}"
}

# A screenshot of the output taken now does not show the effect.
does_not_show() {
  local shot="$sway_work/out/$1.png"
  as_desktop_user grim -o "$1" "$shot" || fail "no screenshot of $1"
  if "$check" "$program" "$shot" "$(running_seconds "$saver_started")"; then
    fail "$1 shows the effect"
  fi
}

# expect_end WHAT WITHIN_SECONDS: the saver ends within that time of now (what
# was just done) with code 0 and nothing on standard error.
expect_end() {
  local what=$1 within=$2 sent took code
  sent=$(date +%s.%N)
  wait_for_end "$saver_pid" 5 || fail "still running 5 s after $what"
  took=$(awk -v now="$(date +%s.%N)" -v sent="$sent" 'BEGIN { printf "%.2f", now - sent }')
  wait "$waiter_pid"; code=$?
  echo "$what: exit code $code after $took s"
  saver_pid=""
  awk -v took="$took" -v within="$within" 'BEGIN { exit !(took <= within) }' ||
    fail "$what took more than $within s to end it"
  [ "$code" -eq 0 ] || { cat "$sway_work/saver.err"; fail "exit code $code after $what"; }
  [ -s "$sway_work/saver.err" ] && { cat "$sway_work/saver.err"; fail "lines on standard error"; }
  return 0
}

still_running() {
  kill -0 "$saver_pid" 2>/dev/null || { cat "$sway_work/saver.err"; fail "the saver ended after $1"; }
}

# An output just added shows the effect a second later.
covered_within_a_second() {
  local shot="$sway_work/out/$1.png"
  sleep 1
  as_desktop_user grim -o "$1" "$shot" || fail "no output $1"
  "$check" "$program" "$shot" "$(running_seconds "$saver_started")" ||
    fail "$1 was not covered a second after it was added"
}

# Closes an output's window on the desktop's X server, as an output
# unplugged, and waits until the desktop has let it go.
unplug() {
  local attempt
  DISPLAY=$sway_x_display "$close_request" "$1" || fail "$1 not unplugged"
  for attempt in $(seq 1 50); do
    as_desktop_user swaymsg -t get_outputs | grep -q "\"name\": \"$1\"" || return 0
    sleep 0.1
  done
  fail "$1 is still there after its window was closed"
}

# expect_one_line WANT_CODE TEXT COMMAND...: the command ends at once with
# the code and one line on standard error that holds TEXT.
expect_one_line() {
  local want=$1 text=$2 code
  shift 2
  as_desktop_user timeout 20 "$@" 2>"$sway_work/one.err"; code=$?
  echo "$*: exit code $code: $(cat "$sway_work/one.err")"
  [ "$code" -eq "$want" ] && [ "$(wc -l <"$sway_work/one.err")" -eq 1 ] &&
    grep -qF -- "$text" "$sway_work/one.err" || fail "wanted exit code $want and one line with '$text'"
}

# measure_rates SECONDS: the frames a second of each surface over the next
# SECONDS and the saver's processor time meanwhile, in
# $sway_work/out/rates; the saver runs with WAYLAND_DEBUG=1.
measure_rates() {
  measured_seconds=$1
  layer_frame_rates "$sway_work/saver.err" "$1" "$saver_pid" >"$sway_work/out/rates"
  sed 's/^/  /' "$sway_work/out/rates"
}

# rates_between LOW HIGH [WxH...]: each surface measured (of the given
# sizes, or all of them) drew between LOW and HIGH frames a second.
rates_between() {
  local low=$1 high=$2
  shift 2
  local wanted=" $* " size frames rate checked=0
  while read -r size frames rate; do
    [ "$size" = cpu ] && continue
    [ $# -gt 0 ] && [ "${wanted#* "$size" }" = "$wanted" ] && continue
    checked=$((checked + 1))
    awk -v r="$rate" -v low="$low" -v high="$high" 'BEGIN { exit !(r >= low && r <= high) }' ||
      fail "the $size surface drew $rate frames a second, not between $low and $high"
  done <"$sway_work/out/rates"
  [ "$checked" -ge $# ] && [ "$checked" -gt 0 ] || fail "not every surface's frames were counted"
}

# cpu_at_most SHARE: the saver's processor time over the last measure was
# at most SHARE of one core.
cpu_at_most() {
  local cpu
  cpu=$(awk '$1 == "cpu" { print $2 }' "$sway_work/out/rates")
  awk -v c="$cpu" -v s="$measured_seconds" -v share="$1" 'BEGIN { exit !(c / s <= share) }' ||
    fail "the saver took $cpu s of processor time in $measured_seconds s"
}

stop_saver() {
  kill -TERM "$saver_pid"
  wait_for_end "$saver_pid" 5 || fail "still running 5 s after SIGTERM"
  wait "$waiter_pid"
  saver_pid=""
}

# A private system bus for UPower, as the desktop's account: sets
# DBUS_SYSTEM_BUS_ADDRESS for the saver.
start_system_bus() {
  local address
  address=$(as_desktop_user dbus-daemon --session --fork --print-address=1 \
              --print-pid=3 3>"$sway_work/out/bus.pid") || fail "no private bus"
  bus_pid=$(cat "$sway_work/out/bus.pid")
  saver_environment+=(DBUS_SYSTEM_BUS_ADDRESS="$address")
}
start_upower() {
  as_desktop_user env "${saver_environment[@]}" /usr/bin/python3 -m dbusmock --template upower \
    --system -p "{\"OnBattery\": $1}" >"$sway_work/upower.log" 2>&1 & upower_pid=$!
  for attempt in $(seq 1 100); do
    upower_says >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$sway_work/upower.log"; fail "the mock UPower did not come up"
}
upower_says() {
  as_desktop_user env "${saver_environment[@]}" dbus-send --system --print-reply \
    --dest=org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.UPower string:OnBattery
}
set_on_battery() {
  as_desktop_user env "${saver_environment[@]}" dbus-send --system --print-reply \
    --dest=org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.DBus.Properties.Set \
    string:org.freedesktop.UPower string:OnBattery "variant:boolean:$1" >/dev/null ||
    fail "UPower took no OnBattery $1"
  echo "OnBattery $1"
}

# Another account's own desktop with an overlay on it, as root only (sets
# other_overlay, the overlay's process, and other_work): a second headless
# sway, run by the account plasma-test-other, made here if it is missing.
other_overlay="" other_sway="" other_work=""
start_other_accounts_overlay() {
  local account=plasma-test-other attempt socket=""
  (flock 9; getent passwd "$account" >/dev/null || useradd --system --create-home "$account") \
    9>/tmp/plasma-test-account.lock
  other_work=$(mktemp -d)
  chmod 755 "$other_work"
  mkdir -m 700 "$other_work/run" && chown "$account" "$other_work/run" "$other_work"
  install -o "$account" -m 755 "$copy" "$other_work/plasma-swirl"
  printf 'output HEADLESS-1 resolution 640x480\n' >"$other_work/sway.config"
  other_as() { runuser -u "$account" -- env XDG_RUNTIME_DIR="$other_work/run" HOME="$other_work" "$@"; }
  other_as env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$other_work/sway.config" >"$other_work/sway.log" 2>&1 & other_sway=$!
  for attempt in $(seq 1 100); do
    socket=$(cd "$other_work/run" && ls wayland-[0-9] 2>/dev/null | head -n 1)
    [ -n "$socket" ] && break
    sleep 0.1
  done
  [ -n "$socket" ] || { cat "$other_work/sway.log"; fail "the other account's sway did not start"; }
  other_as sh -c 'echo $$ >"$0"; exec "$@"' "$other_work/overlay.pid" env WAYLAND_DISPLAY="$socket" \
    "$other_work/plasma-swirl" --overlay 2>"$other_work/overlay.err" &
  sleep 1
  other_overlay=$(cat "$other_work/overlay.pid")
  kill -0 "$other_overlay" 2>/dev/null || { cat "$other_work/overlay.err"; fail "the other account's overlay did not start"; }
}
stop_other_desktop() {
  [ -n "$other_sway" ] && pkill -P "$other_sway" 2>/dev/null
  [ -n "$other_sway" ] && kill "$other_sway" 2>/dev/null
  [ -n "$other_overlay" ] && kill "$other_overlay" 2>/dev/null
  sleep 0.5
  [ -n "$other_work" ] && rm -rf "$other_work"
}

case "$case_name" in
  background-frame-cap|overlay-frame-cap)
    # From a warm start, each output's commits over 5 s.
    saver_environment=(WAYLAND_DEBUG=1)
    if [ "$case_name" = background-frame-cap ]; then
      start_saver --background
      shows HEADLESS-1 1024x768
      echo "--background:"
      measure_rates 5
      # Its cap alone: what the machine keeps up with is not its concern.
      rates_between 1 30.5 1024x768 320x240
      stop_saver
      start_saver --background --max-fps 15
    else
      focus_logging_window
      start_saver --overlay --max-fps 15
    fi
    shows HEADLESS-1 1024x768
    echo "--${case_name%-frame-cap} --max-fps 15:"
    measure_rates 5
    rates_between 12 15.5 1024x768 320x240
    stop_saver
    ;;
  background-fullscreen-window)
    # A full-screen window over HEADLESS-1: the compositor stops its
    # surface's frame callbacks, and the surface commits nothing.
    saver_environment=(WAYLAND_DEBUG=1)
    start_saver --background
    shows HEADLESS-1 1024x768
    focus_native_window || fail "no native window"
    sway "[app_id=\"org.freedesktop.weston.eventdemo\"] fullscreen enable" || fail "no full screen"
    sleep 0.5
    echo "a full-screen window over HEADLESS-1:"
    measure_rates 3
    rates_between 0 0 1024x768
    rates_between 1 31 320x240
    # A second one over HEADLESS-2: nothing drawn anywhere, and no
    # processor time beyond waiting.
    sway focus output HEADLESS-2 || fail "no focus on HEADLESS-2"
    as_desktop_user weston-eventdemo >/dev/null 2>&1 &
    for attempt in $(seq 1 100); do
      [ "$(as_desktop_user swaymsg -t get_tree | grep -c '"app_id": "org.freedesktop.weston.eventdemo"')" -eq 2 ] &&
        break
      sleep 0.1
    done
    sway "[app_id=\"org.freedesktop.weston.eventdemo\"] fullscreen enable" || fail "no full screen"
    sleep 0.5
    echo "full-screen windows over both outputs:"
    measure_rates 3
    rates_between 0 0 1024x768 320x240
    cpu_at_most 0.02
    # An empty workspace on HEADLESS-2 shows the wallpaper again.
    sway workspace 9 || fail "no empty workspace"
    shows HEADLESS-2 640x480
    stop_saver
    ;;
  background-on-battery)
    start_system_bus
    saver_environment+=(WAYLAND_DEBUG=1)
    # No UPower at the start: it runs as without one, silently.
    start_saver --background
    shows HEADLESS-1 1024x768
    echo "no UPower:"
    measure_rates 2
    rates_between 5 31 1024x768 320x240
    # UPower appears later, on mains power, then the system goes on battery.
    start_upower false
    sleep 0.5
    echo "UPower on mains power:"
    measure_rates 2
    rates_between 5 31 1024x768 320x240
    set_on_battery true
    # The change reaches the saver through the bus daemon after the setter's
    # reply: a round already under way may still be committed.
    sleep 0.3
    echo "on battery, from 0.3 s after the switch on:"
    measure_rates 3
    rates_between 0 0 1024x768 320x240
    cpu_at_most 0.02
    set_on_battery false
    echo "back on mains power, within 1 s:"
    measure_rates 1
    rates_between 1 61 1024x768 320x240
    shows HEADLESS-1 1024x768
    grep -v '^\[' "$sway_work/saver.err" && fail "lines on standard error"
    stop_saver
    # --on-battery run: drawing goes on.
    set_on_battery true
    start_saver --background --on-battery run
    shows HEADLESS-1 1024x768
    echo "on battery with --on-battery run:"
    measure_rates 2
    rates_between 5 31 1024x768 320x240
    stop_saver
    ;;
  overlay-outputs)
    focus_logging_window
    start_saver --overlay
    shows HEADLESS-1 1024x768
    shows HEADLESS-2 640x480
    as_desktop_user wtype -s 300 -k a
    expect_end "a key tap" 2
    before=$(keys_seen)
    [ "$before" -eq 0 ] || fail "the window got the key tap meant for the overlay"
    as_desktop_user wtype -s 300 -k b
    sleep 0.5
    [ "$(keys_seen)" -gt "$before" ] || { cat "$sway_work/out/keys.log"; fail "the window did not get its keys back"; }
    echo "the window got its keys back"
    ;;
  overlay-fps)
    focus_logging_window
    start_saver --overlay --fps
    # The text is 3 font pixels a pixel on the larger output, 2 on the other.
    shows HEADLESS-1 1024x768 --corner-text 160x40
    shows HEADLESS-2 640x480 --corner-text 110x30
    kill -TERM "$saver_pid"
    expect_end SIGTERM 2
    ;;
  overlay-input-ends)
    focus_logging_window
    place_pointer
    tap_key() { as_desktop_user wtype -s 300 -k a; }
    click() { sway seat seat0 cursor press button1 && sway seat seat0 cursor release button1; }
    move_12() { sway seat seat0 cursor move 12 0; }
    scroll() { sway seat seat0 cursor press button5; }
    for end in tap_key click move_12 scroll; do
      start_saver --overlay
      shows HEADLESS-1
      sleep 0.3
      $end || fail "$end"
      expect_end "$end" 2
    done
    ;;
  overlay-input-slack)
    focus_logging_window
    place_pointer
    start_saver --overlay
    shows HEADLESS-1
    for step in $(seq 1 10); do
      sway seat seat0 cursor move 3 0; sleep 0.25
      sway seat seat0 cursor move -3 0; sleep 0.25
    done
    still_running "5 s of 3-pixel jitter"
    as_desktop_user wtype -s 300 -p a
    sleep 0.5
    still_running "a key release alone"
    echo "5 s of 3-pixel jitter and a key release alone ended nothing"
    kill -TERM "$saver_pid"
    expect_end SIGTERM 0.5
    ;;
  overlay-outputs-come-and-go)
    focus_logging_window
    start_saver --overlay
    shows X11-1 1024x768
    shows X11-2 640x480
    sway create_output || fail "no output added"
    covered_within_a_second X11-3
    unplug X11-2
    still_running "X11-2 was unplugged"
    shows X11-1
    cp "$sway_work/out/X11-1.png" "$sway_work/out/earlier.png"
    sleep 0.5
    shows X11-1
    cmp -s "$sway_work/out/earlier.png" "$sway_work/out/X11-1.png" &&
      fail "X11-1 stopped moving after X11-2 was unplugged"
    shows X11-3
    echo "X11-1 and X11-3 go on after X11-2 was unplugged"
    unplug X11-1
    unplug X11-3
    sleep 1
    still_running "every output was unplugged"
    sway create_output || fail "no output added"
    covered_within_a_second X11-4
    echo "with no output left it waited, and covered the next one"
    kill -TERM "$saver_pid"
    expect_end SIGTERM 0.5
    ;;
  overlay-reconfigure|background-reconfigure)
    # Over a native window for the overlay; on an empty workspace for the
    # background.
    [ "$case_name" = overlay-reconfigure ] && focus_logging_window
    start_saver "--${case_name%-reconfigure}"
    shows HEADLESS-1 1024x768
    sway output HEADLESS-1 mode 800x600 || fail "no new mode"
    shows HEADLESS-1 800x600
    sway output HEADLESS-1 scale 2 || fail "no new scale"
    shows HEADLESS-1 800x600
    grep -q '"scale": 2.0' <<<"$(as_desktop_user swaymsg -t get_outputs)" || fail "scale not 2"
    sway output HEADLESS-1 mode 1024x768 || fail "no mode back"
    shows HEADLESS-1 1024x768
    kill -TERM "$saver_pid"
    expect_end SIGTERM 2
    ;;
  background-mode-changes)
    start_saver --background
    shows HEADLESS-1 1024x768
    modes=(800x600 1280x720 640x480 1024x768)
    for round in $(seq 0 39); do
      mode=${modes[$((round % 4))]}
      sway output HEADLESS-1 mode "$mode" || fail "no mode $mode"
      if [ $((round % 3)) -eq 0 ]; then
        sway output HEADLESS-1 scale $((round % 2 + 1)) || fail "no scale"
      fi
      sleep "0.$((round % 3))"
      still_running "change $((round + 1)) of the mode ($mode)"
    done
    echo "it ran on through 40 changes of the mode"
    # The last: 1024x768 at scale 2.
    shows HEADLESS-1 1024x768
    kill -TERM "$saver_pid"
    expect_end SIGTERM 2
    ;;
  background-under-windows)
    focus_logging_window
    start_saver --background
    shows HEADLESS-2 640x480
    does_not_show HEADLESS-1
    before=$(keys_seen)
    as_desktop_user wtype -s 300 -k a
    sleep 0.5
    still_running "a key tap"
    [ "$(keys_seen)" -gt "$before" ] || fail "the window did not get the key"
    focused=$(as_desktop_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused"): print(node.get("app_id")); return
    for child in node.get("nodes", []) + node.get("floating_nodes", []): walk(child)
walk(json.load(sys.stdin))')
    [ "$focused" = org.freedesktop.weston.eventdemo ] || fail "the focus is on $focused"
    echo "the window stays above, keeps the focus and gets the keys"
    sway workspace 3 || fail "no empty workspace"
    shows HEADLESS-1 1024x768
    kill -TERM "$saver_pid"
    expect_end SIGTERM 2
    ;;
  overlay-devices-replugged)
    focus_logging_window
    # The cursor's place, kept after this pointer goes: the later ones come
    # at the same place, which is no movement.
    pointer_comes() { as_desktop_user "$(readable_copy "$pointer")" 200 200 1344 768 "$@" >/dev/null 2>&1; }
    pointer_comes 1
    start_saver --overlay
    shows HEADLESS-1
    for keyboard in 1 2; do
      as_desktop_user wtype -p a || fail "keyboard $keyboard did not come"
      sleep 0.5
      still_running "keyboard $keyboard came and went with a key release"
    done
    as_desktop_user wtype -s 300 -k a
    expect_end "the third keyboard's key tap" 2
    for action in click "move 20"; do
      start_saver --overlay
      shows HEADLESS-1
      for other in 1 2; do
        pointer_comes 1 || fail "pointer $other did not come"
        still_running "pointer $other came and went"
      done
      # shellcheck disable=SC2086
      pointer_comes 3 $action & pointer_pid=$!
      expect_end "the third pointer's $action" 2
      wait "$pointer_pid"; pointer_pid=""
    done
    [ "$(keys_seen)" -eq 0 ] || fail "the window got keys meant for the overlay"
    ;;
  overlay-unplug-keeps-keys)
    focus_logging_window
    # The protocol's trace tells which surface has the keyboard.
    saver_trace="$sway_work/out/trace"
    saver_started=$(date +%s.%N)
    as_desktop_user sh -c 'echo $$ >"$0"; trace=$1; shift; WAYLAND_DEBUG=1 exec "$@" 2>"$trace"' \
      "$sway_work/out/saver.pid" "$saver_trace" "$copy" --overlay & waiter_pid=$!
    sleep 1
    saver_pid=$(cat "$sway_work/out/saver.pid") || fail "the saver did not start"
    shows X11-1 1024x768
    shows X11-2 640x480
    shows X11-3 800x600
    focused=$(python3 "$here/keyboard_focus_in_trace.py" "$saver_trace")
    [ -n "$focused" ] || fail "no surface of the overlay has the keyboard"
    name=$(as_desktop_user swaymsg -t get_outputs | python3 -c '
import json, sys
for output in json.load(sys.stdin):
    mode = output["current_mode"]
    if "%dx%d" % (mode["width"], mode["height"]) == sys.argv[1]: print(output["name"])' "$focused")
    echo "the keyboard is on $name ($focused)"
    unplug "$name"
    sleep 0.5
    still_running "$name was unplugged"
    as_desktop_user wtype -s 300 -k a
    wait_for_end "$saver_pid" 5 || fail "still running 5 s after a key tap"
    wait "$waiter_pid"; code=$?; saver_pid=""
    sleep 0.3
    echo "a key tap after $name was unplugged: exit code $code, $(keys_seen) key(s) in the window"
    regained=$(python3 "$here/keyboard_focus_in_trace.py" "$saver_trace" --regained)
    echo "the overlay had the keyboard again ${regained:-?} ms after its surface on $name was closed"
    [ "$(keys_seen)" -eq 0 ] || fail "the key reached the window behind the overlay"
    [ "$code" -eq 0 ] || fail "exit code $code"
    ;;
  overlay-single)
    focus_logging_window
    start_saver --overlay
    shows HEADLESS-1 1024x768
    sent=$(date +%s.%N)
    as_desktop_user timeout 5 "$other_copy" --overlay >"$sway_work/out/second.out" 2>&1; code=$?
    took=$(awk -v now="$(date +%s.%N)" -v sent="$sent" 'BEGIN { printf "%.2f", now - sent }')
    echo "a second overlay: exit code $code after $took s"
    [ "$code" -eq 0 ] || fail "the second overlay's exit code was $code"
    running_less_than "$sent" 1 || fail "the second overlay took $took s"
    [ -s "$sway_work/out/second.out" ] && { cat "$sway_work/out/second.out"; fail "the second overlay printed"; }
    shows HEADLESS-1 1024x768
    cp "$sway_work/out/HEADLESS-1.png" "$sway_work/out/earlier.png"
    sleep 0.5
    shows HEADLESS-1 1024x768
    cmp -s "$sway_work/out/earlier.png" "$sway_work/out/HEADLESS-1.png" &&
      fail "the first overlay stopped drawing"
    as_desktop_user wtype -s 300 -k a
    expect_end "a key tap" 2
    ;;
  background-replaces)
    start_saver --background
    shows HEADLESS-1 1024x768
    first_pid=$saver_pid first_waiter=$waiter_pid
    as_desktop_user "$other_copy" --background 2>"$sway_work/second.err" & second_waiter=$!
    wait_for_end "$first_pid" 5 || fail "the first wallpaper still runs 5 s after the second started"
    wait "$first_waiter"; code=$?; saver_pid=""
    echo "the first wallpaper: exit code $code once the second started"
    [ "$code" -eq 0 ] || fail "the first wallpaper's exit code was $code"
    [ -s "$sway_work/saver.err" ] && { cat "$sway_work/saver.err"; fail "the first wallpaper printed"; }
    started=$(date +%s.%N)
    output_shows HEADLESS-1 1024x768 "$started" "$check" arcs || fail "the second wallpaper does not show arcs"
    cat "$sway_work/out/check.out"
    kill -0 "$second_waiter" 2>/dev/null || fail "the second wallpaper ended"
    ;;
  overlay-end-command)
    sent=$(date +%s.%N)
    as_desktop_user "$copy" --end-overlay || fail "--end-overlay with none running failed"
    running_less_than "$sent" 1 || fail "--end-overlay with none running took a second or more"
    wallpaper_started=$(date +%s.%N)
    as_desktop_user "$copy" --background 2>"$sway_work/wallpaper.err" & wallpaper_waiter=$!
    focus_logging_window
    start_saver --overlay
    shows HEADLESS-1 1024x768
    as_desktop_user env DISPLAY="$xwayland_display" "$copy" --window 2>/dev/null & hack_waiter=$!
    [ "$(id -u)" -eq 0 ] && start_other_accounts_overlay
    as_desktop_user "$other_copy" --end-overlay || fail "--end-overlay failed"
    # Ended, not yet reaped by its parent, is ended.
    [ -e "/proc/$saver_pid" ] && ! grep -qs '^[0-9]* ([^)]*) Z' "/proc/$saver_pid/stat" &&
      fail "--end-overlay returned before the overlay ended"
    expect_end "--end-overlay" 1
    kill -0 "$wallpaper_waiter" 2>/dev/null || fail "--end-overlay ended the wallpaper too"
    # The native window covers HEADLESS-1; the wallpaper shows on the other.
    output_shows HEADLESS-2 640x480 "$wallpaper_started" "$check" "$program" ||
      fail "the wallpaper does not show on HEADLESS-2"
    cat "$sway_work/out/check.out"
    echo "the wallpaper of the same effect goes on"
    kill -0 "$hack_waiter" 2>/dev/null || fail "--end-overlay ended the X11 hack"
    echo "the X11 hack of the same effect goes on"
    if [ -n "$other_overlay" ]; then
      kill -0 "$other_overlay" 2>/dev/null || { cat "$other_work/overlay.err"; fail "--end-overlay ended another account's overlay"; }
      echo "another account's overlay on its own compositor goes on"
    fi
    ;;
  layers-compositor-gone)
    for layer in --overlay --background; do
      if [ "$layer" = --background ]; then
        stop_sway
        start_sway 1024x768 1 || exit 1
        copy=$(readable_copy "$hack")
      fi
      start_saver "$layer"
      shows HEADLESS-1 1024x768
      kill -KILL "$sway_pid"
      wait_for_end "$saver_pid" 10 || fail "$layer still runs 10 s after the compositor was killed"
      wait "$waiter_pid"; code=$?; saver_pid=""
      echo "$layer, compositor killed: exit code $code: $(cat "$sway_work/saver.err")"
      [ "$code" -eq 1 ] && [ "$(wc -l <"$sway_work/saver.err")" -eq 1 ] &&
        grep -qx "plasma-swirl: the Wayland compositor closed the connection" "$sway_work/saver.err" ||
        fail "$layer: wanted exit code 1 and the one line"
    done
    ;;
  layers-cannot-run)
    for layer in --overlay --background; do
      expect_one_line 1 "no Wayland compositor with zwlr_layer_shell_v1" \
        env WAYLAND_DISPLAY=no-compositor-here "$copy" "$layer"
    done
    as_desktop_user weston --backend=headless-backend.so --socket=wayland-w \
      >"$sway_work/weston.log" 2>&1 & weston_pid=$!
    for attempt in $(seq 1 100); do
      [ -S "$sway_work/run/wayland-w" ] && break
      sleep 0.1
    done
    [ -S "$sway_work/run/wayland-w" ] || { cat "$sway_work/weston.log"; fail "weston did not start"; }
    for layer in --overlay --background; do
      expect_one_line 1 "no layer shell (zwlr_layer_shell_v1)" \
        env WAYLAND_DISPLAY=wayland-w "$copy" "$layer"
    done
    while read -r text options; do
      # shellcheck disable=SC2086
      expect_one_line 2 "$text" "$copy" $options
    done <<'EOF'
together --overlay --background
together --background --overlay --fps
--root --overlay --root
--window --background --window
--window-id --overlay --window-id 0x200001
--display --display :5 --background
EOF
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS: $case_name"
