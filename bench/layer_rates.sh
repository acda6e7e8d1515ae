#!/usr/bin/env bash
# What a hack on the background layer (a live wallpaper) costs, with two
# outputs of a private headless Wayland desktop (sway): HEADLESS-1 of the
# given size at scale 1 and HEADLESS-2 of the second size at scale 2, and
# nothing over them. Each output's surface draws when its own frame callback
# says the compositor showed the frame before, and no more often than the
# cap. One run a setting: uncapped (--max-fps 240, above the outputs' 60 Hz),
# --max-fps 30 (the default), --max-fps 15, and on battery (UPower from
# python3-dbusmock on a private system bus, OnBattery true). Frames are
# counted from the hack's commits (its protocol trace) over the seconds after
# a warm-up, its processor time from /proc over the same seconds. Then how
# soon power's return is drawn: OnBattery set to false and back a number of
# times, each at a random moment, and the time from UPower's reply to the
# hack's next commit. Not a test: the figures depend on the machine and on
# what else it is doing.
#
# usage: layer_rates.sh [--sizes WxH,WxH] [--warm-up S] [--seconds S]
#                       [--power-returns N] HACK
# Prints one line a setting and surface: the surface's size in surface
# coordinates, frames a second, and the hack's processor time per frame (its
# whole time over all surfaces' frames) and as a share of one core; then one
# line with the least, median and most milliseconds to the first frame after
# power returns, over N returns (12 by default).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/sway_session.sh"
source "$here/../tests/e2e/layer_commits.sh"

sizes=800x600,1280x960 warm_up=2 seconds=5 power_returns=12
while [ $# -gt 1 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --warm-up) warm_up=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --power-returns) power_returns=$2; shift 2 ;;
    *) echo "layer_rates.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
hack=$1
first=${sizes%,*} second=${sizes#*,}

bus_pid="" upower_pid=""
finish() {
  [ -n "$upower_pid" ] && kill "$upower_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  stop_sway
}
trap finish EXIT
trap 'exit 130' INT TERM
sway_outputs=2
sway_output_config="output HEADLESS-2 resolution $second position ${first%x*},0 scale 2"
start_sway "$first" 1 || exit 1
as_desktop_user swaymsg -t get_outputs |
  jq -r '.[] | "\(.name): \(.current_mode.width)x\(.current_mode.height) at scale \(.scale), \(.current_mode.refresh / 1000) Hz"'
copy=$(readable_copy "$hack")

# A private system bus with UPower on battery, for the last setting.
bus_address=$(as_desktop_user dbus-daemon --session --fork --print-address=1 --print-pid=3 \
                3>"$sway_work/out/bus.pid") || { echo "no private bus" >&2; exit 1; }
bus_pid=$(cat "$sway_work/out/bus.pid")

# measure LABEL ARGUMENTS...: one run of the hack on the background layer.
measure() {
  local label=$1 trace=$sway_work/out/trace pid
  shift
  as_desktop_user env WAYLAND_DEBUG=1 DBUS_SYSTEM_BUS_ADDRESS="$bus_address" \
    sh -c 'echo $$ >"$0"; exec "$@"' "$sway_work/out/hack.pid" "$copy" --background "$@" \
    2>"$trace" &
  sleep "$warm_up"
  pid=$(cat "$sway_work/out/hack.pid")
  layer_frame_rates "$trace" "$seconds" "$pid" >"$sway_work/out/rates"
  kill -TERM "$pid"; wait_for_end "$pid" 5
  awk -v label="$label" -v seconds="$seconds" '
    $1 == "cpu" { cpu = $2; next }
    { size[++n] = $1; frames[n] = $2; rate[n] = $3; total += $2 }
    END {
      for (i = 1; i <= n; i++) {
        printf "%-12s surface %-9s %6.1f frames/s  %s ms/frame  %5.1f %% of a core\n", label,
          size[i], rate[i], (total > 0 ? sprintf("%5.1f", cpu * 1000 / total) : "    -"),
          cpu / seconds * 100
      } }' "$sway_work/out/rates"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "$(nproc) cores; load average before $(load)"
echo "each figure over $seconds s after $warm_up s of warm-up; surfaces in surface coordinates"
measure uncapped --max-fps 240
measure "--max-fps 30" --max-fps 30
measure "--max-fps 15" --max-fps 15
as_desktop_user env DBUS_SYSTEM_BUS_ADDRESS="$bus_address" /usr/bin/python3 -m dbusmock \
  --template upower --system -p '{"OnBattery": true}' >/dev/null 2>&1 & upower_pid=$!
sleep 2
measure "on battery"

# On battery, then OnBattery false at a random moment of the hack's waits:
# the milliseconds from UPower's reply to the hack's next commit, read from
# its protocol trace, whose stamps are the wall clock's microseconds modulo
# 2^32, in milliseconds.
set_on_battery() {
  as_desktop_user env DBUS_SYSTEM_BUS_ADDRESS="$bus_address" dbus-send --system --print-reply \
    --dest=org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.DBus.Properties.Set \
    string:org.freedesktop.UPower string:OnBattery "variant:boolean:$1" >/dev/null
}
trace=$sway_work/out/trace returns=$sway_work/out/returns
: >"$returns"
as_desktop_user env WAYLAND_DEBUG=1 DBUS_SYSTEM_BUS_ADDRESS="$bus_address" \
  sh -c 'echo $$ >"$0"; exec "$@"' "$sway_work/out/hack.pid" "$copy" --background 2>"$trace" &
sleep "$warm_up"
for round in $(seq 1 "$power_returns"); do
  sleep "0.5$(printf %03d $((RANDOM % 1000)))"
  set_on_battery false
  date +%s%6N >>"$returns"
  sleep 0.5
  set_on_battery true
done
pid=$(cat "$sway_work/out/hack.pid")
kill -TERM "$pid"; wait_for_end "$pid" 5
awk -v returns="$returns" '
  BEGIN { while ((getline stamp < returns) > 0) back[++n] = (stamp % 4294967296) / 1000 }
  /-> wl_surface@[0-9]+\.commit\(/ { match($0, /^\[ *[0-9.]+\]/); commit[++m] = substr($0, 2, RLENGTH - 2) }
  END {
    for (i = 1; i <= n; i++)
      for (j = 1; j <= m; j++)
        if (commit[j] + 0 >= back[i]) { print commit[j] - back[i]; break }
  }' "$trace" | sort -n | awk '{ ms[NR] = $1 } END {
    printf "power back   first frame after  %.1f / %.1f / %.1f ms (least / median / most of %d)\n",
      ms[1], (NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2), ms[NR], NR }'
echo "load average after $(load)"
