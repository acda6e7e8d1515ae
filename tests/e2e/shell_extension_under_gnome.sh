#!/usr/bin/env bash
# The GNOME Shell extension in a real GNOME Shell without a screen, one
# Shell for a monitor layout and every check of that layout inside it. The
# same script runs with the machine's GNOME Shell and inside a release
# root's newer one: it installs the form of the extension the Shell it
# finds loads.
#
#   shell_extension_under_gnome.sh LAYOUT INSTALL FORMS HELPER_FORMS TEST_WINDOW CHECK
#
# LAYOUT one: one 1024x768 monitor; two: a 1280x720 one and an 800x600 one
# beside it. INSTALL zip: the extension's zip installed as a user would;
# system: its folder and schema put under a scratch prefix's share/ as the
# package puts them, the schemas compiled there as the package's trigger
# does, and the Shell given that share/ as a system data folder. FORMS the
# build's folder of the extension's forms (gnome43/, gnome45/), HELPER_FORMS
# that of the test helper extension, TEST_WINDOW the GTK window script,
# CHECK screenshot_check.
#
# Both layouts: the wallpaper on each monitor at its own size for each of
# the five effects, switched in the settings while it runs (which also
# compiles each translated text in the Shell); on battery the normal
# background; the overview's largest workspace preview shows the effect
# drawn smaller; the wallpaper setting off and the extension off give the
# normal background back; ten enable and disable cycles, and one with the
# overview open, leave the stage's actors as they were and the log clean. Two monitors also:
# each monitor's picture covers exactly its monitor (every column, the
# edges included); a fullscreen
# window stops the wallpaper on its monitor only; a monitor that goes,
# comes back elsewhere and returns is followed; the saver after 5 s idle
# covers both monitors above a window and the top bar with the cursor
# hidden, a 3-pixel jitter leaves it, a monitor going and coming back while
# it shows is followed, a 20-pixel movement ends it, a key
# ends it without reaching the window, and a lock shows in its place. One
# monitor also: the preferences window, each control against its setting,
# and opened through gnome-extensions prefs.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/gnome_shell_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/running_time.sh"
layout=$1 install=$2 forms=$3 helper=$4 test_window=$5 check=$6
form=$(shell_form)
form_dir=$(ls -d "$forms/$form"/*/ | head -n 1)
uuid=$(basename "$form_dir")
echo "GNOME Shell $(gnome-shell --version | sed 's/^GNOME Shell //'): the $form form of $uuid"
case $install in
  system)
    prefix=$(mktemp -d)
    trap 'rm -rf "$prefix"' EXIT
    mkdir -p "$prefix/usr/share/gnome-shell/extensions/$uuid" "$prefix/usr/share/glib-2.0/schemas" &&
      cp "$form_dir"/*.js "$form_dir/metadata.json" "$prefix/usr/share/gnome-shell/extensions/$uuid/" &&
      cp "$form_dir"/schemas/*.xml "$prefix/usr/share/glib-2.0/schemas/" &&
      glib-compile-schemas "$prefix/usr/share/glib-2.0/schemas" &&
      chmod -R a+rX "$prefix" || { echo "FAIL: the install"; exit 1; }
    extension=$prefix/usr/share ;;
  zip) extension=$forms/$form/$uuid.shell-extension.zip ;;
  *) echo "usage: shell_extension_under_gnome.sh one|two zip|system FORMS HELPER_FORMS TEST_WINDOW CHECK" >&2
     exit 2 ;;
esac
programs=(ripple ripple2 swirl swirl2 arcs)
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
expect() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

trap 'stop_shell; rm -rf "${prefix:-}"' EXIT
sizes=(1024x768)
[ "$layout" = two ] && sizes=(1280x720 800x600)
start_shell "$extension" "$helper" "${sizes[@]}" || exit 1
read_geometry() {
  IFS=';' read -ra geometry <<<"$(shell_eval 'global.plasmaTest.monitors()' | tr -d '"')"
}
read_geometry
if [ "${#geometry[@]}" -ne "${#sizes[@]}" ]; then
  echo "FAIL: the Shell has monitors ${geometry[*]}"; exit 1
fi
echo "monitors: ${geometry[*]}"

setting() { shell_eval "global.plasmaTest.settings().$1" >/dev/null; }
evaluates_to() { [ "$(shell_eval "$1" 2>&1)" = "$2" ]; }
# Waits up to SECONDS for a step to evaluate to the given result.
becomes() {
  local began
  began=$(date +%s.%N)
  while running_less_than "$began" "$3"; do
    evaluates_to "$1" "$2" && return 0
    sleep 0.3
  done
  return 1
}
shot_of() {
  local x y w h
  read -r x y w h <<<"${geometry[$1]}"
  shell_shot "$x" "$y" "$w" "$h" "$2" && [ "$(identify -format %wx%h "$2")" = "${w}x$h" ]
}

# monitor_shows INDEX STARTED PROGRAM [CHECK_OPTION]: screenshots of the
# monitor for up to 30 s (and at least three) until one agrees with
# PROGRAM's model after running since STARTED (with --every-column, covers
# the monitor exactly).
monitor_shows() {
  local shot=$shell_work/out/monitor$1.png began shots=0
  began=$(date +%s.%N)
  while running_less_than "$began" 30 || [ "$shots" -lt 3 ]; do
    shots=$((shots + 1))
    if shot_of "$1" "$shot" &&
       "$check" "$3" "$shot" "$(running_seconds "$2")" "${@:4}" >"$shell_work/out/check.out"; then
      return 0
    fi
    sleep 0.3
  done
  cat "$shell_work/out/check.out"
  return 1
}
# preview_shows STARTED PROGRAM: the largest workspace preview of the
# overview on the first monitor shows PROGRAM's picture of that monitor drawn
# smaller, each pixel the picture's own pixel under its centre; screenshots
# of the monitor (the picture is placed for a monitor's framebuffer) cut to
# the preview, for up to 30 s.
preview_shows() {
  local shot=$shell_work/out/preview.png x y w h from_x from_y scale size began shots=0
  began=$(date +%s.%N)
  while running_less_than "$began" 30 || [ "$shots" -lt 3 ]; do
    shots=$((shots + 1))
    read -r x y w h from_x from_y scale size <<<"$(shell_eval 'global.plasmaTest.workspacePreview()' |
      tr -d '"')"
    if [ "$x" != none ] && shot_of 0 "$shell_work/out/overview.png" &&
       convert "$shell_work/out/overview.png" -crop "${w}x$h+$x+$y" +repage "$shot" &&
       "$check" "$2" "$shot" "$(running_seconds "$1")" --part-of "$size" "$from_x,$from_y,$scale" \
         >"$shell_work/out/check.out"; then
      return 0
    fi
    sleep 0.3
  done
  cat "$shell_work/out/check.out"
  return 1
}
overview_open() {
  shell_eval "Main.overview.$1()" >/dev/null &&
    becomes 'Main.overview.visible && !Main.overview.animationInProgress' "$2" 30
}
every_monitor_shows() {
  local index
  for index in "${!geometry[@]}"; do
    monitor_shows "$index" "$1" "$2" || { echo "monitor $index"; return 1; }
  done
}
# The normal background: each monitor as it was before the extension, for
# up to 10 s.
normal_background() {
  local index began same
  # The layout manager shows the top bar again when a fullscreen window goes.
  shell_eval 'Main.layoutManager.panelBox.hide()' >/dev/null
  began=$(date +%s.%N)
  while running_less_than "$began" 10; do
    same=1
    for index in "${!geometry[@]}"; do
      shot_of "$index" "$shell_work/out/now$index.png" &&
        [ "$(compare -metric AE "$shell_work/out/now$index.png" "$shell_work/out/normal$index.png" \
               null: 2>&1)" = 0 ] || same=0
    done
    [ $same -eq 1 ] && return 0
    sleep 0.3
  done
  return 1
}
# The Shell's log from line MARK on, without what it says of the services
# this private session lacks: what the extension or its texts would cause.
log_trouble_since() {
  shell_log | tail -n +"$1" | grep -E 'JS ERROR|JS WARNING|Gjs-CRITICAL|Gjs-WARNING|GLSL|plasma|Clutter-CRITICAL|Cogl'
}

# The top bar is out of the wallpaper's pictures (the layout manager shows
# it again when the monitors change); it is back for the saver.
shell_eval 'Main.layoutManager.panelBox.hide()' >/dev/null
for index in "${!geometry[@]}"; do
  shot_of "$index" "$shell_work/out/normal$index.png" || { echo "FAIL: no screenshot"; exit 1; }
done
log_mark=$(($(shell_log | wc -l) + 1))

setting "set_boolean('saver', false)"
setting "set_string('effect', '${programs[0]}')"
started=$(date +%s.%N)
shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
for program in "${programs[@]}"; do
  if [ "$program" != "${programs[0]}" ]; then
    started=$(date +%s.%N)
    setting "set_string('effect', '$program')"
  fi
  expect "wallpaper $program on every monitor" every_monitor_shows "$started" "$program"
  # Early in the effect's time, where the model and the drivers agree most
  # closely: each picture covers its monitor and nothing of another's.
  if [ "$layout" = two ] && [ "$program" = "${programs[0]}" ]; then
    for index in "${!geometry[@]}"; do
      expect "monitor $index's picture covers exactly its monitor, every column" \
        monitor_shows "$index" "$started" "$program" --every-column
      cat "$shell_work/out/check.out"
    done
  fi
done
expect "no trouble in the log from the five texts" test -z "$(log_trouble_since "$log_mark")"

expect "the overview opens" overview_open show true
expect "the overview's workspace preview shows ${programs[-1]} drawn smaller" \
  preview_shows "$started" "${programs[-1]}"
expect "the overview closes" overview_open hide false

set_on_battery true
expect "on battery: the normal background" normal_background
set_on_battery false
expect "off battery: the wallpaper again" every_monitor_shows "$started" "${programs[-1]}"

if [ "$layout" = two ]; then
  start_window fullscreen gjs "$test_window" "$shell_work/out/fullscreen.keys" --fullscreen
  expect "a fullscreen window stops the wallpaper on its monitor only" \
    becomes "global.plasmaTest.wallpaperShown()" '"false true"' 30
  stop_window fullscreen
  expect "the fullscreen window gone: every monitor draws" \
    becomes "global.plasmaTest.wallpaperShown()" '"true true"' 30
fi

setting "set_boolean('wallpaper', false)"
expect "wallpaper setting off: the normal background" normal_background
started=$(date +%s.%N)
setting "set_boolean('wallpaper', true)"
expect "wallpaper setting on again" every_monitor_shows "$started" "${programs[-1]}"

if [ "$layout" = two ]; then
  # Monitors that go, come back elsewhere, and return to their places.
  first="(0, 0, 1.0, 0, true, [('Meta-0', '1280x720@60.000', @a{sv} {})])"
  second_at() { echo "($1, $2, 1.0, 0, false, [('Meta-1', '800x600@60.000', @a{sv} {})])"; }
  follows() {
    apply_monitors "$1" &&
      becomes "global.plasmaTest.monitors()" "\"$2\"" 20 && read_geometry &&
      becomes "global.plasmaTest.wallpaperShown()" "\"$3\"" 20 &&
      shell_eval 'Main.layoutManager.panelBox.hide()' >/dev/null &&
      every_monitor_shows "$started" "${programs[-1]}"
  }
  expect "a monitor gone: the wallpaper on the one left" \
    follows "[$first]" "0 0 1280 720" "true"
  expect "a monitor come back below the first: the wallpaper on both" \
    follows "[$first, $(second_at 0 720)]" "0 0 1280 720;0 720 800 600" "true true"
  expect "the monitors back in their places" \
    follows "[$first, $(second_at 1280 0)]" "0 0 1280 720;1280 0 800 600" "true true"
fi

shell_eval "Main.extensionManager.disableExtension('$uuid')" >/dev/null
expect "extension off: the normal background" normal_background
actors_before=$(shell_eval 'global.plasmaTest.stageActors()')
for cycle in $(seq 1 10); do
  shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
  shell_eval "Main.extensionManager.disableExtension('$uuid')" >/dev/null
done
expect "ten enable and disable cycles: the stage's actors as before" \
  test "$(shell_eval 'global.plasmaTest.stageActors()')" = "$actors_before"
# Turned on and off with the overview open: its previews as they were.
overview_open show true
actors_before=$(shell_eval 'global.plasmaTest.stageActors()')
shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
expect "turned on in the overview: pictures in its previews" \
  test "$(shell_eval 'global.plasmaTest.stageActors()')" != "$actors_before"
shell_eval "Main.extensionManager.disableExtension('$uuid')" >/dev/null
expect "turned off in the overview: its actors as before" \
  test "$(shell_eval 'global.plasmaTest.stageActors()')" = "$actors_before"
overview_open hide false
trouble=$(log_trouble_since "$log_mark")
expect "ten enable and disable cycles: nothing in the log" test -z "$trouble"
[ -n "$trouble" ] && echo "$trouble" | head -20

if [ "$layout" = two ]; then
  # The saver over a window that records the keys it gets.
  shell_eval 'Main.layoutManager.panelBox.show()' >/dev/null
  setting "set_boolean('wallpaper', false)"
  setting "set_boolean('saver', false)"
  setting "set_uint('idle-seconds', 5)"
  setting "set_string('effect', 'swirl')"
  shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
  keys=$shell_work/out/window.keys
  start_window keys gjs "$test_window" "$keys"
  becomes "global.display.focus_window?.title ?? ''" '"plasma test window"' 30 &&
    shell_eval 'global.plasmaTest.tapKey(0x62)' >/dev/null
  sleep 1
  expect "without the saver a key reaches the window" grep -qx b "$keys"

  # The saver's clock starts when it shows, after STARTED.
  saver_comes() {
    started=$(date +%s.%N)
    [ -n "${1:-}" ] && setting "$1"
    becomes "global.plasmaTest.saverShown()" true 30
  }
  expect "the saver after 5 s idle" saver_comes "set_boolean('saver', true)"
  expect "the saver covers every monitor, the window and the top bar" \
    every_monitor_shows "$started" swirl
  expect "the cursor is hidden" evaluates_to \
    'global.plasmaTest.pointerVisible()' false
  shell_eval 'global.plasmaTest.movePointer(3, 0); global.plasmaTest.movePointer(-3, 0)' >/dev/null
  sleep 1
  expect "a 3-pixel jitter leaves the saver" evaluates_to "global.plasmaTest.saverShown()" true

  # Monitors that change while the saver shows are covered again at their
  # size, by the clock that has run since the saver started: the pictures
  # agree with none of the times a clock started again at the change reaches.
  saver_follows() {
    local changed
    changed=$(date +%s.%N)
    apply_monitors "$1" &&
      becomes "global.plasmaTest.monitors()" "\"$2\"" 20 && read_geometry &&
      every_monitor_shows "$started" swirl &&
      evaluates_to "global.plasmaTest.saverShown()" true &&
      ! "$check" swirl "$shell_work/out/monitor0.png" "$(running_seconds "$changed")" >/dev/null
  }
  expect "the saver follows a monitor gone" saver_follows "[$first]" "0 0 1280 720"
  expect "the saver follows a monitor come back" \
    saver_follows "[$first, $(second_at 1280 0)]" "0 0 1280 720;1280 0 800 600"
  shell_eval 'global.plasmaTest.movePointer(20, 0)' >/dev/null
  expect "a 20-pixel movement ends the saver" becomes "global.plasmaTest.saverShown()" false 5
  expect "the cursor shows again" becomes \
    'global.plasmaTest.pointerVisible()' true 5

  expect "the saver again after 5 s idle" saver_comes
  shell_eval 'global.plasmaTest.tapKey(0x61)' >/dev/null
  expect "a key ends the saver" becomes "global.plasmaTest.saverShown()" false 5
  sleep 1
  expect "the key reaches no window" test "$(cat "$keys")" = b

  expect "the saver a third time" saver_comes
  shell_eval 'Main.screenShield.lock(false)' >/dev/null
  expect "a lock shows the lock screen" becomes 'Main.screenShield.locked' true 20
  expect "the lock screen is in the saver's place" evaluates_to \
    "global.plasmaTest.saverShown() || !Main.layoutManager.screenShieldGroup.visible" false
  if shot_of 0 "$shell_work/out/locked.png" &&
     ! "$check" swirl "$shell_work/out/locked.png" "$(running_seconds "$started")" >/dev/null; then
    pass "no effect over the lock"
  else
    fail "the effect shows over the lock"
  fi
  stop_window keys
fi

if [ "$layout" = one ]; then
  # The preferences: the extension's prefs.js and schema as installed, in a
  # window of this Shell, driven control by control (settings in memory, so
  # that nothing reaches the Shell's); then opened as a user opens them.
  here=$(dirname "${BASH_SOURCE[0]}")
  extension_dir=$(shell_eval "Main.extensionManager.lookup('$uuid').path" | tr -d '"')
  # The Shell's own libraries, which its preferences base class imports, as
  # the Extensions application finds them.
  as_shell_user env WAYLAND_DISPLAY=wayland-0 GSETTINGS_BACKEND=memory \
    GI_TYPELIB_PATH=/usr/lib/gnome-shell/girepository-1.0:/usr/lib/gnome-shell \
    LD_LIBRARY_PATH=/usr/lib/gnome-shell \
    gjs "$here/shell_prefs_check.js" "$extension_dir" "$here/prefs_harness" \
    >"$shell_work/out/prefs.out" 2>&1
  prefs_status=$?
  cat "$shell_work/out/prefs.out"
  expect "the preferences: every control sets its key and follows it" test "$prefs_status" -eq 0
  expect "the preferences: no warning or error" \
    test -z "$(grep -E 'CRITICAL|WARNING|JS ERROR' "$shell_work/out/prefs.out")"
  log_mark=$(($(shell_log | wc -l) + 1))
  title=$(shell_eval "Main.extensionManager.lookup('$uuid').metadata.name")
  # The Extensions application, which the bus starts, finds the Shell's
  # display and settings through the bus's activation environment.
  as_shell_user dbus-update-activation-environment WAYLAND_DISPLAY=wayland-0 \
    XDG_RUNTIME_DIR="$shell_work/run" GSETTINGS_BACKEND=keyfile
  as_shell_user gnome-extensions prefs "$uuid"
  expect "gnome-extensions prefs opens the preferences window" becomes \
    "global.get_window_actors().some(actor => actor.meta_window.get_title() === $title)" true 60
  expect "the preferences window opened: nothing in the Shell's log" \
    test -z "$(log_trouble_since "$log_mark")"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
