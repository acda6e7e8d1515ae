#!/usr/bin/env bash
# What the live wallpaper of the GNOME Shell extension costs the Shell: its
# processor time (user and system, all its threads, llvmpipe's included)
# as a share of one core, over the same seconds with the normal background
# (extension off), with the wallpaper at its default cap of 30 frames a
# second and at 60, on one monitor (1024x768) and on two (and 800x600);
# then the Shell's resident memory before and after many enable and disable
# cycles of the extension, each drawing a few frames before it is turned
# off (the pictures' offscreen textures are made at the first frame), and
# after a collection of the script's garbage on top. Each layout runs in a fresh headless Shell, the
# three states one after another in it, so that other load on the machine
# falls on all of them alike. Not a test: nothing passes or fails.
#
# usage: shell_wallpaper_cost.sh [--seconds S] [--warm-up S] [--effect NAME]
#                                [--cycles N] EXTENSION_ZIP
# Prints one line a layout and state: the share of a core and the frames a
# second the stage painted, and one line a layout for the memory.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/gnome_shell_session.sh"

seconds=20 warm_up=3 effect=ripple cycles=50
while [ $# -gt 1 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --effect) effect=$2; shift 2 ;;
    --cycles) cycles=$2; shift 2 ;;
    *) echo "shell_wallpaper_cost.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
zip=$1
uuid=$(basename "$zip" .shell-extension.zip)
ticks_per_second=$(getconf CLK_TCK)

trap stop_shell EXIT
trap 'exit 130' INT TERM

# The Shell's processor ticks so far (user and system).
shell_ticks() { awk '{ print $14 + $15 }' "/proc/$shell_pid/stat"; }
resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$shell_pid/status"; }
setting() { shell_eval "global.plasmaTest.settings().$1" >/dev/null; }

# measure LABEL: the share of a core over the measured seconds, and the
# stage's frames a second (all monitors' views paint in one stage frame).
measure() {
  local before after frames_before frames_after
  sleep "$warm_up"
  frames_before=$(shell_eval 'global.plasmaTest.paintedFrames()')
  before=$(shell_ticks)
  sleep "$seconds"
  after=$(shell_ticks)
  frames_after=$(shell_eval 'global.plasmaTest.paintedFrames()')
  awk -v label="$1" -v ticks=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
      -v frames=$((frames_after - frames_before)) \
    'BEGIN { printf "%-44s %5.1f %% of a core, %5.1f frames/s\n", label, 100 * ticks / hz / s,
             frames / s }'
}

for layout in one two; do
  sizes=(1024x768)
  [ "$layout" = two ] && sizes+=(800x600)
  start_shell "$zip" "$here/../tests/e2e/shell_test_helper" "${sizes[@]}" || exit 1
  setting "set_boolean('saver', false)"
  setting "set_string('effect', '$effect')"
  setting "set_uint('frame-cap', 30)"
  shell_eval 'global.plasmaTest.paintedFrames()' >/dev/null
  measure "$layout monitor(s), normal background"
  shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
  measure "$layout monitor(s), $effect wallpaper at 30 fps"
  setting "set_uint('frame-cap', 60)"
  measure "$layout monitor(s), $effect wallpaper at 60 fps"
  shell_eval "Main.extensionManager.disableExtension('$uuid')" >/dev/null
  sleep "$warm_up"
  before=$(resident_kib)
  for cycle in $(seq 1 "$cycles"); do
    shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
    frames=$(shell_eval 'global.plasmaTest.paintedFrames()')
    for wait in $(seq 1 50); do
      [ "$(shell_eval 'global.plasmaTest.paintedFrames()')" -ge $((frames + 2)) ] && break
      sleep 0.1
    done
    shell_eval "Main.extensionManager.disableExtension('$uuid')" >/dev/null
  done
  sleep "$warm_up"
  after=$(resident_kib)
  shell_eval 'imports.system.gc(); imports.system.gc()' >/dev/null
  sleep "$warm_up"
  echo "$layout monitor(s), resident memory before and after $cycles enable-draw-disable cycles:" \
    "$before KiB, $after KiB; after a collection $(resident_kib) KiB"
  stop_shell
done
