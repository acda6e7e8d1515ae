#!/usr/bin/env bash
# The Plasma wallpaper on a real Plasma desktop (tests/e2e/plasma_desktop.sh:
# Plasma 5.27 on the machine, Plasma 6 in a release root): installed from the
# build's zip with kpackagetool, chosen for every screen's desktop through
# plasmashell's scripting console with each effect in turn, the effect
# written into the wallpaper's settings as its settings page writes it. Each
# output's screenshot must agree with the model of that effect at the
# output's own pixels (screenshot_check, the effect time fitted within the
# seconds since the wallpaper was chosen, so its clock started at 0 then).
# Plasma 5.27 at a fractional scale draws at the next whole one, which KWin
# scales down: its outputs are then held against the model at that size,
# scaled (screenshot_check --scaled-from).
#
# usage: plasma_wallpaper_under_plasmashell.sh CHECK WALLPAPER_FOLDER COUNT WxH SCALE [EFFECT...]
#   CHECK             the screenshot_check program
#   WALLPAPER_FOLDER  the build's folder holding the wallpapers' zips
#   COUNT WxH SCALE   the outputs: how many, each one's logical size, scale
#   EFFECT...         the effects tried, every one unless given
# Exit code 0 when every screenshot agrees, 1 when one does not or the
# desktop does not come up, 77 (skipped) without plasmashell.
set -u
[ -n "${PLASMA_DESKTOP_BUS:-}" ] ||
  exec env PLASMA_DESKTOP_BUS=1 dbus-run-session -- bash "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/plasma_desktop.sh"
check=$1 wallpapers=$2 count=$3 size=$4 scale=$5
shift 5
effects=("$@")
[ "${#effects[@]}" -gt 0 ] || effects=(ripple ripple2 swirl swirl2 arcs)
fail() { echo "FAIL: $*"; exit 1; }
trap stop_plasma_desktop EXIT

command -v plasmashell >/dev/null || { echo "plasmashell is not installed: skipped"; exit 77; }
start_plasma_desktop "$count" "$size" "$scale" || fail "no Plasma desktop"
echo "Plasma $plasma_version: $count output(s) of $size at scale $scale, ${output_width}x$output_height pixels each"
install_wallpaper "$wallpapers" || fail "kpackagetool did not install the wallpaper"
id=$(sed -n 's/.*"Id": "\(.*\)".*/\1/p' "$wallpapers/plasma$plasma_major/"*/metadata.json)
# Plasma 5.27 draws through Qt 5, whose Wayland windows know whole scales
# only: at a fractional scale plasmashell draws at the next whole one and
# KWin scales its picture down onto the output, so the check holds the
# output against the model drawn at that size and scaled as KWin scales it.
scaled=()
whole_scale=$(awk -v s="$scale" 'BEGIN { w = int(s); if (w < s) w++; print w }')
if [ "$plasma_major" = 5 ] && [ "$whole_scale" != "$scale" ]; then
  scaled=(--scaled-from "$((${size%x*} * whole_scale))x$((${size#*x} * whole_scale))")
  echo "Qt 5 draws at scale $whole_scale: checked as ${scaled[1]} scaled down by KWin"
fi

# Chooses the wallpaper with the effect $1 on every desktop: another
# wallpaper first, so that ours starts anew and reads its settings then.
choose() {
  plasma_script "desktops().forEach(function (d) {
    d.wallpaperPlugin = 'org.kde.color';
    d.currentConfigGroup = ['Wallpaper', '$id', 'General'];
    d.writeConfig('Effect', '$1');
    d.wallpaperPlugin = '$id';
  })" >/dev/null
}

# Waits until output $1 shows something else than the picture $2, and then
# for Plasma's cross-fade from the wallpaper before to end (under a second):
# a check of a picture that cannot agree searches through every effect
# time, which takes long with a scaled picture.
wait_for_change() {
  local began
  began=$(date +%s.%N)
  while shoot_output "$1" "$plasma_work/now.png" && cmp -s "$2" "$plasma_work/now.png"; do
    running_less_than "$began" 60 || return 0
    sleep 0.3
  done
  sleep 2
}

# Every output shows the effect within 150 s of its choice.
for effect in "${effects[@]}"; do
  for output in $(seq 0 $((count - 1))); do
    shoot_output "$output" "$plasma_work/before-$output.png"
  done
  choose "$effect"
  chosen=$(date +%s.%N)
  for output in $(seq 0 $((count - 1))); do
    shot="$plasma_work/$effect-$output.png"
    wait_for_change "$output" "$plasma_work/before-$output.png"
    until shoot_output "$output" "$shot" &&
          "$check" "$effect" "$shot" "$(running_seconds "$chosen")" "${scaled[@]}" \
            >"$plasma_work/check.out"; do
      running_less_than "$chosen" 150 || {
        cat "$plasma_work/check.out"
        tail -20 "$plasma_work/plasmashell.log"
        [ -n "${PLASMA_KEEP_SHOTS:-}" ] && cp "$shot" "$PLASMA_KEEP_SHOTS/"
        fail "output $output does not show $effect"; }
      sleep 0.5
    done
    echo "output $output: $(head -1 "$plasma_work/check.out")"
  done
done
echo "PASS"
