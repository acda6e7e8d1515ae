#!/usr/bin/env bash
# The GNOME Shell's resident memory while the extension is turned on and off
# again and again, and while its effect is changed again and again, in a
# fresh headless Shell with two monitors (1280x720 and 800x600) each time:
#   cycles:  enable, wait for two frames drawn with the wallpaper, disable,
#            CYCLES times;
#   changes: the wallpaper drawing on both monitors at its cap of 30, the
#            effect changed to the next of the five, two frames drawn,
#            CHANGES times.
# Prints the memory at the end of the 10th round and of the last, and the
# growth between them, which the extension keeps at most 10 MB. The same
# script runs with the machine's GNOME Shell and inside a release root's.
# Not a test: nothing passes or fails.
#
# usage: shell_extension_memory.sh [--cycles N] [--changes N] FORMS HELPER_FORMS
# FORMS the build's folder of the extension's forms, HELPER_FORMS that of
# the test helper extension.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/gnome_shell_session.sh"

cycles=200 changes=100
while [ $# -gt 2 ]; do
  case "$1" in
    --cycles) cycles=$2; shift 2 ;;
    --changes) changes=$2; shift 2 ;;
    *) echo "shell_extension_memory.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -eq 2 ] || { echo "usage: shell_extension_memory.sh [options] FORMS HELPER_FORMS" >&2; exit 2; }
zip=$(ls "$1/$(shell_form)"/*.shell-extension.zip)
helpers=$2
uuid=$(basename "$zip" .shell-extension.zip)
programs=(ripple ripple2 swirl swirl2 arcs)

trap stop_shell EXIT
trap 'exit 130' INT TERM

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$shell_pid/status"; }
setting() { shell_eval "global.plasmaTest.settings().$1" >/dev/null; }
# Waits (up to 10 s) until the stage has painted two more frames.
two_frames() {
  local frames wait
  frames=$(shell_eval 'global.plasmaTest.paintedFrames()')
  for wait in $(seq 1 100); do
    [ "$(shell_eval 'global.plasmaTest.paintedFrames()')" -ge $((frames + 2)) ] && return 0
    sleep 0.1
  done
  return 1
}
report() {
  awk -v what="$1" -v tenth="$2" -v last="$3" -v rounds="$4" 'BEGIN {
    printf "%-40s after the 10th %7.1f MB, after the %dth %7.1f MB: %+6.1f MB\n",
           what, tenth / 1024, rounds, last / 1024, (last - tenth) / 1024 }'
}

echo "GNOME Shell $(gnome-shell --version | sed 's/^GNOME Shell //'), $(nproc) cores," \
  "load $(cut -d ' ' -f 1-3 /proc/loadavg)"
start_shell "$zip" "$helpers" 1280x720 800x600 || exit 1
setting "set_boolean('saver', false)"
setting "set_uint('frame-cap', 30)"
shell_eval 'global.plasmaTest.paintedFrames()' >/dev/null
for cycle in $(seq 1 "$cycles"); do
  shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
  two_frames || echo "cycle $cycle: no frames drawn"
  shell_eval "Main.extensionManager.disableExtension('$uuid')" >/dev/null
  [ "$cycle" -eq 10 ] && tenth=$(resident_kib)
done
report "$cycles enable-draw-disable cycles:" "$tenth" "$(resident_kib)" "$cycles"
stop_shell

start_shell "$zip" "$helpers" 1280x720 800x600 || exit 1
setting "set_boolean('saver', false)"
setting "set_uint('frame-cap', 30)"
shell_eval 'global.plasmaTest.paintedFrames()' >/dev/null
shell_eval "Main.extensionManager.enableExtension('$uuid')" >/dev/null
for change in $(seq 1 "$changes"); do
  setting "set_string('effect', '${programs[$((change % 5))]}')"
  two_frames || echo "change $change: no frames drawn"
  [ "$change" -eq 10 ] && tenth=$(resident_kib)
done
report "$changes effect changes at the cap:" "$tenth" "$(resident_kib)" "$changes"
