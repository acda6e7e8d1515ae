#!/usr/bin/env bash
# A key typed the instant after a monitor is unplugged ends the overlay and
# reaches no window. On a desktop whose outputs are windows of a private X
# server (sway's X11 back end), three of them, over a native window that logs
# its keys: the overlay runs until every output shows it, a virtual keyboard
# made beforehand waits, the output whose surface has the keyboard is
# unplugged, and the keyboard presses "a" DELAY_MS after it hears the output
# go. The overlay must end with code 0 within 5 s; then a key typed into the
# window must come to it, and no "a" before it. Each run unplugs another
# output and adds one in its place, RUNS runs in one session (each output of
# a size of its own, so that the protocol's trace tells them apart). A run
# that fails is told and the next one made; the test fails at the end if any
# did. A run whose key came later than 250 ms after the unplug (a loaded
# machine woke the keyboard late) proves nothing and is made again, up to
# RUNS times.
#
# The unplug is the moment the first of the overlay and the keyboard heard of
# it (protocol traces, WAYLAND_DEBUG=1). Prints, for each run, the
# milliseconds from it to the overlay's request for the keyboard (none when
# the compositor moved the keyboard to another of its surfaces itself) and
# those in which none of its surfaces left had the keyboard, and their
# medians and largest. With
# OVERLAY_KEEP_TRACES=FOLDER set, the traces and logs are copied there.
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

# X11-1 to X11-3 at the start, one more for each run: 640x480, then from
# 248x186 up by 24 pixels in width, none of them alike.
[ "$runs" -ge 1 ] && [ "$runs" -le 20 ] || fail "RUNS is 1 to 20"
size_of() { local width=$((200 + 24 * $1)); echo "${width}x$((width * 3 / 4))"; }
sway_backend=x11 sway_outputs=3 sway_output_config=""
for index in $(seq 2 $((runs * 2 + 3))); do
  sway_output_config+="output X11-$index resolution $(size_of "$index") position $((index * 1200)),0"$'\n'
done
start_sway 640x480 1 || exit 1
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

gaps=() asks=() failed_runs=() run=0 made=0
while [ "$run" -lt "$runs" ]; do
  made=$((made + 1)) run=$((run + 1))
  trace="$sway_work/out/trace-$made"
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

  # Its trace tells when it heard of the unplug.
  keyboard_trace="$sway_work/out/keyboard-trace-$made"
  as_desktop_user env WAYLAND_DEBUG=1 "$keyboard" "$delay_ms" >"$sway_work/out/keyboard-$made.out" \
    2>"$keyboard_trace" & keyboard_pid=$!
  for attempt in $(seq 1 100); do
    grep -qxs ready "$sway_work/out/keyboard-$made.out" && break
    kill -0 "$keyboard_pid" 2>/dev/null || { grep -v '^\[' "$keyboard_trace"; fail "no virtual keyboard"; }
    sleep 0.1
  done
  grep -qxs ready "$sway_work/out/keyboard-$made.out" || fail "the virtual keyboard was not ready in 10 s"
  a_before=$(presses $key_a) b_before=$(presses $key_b)

  unplug_output "$close_request" "$name" || fail "run $run: $name is still there after its window was closed"
  wait "$keyboard_pid" || { grep -v '^\[' "$keyboard_trace"; fail "run $run: no key sent"; }
  keyboard_pid=""
  # From the unplug as the first of the two heard of it: a loaded machine
  # may wake the keyboard late.
  key_ms=$(python3 "$here/keyboard_focus_in_trace.py" "$trace" --key "$keyboard_trace")
  [ -n "$key_ms" ] || fail "run $run: no key in the keyboard's trace"
  late=no
  if [ "$key_ms" -gt "$latest_key_ms" ]; then
    late=yes
    [ "$made" -lt $((runs * 2)) ] || fail "run $run: the key came $key_ms ms after the unplug: too late again"
  fi

  ended=yes
  # The key ends the overlay, or passed it.
  wait_for_end "$saver_pid" 5 || { ended=no; kill -TERM "$saver_pid"; wait_for_end "$saver_pid" 5; }
  wait "$waiter_pid"; code=$?; saver_pid=""
  gap=$(python3 "$here/keyboard_focus_in_trace.py" "$trace" --regained "$keyboard_trace")
  asked=$(python3 "$here/keyboard_focus_in_trace.py" "$trace" --asked "$keyboard_trace")
  # The window has the keyboard again: a key typed now comes to it, after
  # any that passed the overlay.
  as_desktop_user wtype -s 300 -k b || fail "run $run: wtype failed"
  for attempt in $(seq 1 100); do
    [ "$(presses $key_b)" -gt "$b_before" ] && break
    sleep 0.1
  done
  [ "$(presses $key_b)" -gt "$b_before" ] || fail "run $run: the window did not get its key after the overlay"
  passed=$(($(presses $key_a) - a_before))
  if [ "$late" = yes ]; then
    echo "run $run: the key came $key_ms ms after the unplug, later than $latest_key_ms ms: made again"
    run=$((run - 1))
  fi
  asked_text="no request needed" held_text="never had it back"
  [ -n "$asked" ] && asked_text="the overlay asked for the keyboard $asked ms after the unplug"
  [ -n "$gap" ] && held_text="without it for $gap ms"
  [ "$late" = no ] && echo "run $run: $name ($focused) unplugged, key $key_ms ms later: overlay ended on it: $ended," \
       "exit code $code, $passed key(s) in the window; $asked_text, $held_text"
  if [ "$late" = no ]; then
    [ -n "$gap" ] && gaps+=("$gap")
    [ -n "$asked" ] && asks+=("$asked")
    [ "$ended" = no ] || [ "$passed" -ne 0 ] || [ "$code" -ne 0 ] && failed_runs+=("$run")
  fi

  # Another output in place of the one unplugged.
  as_desktop_user swaymsg -q create_output || fail "run $run: no output added"
  for attempt in $(seq 1 50); do
    [ "$(outputs_now | wc -l)" -eq 3 ] && break
    sleep 0.1
  done
  [ "$(outputs_now | wc -l)" -eq 3 ] || fail "run $run: no third output again"
  # The desktop focuses the new output's empty workspace: the window has
  # the keyboard again, as it has at the start.
  focus_native_window || fail "run $run: the window cannot be focused"
done
# median_and_largest WHAT VALUE...
median_and_largest() {
  local what=$1
  shift
  [ $# -gt 0 ] || { echo "$what: none"; return; }
  printf '%s\n' "$@" | sort -n | awk -v what="$what" '
    { value[NR] = $1 }
    END { if (NR) printf "%s: median %s ms, largest %s ms, %d runs\n", what,
                         (NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2),
                         value[NR], NR }'
}
median_and_largest "asked for the keyboard after the unplug" "${asks[@]}"
median_and_largest "without the keyboard after the unplug" "${gaps[@]}"
[ ${#failed_runs[@]} -eq 0 ] || fail "runs ${failed_runs[*]} of $runs: the key passed the overlay or did not end it"
echo "PASS: $runs runs, a key $delay_ms ms after the unplug ended the overlay and reached no window"
