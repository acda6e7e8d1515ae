#!/usr/bin/env bash
# What the Plasma wallpaper costs plasmashell: its processor time (user and
# system, all its threads, llvmpipe's included) as a share of one core, and
# the frames a second its windows rendered (Qt's scene-graph render loop logs
# each one), over the same seconds with Plasma's own image wallpaper, with
# ours at its default cap of 30 frames a second and at 60, on one output of
# 1024x768, all in one Plasma desktop (tests/e2e/plasma_desktop.sh: Plasma
# 5.27 here, Plasma 6 in a release root) so that other load on the machine
# falls on each alike. Not a test: nothing passes or fails.
#
# usage: plasma_wallpaper_cost.sh [--seconds S] [--warm-up S] [--effect NAME] WALLPAPER_FOLDER
#   WALLPAPER_FOLDER  the build's folder holding the wallpapers' zips
set -u
[ -n "${PLASMA_DESKTOP_BUS:-}" ] ||
  exec env PLASMA_DESKTOP_BUS=1 dbus-run-session -- bash "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/plasma_desktop.sh"

seconds=20 warm_up=5 effect=ripple
while [ $# -gt 1 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --effect) effect=$2; shift 2 ;;
    *) echo "plasma_wallpaper_cost.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
wallpapers=$1
ticks_per_second=$(getconf CLK_TCK)
trap stop_plasma_desktop EXIT
trap 'exit 130' INT TERM

# Every frame plasmashell's windows render, in its log: Qt 5's render loop
# times each frame ("Frame rendered ..."); Qt 6's threaded one says when its
# render thread is done with one.
if [ "$(dpkg-query -W -f '${Version}' plasma-workspace | sed 's/^[0-9]*://; s/\..*//')" = 5 ]; then
  export QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true" frame_line="Frame rendered"
else
  export QT_LOGGING_RULES="qt.scenegraph.renderloop.debug=true" frame_line="(RT) - rendering done"
fi
start_plasma_desktop 1 1024x768 1 || exit 1
install_wallpaper "$wallpapers" || exit 1
id=$(sed -n 's/.*"Id": "\(.*\)".*/\1/p' "$wallpapers/plasma$plasma_major/"*/metadata.json)

ticks() { awk '{ print $14 + $15 }' "/proc/$plasmashell_pid/stat"; }
frames() { grep -cF "$frame_line" "$plasma_work/plasmashell.log"; }

# measure LABEL
measure() {
  local before after frames_before frames_after
  sleep "$warm_up"
  frames_before=$(frames)
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  frames_after=$(frames)
  awk -v label="$1" -v ticks=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
      -v frames=$((frames_after - frames_before)) \
    'BEGIN { printf "%-40s %5.1f %% of a core, %5.1f frames/s\n", label, 100 * ticks / hz / s,
             frames / s }'
}

echo "Plasma $plasma_version, one output of 1024x768, $seconds s each"
plasma_script "desktops().forEach(function (d) { d.wallpaperPlugin = 'org.kde.image'; })" >/dev/null
measure "Plasma's image wallpaper"
for cap in 30 60; do
  plasma_script "desktops().forEach(function (d) {
    d.wallpaperPlugin = 'org.kde.image';
    d.currentConfigGroup = ['Wallpaper', '$id', 'General'];
    d.writeConfig('Effect', '$effect');
    d.writeConfig('FrameCap', $cap);
    d.wallpaperPlugin = '$id';
  })" >/dev/null
  measure "$effect, cap $cap"
done
