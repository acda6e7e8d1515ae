# A Plasma desktop of its own for one test or benchmark, sourced by the
# scripts under tests/ and bench/: KDE's compositor windowed on a private X
# server (with no GPU it composites with QPainter and its outputs are windows
# of that server, placed side by side, so that `xwd -root` shows every
# output), the activity manager and plasmashell on the compositor, all on a
# private session bus, with a home, configuration and runtime folder of
# their own. The same script runs with Plasma 5.27 on the machine and with
# Plasma 6 in a release root (scripts/release_root.sh run ... -- bash ...).
#
# The caller runs on that private bus: it starts itself again under
# dbus-run-session with
#   [ -n "${PLASMA_DESKTOP_BUS:-}" ] || exec env PLASMA_DESKTOP_BUS=1 dbus-run-session -- bash "$0" "$@"
#
#   start_plasma_desktop COUNT WxH SCALE
#                        COUNT outputs of WxH logical pixels each at SCALE;
#                        sets plasma_work (a scratch folder), plasma_major
#                        (5 or 6), output_width and output_height (each
#                        output's pixels); returns 1, with the logs, if the
#                        desktop does not come up within 120 s
#   plasma_script JS     runs JS in plasmashell's scripting console
#                        (org.kde.PlasmaShell.evaluateScript), printing what
#                        it prints
#   install_wallpaper FOLDER
#                        installs the wallpaper for this Plasma from the build's
#                        zip in FOLDER with kpackagetool5 or kpackagetool6
#   shoot_output N PNG   a screenshot of output N (from 0) as PNG
#   stop_plasma_desktop  ends it all; safe to call more than once
plasma_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$plasma_here/../../scripts/x_server.sh"
source "$plasma_here/../../scripts/wait_for_end.sh"
source "$plasma_here/../../scripts/running_time.sh"

plasma_pids=()

start_plasma_desktop() {
  local count=$1 size=$2 scale=$3 width height
  width=${size%x*} height=${size#*x}
  # plasmashell's own --version wants a display (Plasma 5) or a session bus
  # (Plasma 6); the package's version is its version.
  plasma_version=$(dpkg-query -W -f '${Version}' plasma-workspace 2>/dev/null |
                   sed 's/^[0-9]*://; s/-[^-]*$//')
  plasma_major=${plasma_version%%.*}
  case "$plasma_major" in
    5|6) ;;
    *) echo "no plasmashell of Plasma 5 or 6 here"; return 1 ;;
  esac
  # Each output's pixels, as KWin rounds them.
  output_width=$(awk -v w="$width" -v s="$scale" 'BEGIN { printf "%d", w * s + 0.5 }')
  output_height=$(awk -v h="$height" -v s="$scale" 'BEGIN { printf "%d", h * s + 0.5 }')
  start_x_server "$((output_width * count))x$output_height" || return 1
  plasma_work=$x_work
  mkdir -p "$plasma_work/run" "$plasma_work/home" "$plasma_work/bin"
  chmod 700 "$plasma_work/run"
  export XDG_RUNTIME_DIR=$plasma_work/run HOME=$plasma_work/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  unset PLASMA_PLATFORM WAYLAND_DISPLAY
  # The binary's file capability is refused in a container; a copy has none.
  cp "$(command -v kwin_wayland)" "$plasma_work/bin/kwin_wayland" || return 1
  "$plasma_work/bin/kwin_wayland" --x11-display "$DISPLAY" --socket wayland-plasma \
    --output-count "$count" --width "$width" --height "$height" --scale "$scale" \
    --no-lockscreen --no-global-shortcuts >"$plasma_work/kwin.log" 2>&1 &
  plasma_pids+=($!)
  local started outputs=()
  started=$(date +%s.%N)
  until [ -S "$XDG_RUNTIME_DIR/wayland-plasma" ] && [ "${#outputs[@]}" -eq "$count" ]; do
    running_less_than "$started" 120 || { cat "$plasma_work/kwin.log"; echo "KWin did not start"; return 1; }
    sleep 0.2
    mapfile -t outputs < <(xwininfo -root -children 2>/dev/null |
                           awk '/"KDE Wayland Compositor/ { print $1 }' | sort)
  done
  # Side by side in the order KWin made them, as KWin places the outputs.
  local index
  for index in "${!outputs[@]}"; do
    xdotool windowmove "${outputs[$index]}" "$((index * output_width))" 0 || return 1
  done
  local activity_manager
  for activity_manager in /usr/lib/*/libexec/kactivitymanagerd /usr/libexec/kactivitymanagerd; do
    [ -x "$activity_manager" ] && break
  done
  WAYLAND_DISPLAY=wayland-plasma QT_QPA_PLATFORM=wayland "$activity_manager" \
    >"$plasma_work/activities.log" 2>&1 &
  plasma_pids+=($!)
  WAYLAND_DISPLAY=wayland-plasma QT_QPA_PLATFORM=wayland plasmashell --no-respawn \
    >"$plasma_work/plasmashell.log" 2>&1 &
  plasmashell_pid=$!
  plasma_pids+=($plasmashell_pid)
  # Ready once its scripting console answers with every screen's desktop.
  until [ "$(plasma_script "print(desktops().filter(function (d) { return d.screen >= 0; }).length)" 2>/dev/null)" = "$count" ]; do
    running_less_than "$started" 120 && kill -0 "$plasmashell_pid" 2>/dev/null || {
      tail -40 "$plasma_work/plasmashell.log"; echo "plasmashell did not come up"; return 1; }
    sleep 0.5
  done
  # The panel aside: the pictures are checked over whole outputs.
  plasma_script "panels().forEach(function (panel) { panel.remove(); })" >/dev/null
}

plasma_script() {
  dbus-send --session --print-reply=literal --dest=org.kde.plasmashell /PlasmaShell \
    org.kde.PlasmaShell.evaluateScript "string:$1" | sed 's/^ *//'
}

install_wallpaper() {
  local tool=kpackagetool$plasma_major zip
  zip=$(ls "$1"/*."plasma$plasma_major.zip")
  "$tool" --type Plasma/Wallpaper -i "$zip" >"$plasma_work/install.log" 2>&1 ||
    { cat "$plasma_work/install.log"; return 1; }
}

shoot_output() {
  xwd -root -silent >"$plasma_work/root.xwd" &&
    convert "xwd:$plasma_work/root.xwd" -crop "${output_width}x${output_height}+$(($1 * output_width))+0" \
      +repage "$2"
}

stop_plasma_desktop() {
  local pid
  for pid in "${plasma_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${plasma_pids[@]}"; do wait_for_end "$pid" 5 || kill -9 "$pid" 2>/dev/null; done
  plasma_pids=()
  stop_x_server
}
