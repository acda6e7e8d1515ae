#!/usr/bin/env bash
# A key typed the instant after a monitor is unplugged ends the overlay and
# reaches no window. On a desktop whose outputs are windows of a private X
# server (sway's X11 back end), three of them, over a native window that logs
# its keys: the overlay runs until every output shows it, a virtual keyboard
# made beforehand waits, the output whose surface has the keyboard is
# unplugged, and the keyboard presses "a" DELAY_MS after it hears the output
# go. The overlay must end with code 0 within 5 s; then a key typed into the
# window must come to it, and no "a" before it. A run that fails is told and
# the next one made; the test fails at the end if any did. Each run unplugs another
# output and adds one in its place, RUNS runs in one session (each output
# of a size of its own, so that the protocol's trace tells them apart).
# Prints, for each run, the milliseconds from the overlay's surface closed to
# the keyboard back on one of its surfaces (from the trace), and their median
# and largest.
#
# usage: overlay_unplug_keys_under_sway.sh CLOSE_REQUEST KEY_AFTER_UNPLUG HACK [RUNS [DELAY_MS]]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
close_request=$1 key_after_unplug=$2 hack=$3 runs=${4:-10} delay_ms=${5:-100}

# A key later than this after the unplug came when the overlay has long had
# the keyboard back, whatever it does: it proves nothing.
latest_key_ms=250

