#!/usr/bin/env bash
# The README's wallpaper set-up for sway, on a private headless sway that
# reads Debian's own configuration as installed (/etc/sway/config, whose
# `output * bg` line starts sway's wallpaper program with a picture of
# sway-backgrounds; from Debian 13 on, that line is in the file
# /etc/sway/config.d/40-sway-background.conf of sway-backgrounds, which
# /etc/sway/config includes). First the line alone that the README used to
# give, `exec plasma-arcs --background` added to Debian's configuration: the
# wallpaper runs, yet the output never shows it, which is the fault the set-up
# must avoid. Then the README's own lines, taken from README.md as written
# and run as the desktop's user: the output shows the effect.
#
# usage: wallpaper_readme_under_sway.sh README SCREENSHOT_CHECK PLASMA_ARCS
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway_session.sh"
readme=$1 check=$2 hack=$3
trap stop_sway EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -r /etc/sway/config ] || fail "no /etc/sway/config"
background=$(cat /etc/sway/config /etc/sway/config.d/* 2>/dev/null |
  awk '/^output \* bg \/usr\/share\/backgrounds\/sway\// { print $4; exit }')
[ -n "$background" ] || fail "Debian's sway configuration has no background line"
[ -r "$background" ] || fail "the background picture is missing (sway-backgrounds)"

# The README's block that makes ~/.config/sway/config.
set_up=$(awk '/^    mkdir -p ~\/.config\/sway$/ { on = 1 } on && /^$/ { exit } on { print substr($0, 5) }' "$readme")
[ -n "$set_up" ] || fail "no wallpaper set-up for sway in the README"
echo "the README's lines:"; echo "$set_up"

# The user's configuration, made by the lines in $lines before sway starts;
# the wallpaper in it is the build's program.
make_configuration() {
  local config="$sway_work/home/.config/sway/config"
  copy=$(readable_copy "$hack")
  as_desktop_user sh -c "$lines" || { echo "the configuration's lines failed"; return 1; }
  sed -i "s|plasma-arcs --background|$copy --background|" "$config"
  grep -q "$copy --background" "$config" || { echo "no wallpaper in the configuration"; return 1; }
}
sway_prepare=make_configuration
# Read after the test desktop's own output line, as sway reads a user's.
sway_output_config="include ~/.config/sway/config"

# start_desktop LINES: a desktop whose user configuration the lines make.
start_desktop() {
  lines=$1
  started=$(date +%s.%N)
  start_sway 1024x768 1 || fail "sway did not start with the configuration"
  # Debian's bar lies above the wallpaper and is no part of it.
  as_desktop_user swaymsg -q "bar mode invisible" || fail "the bar stays"
}

wallpaper_runs() { pgrep -f -x "$copy --background" >/dev/null; }
# Started by this desktop's sway (other tests' desktops may run one), which
# it leaves to the system as its parent: known by the desktop's runtime
# folder in its environment.
background_program_runs() {
  local pid
  for pid in $(pgrep -x swaybg); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$sway_work/run" && return 0
  done
  return 1
}

echo "== Debian's configuration with the line alone"
start_desktop 'mkdir -p ~/.config/sway && cp /etc/sway/config ~/.config/sway/config &&
  echo "exec plasma-arcs --background" >>~/.config/sway/config'
for attempt in $(seq 1 50); do wallpaper_runs && break; sleep 0.1; done
wallpaper_runs || fail "the wallpaper did not start"
for attempt in $(seq 1 50); do background_program_runs && break; sleep 0.1; done
background_program_runs ||
  fail "sway's own wallpaper program did not start: the test cannot tell the set-ups apart"
echo "sway's own wallpaper program runs beside it"
# Both lie on the background layer. sway 1.7 always shows its own program's
# picture above the effect, which never shows; later versions may show
# either.
sway_version=$(as_desktop_user sway --version | grep -o '[0-9][0-9.]*' | head -n 1)
if ! printf '1.10\n%s\n' "$sway_version" | sort -V -C; then
  sleep 3
  shot="$sway_work/out/shot.png"
  for attempt in 1 2 3; do
    wallpaper_runs || fail "the wallpaper ended"
    as_desktop_user grim -o HEADLESS-1 "$shot" || fail "no screenshot"
    "$check" arcs "$shot" "$(running_seconds "$started")" >/dev/null &&
      fail "the effect shows over Debian's own background on sway $sway_version"
    sleep 0.5
  done
  echo "it runs, and the output shows sway's background instead"
fi
stop_sway

echo "== the README's set-up"
start_desktop "$set_up"
output_shows HEADLESS-1 1024x768 "$started" "$check" arcs || fail "the output does not show the effect"
cat "$sway_work/out/check.out"
background_program_runs && fail "sway's own wallpaper program runs"
echo "sway's own wallpaper program does not run"
echo "PASS"