saver_pid="" keyboard_pid=""
finish() {
  [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "${OVERLAY_KEEP_TRACES:-}" ] && cp -r "$sway_work/out" "$OVERLAY_KEEP_TRACES"
  stop_sway
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

# X11-1 to X11-3 at the start, one more for each run.
sizes=(640x480 480x360 560x420 600x450 520x390 680x510 440x330 720x540 400x300 760x570
       360x270 800x600 320x240 840x630 280x210 880x660 240x180 920x690 200x150)
[ "$runs" -ge 1 ] && [ "$runs" -le $((${#sizes[@]} - 3)) ] || fail "RUNS is 1 to $((${#sizes[@]} - 3))"
sway_backend=x11 sway_outputs=3 sway_output_config=""
for index in $(seq 2 $((runs + 3))); do
  sway_output_config+="output X11-$index resolution ${sizes[$((index - 1))]} position $((index * 1000)),0"$'\n'
done
start_sway "${sizes[0]}" 1 || exit 1
copy=$(readable_copy "$hack")
keyboard=$(readable_copy "$key_after_unplug")

as_desktop_user stdbuf -oL weston-eventdemo --log-key >"$sway_work/out/keys.log" 2>&1 & focus_pid=$!
focus_native_window || fail "no native window"
# The window's log: "key: CODE, unicode: CHARACTER, state: ..." (each virtual
# keyboard numbers its keys in a keymap of its own).
key_a=97 key_b=98
presses() { grep -c "unicode: $1, state: pressed" "$sway_work/out/keys.log"; }

outputs_now() {
  as_desktop_user swaymsg -t get_outputs | python3 -c '
import json, sys
for output in json.load(sys.stdin):
    mode = output["current_mode"]
    print(output["name"], "%dx%d" % (mode["width"], mode["height"]))'
}

gaps=() failed_runs=()
for run in $(seq 1 "$runs"); do
  trace="$sway_work/out/trace-$run"
  rm -f "$sway_work/out/saver.pid"
  as_desktop_user sh -c 'echo $$ >"$0"; trace=$1; shift; WAYLAND_DEBUG=1 exec "$@" 2>"$trace"' \
    "$sway_work/out/saver.pid" "$trace" "$copy" --overlay & waiter_pid=$!
  focused=""
  for attempt in $(seq 1 300); do
    focused=$(python3 "$here/keyboard_focus_in_trace.py" "$trace" --covered)
    [ -n "$focused" ] && break
    kill -0 "$waiter_pid" 2>/dev/null || fail "run $run: the overlay ended by itself"
    sleep 0.1
  done
  [ -n "$focused" ] || fail "run $run: the overlay did not cover every output and take the keyboard in 30 s"
  saver_pid=$(cat "$sway_work/out/saver.pid") || fail "run $run: the overlay did not start"
  name=$(outputs_now | awk -v mode="$focused" '$2 == mode { print $1 }')
  [ -n "$name" ] || fail "run $run: no output of $focused"

  as_desktop_user "$keyboard" "$delay_ms" >"$sway_work/out/keyboard.out" \
    2>"$sway_work/out/keyboard.err" & keyboard_pid=$!
  for attempt in $(seq 1 100); do
    grep -qx ready "$sway_work/out/keyboard.out" && break
    kill -0 "$keyboard_pid" 2>/dev/null || { cat "$sway_work/out/keyboard.err"; fail "no virtual keyboard"; }
    sleep 0.1
  done
  grep -qx ready "$sway_work/out/keyboard.out" || fail "the virtual keyboard was not ready in 10 s"
  a_before=$(presses $key_a) b_before=$(presses $key_b)

  unplug_output "$close_request" "$name" || fail "run $run: $name is still there after its window was closed"
  wait "$keyboard_pid" || { cat "$sway_work/out/keyboard.err"; fail "run $run: no key sent"; }
  keyboard_pid=""
  key_ms=$(awk '/^key/ { print $2 }' "$sway_work/out/keyboard.out")
  [ "$key_ms" -le "$latest_key_ms" ] ||
    fail "run $run: the key came $key_ms ms after the unplug, later than $latest_key_ms ms"

  ended=yes
  wait_for_end "$saver_pid" 5 || { ended=no; kill -TERM "$saver_pid"; wait_for_end "$saver_pid" 5; }
  wait "$waiter_pid"; code=$?; saver_pid=""
  gap=$(python3 "$here/keyboard_focus_in_trace.py" "$trace" --regained)
  [ -n "$gap" ] && gaps+=("$gap")
  # The window has the keyboard again: a key typed now comes to it, after
  # any that passed the overlay.
  as_desktop_user wtype -s 300 -k b || fail "run $run: wtype failed"
  for attempt in $(seq 1 100); do
    [ "$(presses $key_b)" -gt "$b_before" ] && break
    sleep 0.1
  done
  [ "$(presses $key_b)" -gt "$b_before" ] || fail "run $run: the window did not get its key after the overlay"
  passed=$(($(presses $key_a) - a_before))
  echo "run $run: $name ($focused) unplugged, key $key_ms ms later: overlay ended on it: $ended," \
       "exit code $code, $passed key(s) in the window; keyboard back ${gap:-never} ms after the unplug"
  if [ "$ended" = no ] || [ "$passed" -ne 0 ] || [ "$code" -ne 0 ]; then
    failed_runs+=("$run")
  fi

  # Another output in place of the one unplugged.
  as_desktop_user swaymsg -q create_output || fail "run $run: no output added"
  for attempt in $(seq 1 50); do
    [ "$(outputs_now | wc -l)" -eq 3 ] && break
    sleep 0.1
  done
  [ "$(outputs_now | wc -l)" -eq 3 ] || fail "run $run: no third output again"
done
printf '%s\n' "${gaps[@]}" | sort -n | awk '
  { gap[NR] = $1 }
  END { if (NR) printf "keyboard back after the unplug: median %s ms, largest %s ms, %d runs\n",
                       (NR % 2 ? gap[(NR + 1) / 2] : (gap[NR / 2] + gap[NR / 2 + 1]) / 2), gap[NR], NR }'
[ ${#failed_runs[@]} -eq 0 ] || fail "runs ${failed_runs[*]} of $runs: the key passed the overlay or did not end it"
echo "PASS: $runs runs, a key $delay_ms ms after the unplug ended the overlay and reached no window"
