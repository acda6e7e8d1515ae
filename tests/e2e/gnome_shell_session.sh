# A private GNOME Shell without a screen, for the scripts under tests/ that
# test the Shell extension, sourced by them. The Shell runs headless on
# Wayland with virtual monitors, as an unprivileged account when run as root,
# on a session bus of its own and a system bus of its own where
# python3-dbusmock stands in for the login manager (without one the Shell
# stops at start-up) and for UPower.
#
#   shell_form                the extension form this GNOME Shell loads:
#                             gnome43 (43 and 44) or gnome45 (45 and on)
#   start_shell EXTENSION HELPER_FORMS WxH...
#                             starts the Shell with one virtual monitor of
#                             each size, the extension installed, and
#                             the test helper extension in HELPER_FORMS's
#                             folder of the Shell's form enabled; waits
#                             until the helper
#                             answers and the overview is hidden. EXTENSION
#                             is its zip, installed for the account by
#                             gnome-extensions install, or a data folder
#                             (share/ of an installed prefix) whose
#                             extension and schemas the Shell takes as the
#                             system's, as from the package
#   shell_eval JS             runs JS in the Shell and prints its result;
#                             fails when the Shell reports an exception
#   shell_shot X Y W H FILE   screenshot of that area of the stage, without
#                             the cursor
#   shell_log                 the Shell's log so far
#   start_window NAME ARG...  starts the command ARG... as a client of the
#                             Shell, its output in the folder's out/NAME.log
#   stop_window NAME          ends it
#   set_on_battery true|false UPower's OnBattery
#   apply_monitors LOGICAL    lays the monitors out anew for this session, as
#                             the display settings do: LOGICAL is
#                             ApplyMonitorsConfig's list of logical monitors
#   stop_shell                ends the Shell and the buses, removes the
#                             folder; safe to call more than once
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wait_for_end.sh"
desktop_account=plasma-test

shell_form() {
  local major
  major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
  if [ "${major:-0}" -ge 45 ]; then echo gnome45; else echo gnome43; fi
}

as_shell_user() {
  local environment=(XDG_RUNTIME_DIR="$shell_work/run" HOME="$shell_work/home"
    GSETTINGS_BACKEND=keyfile DBUS_SESSION_BUS_ADDRESS="$session_bus"
    XDG_DATA_DIRS="${shell_data_dirs:-/usr/local/share:/usr/share}"
    DBUS_SYSTEM_BUS_ADDRESS="$system_bus" NO_AT_BRIDGE=1 GTK_A11Y=none)
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$desktop_account" -- env "${environment[@]}" "$@"
  else
    env "${environment[@]}" "$@"
  fi
}

# A bus daemon of the account's, its address on standard output.
start_bus() {
  local address_file=$shell_work/out/$1.address
  as_shell_user dbus-daemon --session --fork --print-address=1 --print-pid=2 \
    >"$address_file" 2>>"$shell_work/out/bus.pids" || return 1
  head -n 1 "$address_file"
}

start_shell() {
  local extension=$1 helper attempt helper_uuid shell_version monitors=()
  helper=$2/$(shell_form)
  shift 2
  for size in "$@"; do monitors+=(--virtual-monitor "$size"); done
  shell_work=$(mktemp -d) shell_pid="" session_bus="" system_bus="" mock_pids=""
  chmod 755 "$shell_work"
  mkdir -p "$shell_work/run" "$shell_work/home/.local/share/gnome-shell/extensions" \
    "$shell_work/home/.config/glib-2.0/settings" "$shell_work/out"
  chmod 700 "$shell_work/run"
  helper_uuid=$(sed -n 's/.*"uuid": *"\([^"]*\)".*/\1/p' "$helper/metadata.json")
  cp -r "$helper" "$shell_work/home/.local/share/gnome-shell/extensions/$helper_uuid"
  # The Shell starts with only the helper; the tests enable the extension
  # from a step, as a user would from the Extensions application.
  printf "[org/gnome/shell]\nenabled-extensions=['%s']\nwelcome-dialog-last-shown-version='99'\n" \
    "$helper_uuid" >"$shell_work/home/.config/glib-2.0/settings/keyfile"
  if [ "$(id -u)" -eq 0 ]; then
    (flock 9; getent passwd "$desktop_account" >/dev/null ||
       useradd --system --create-home "$desktop_account") 9>/tmp/plasma-test-account.lock
    chown -R "$desktop_account" "$shell_work/run" "$shell_work/home" "$shell_work/out"
  fi
  shell_data_dirs=""
  if [ -d "$extension" ]; then
    shell_data_dirs="$extension:/usr/share"
  else
    # A copy the account can read wherever the build is.
    install -m 644 "$extension" "$shell_work/$(basename "$extension")"
    as_shell_user gnome-extensions install --force "$shell_work/$(basename "$extension")" ||
      { echo "gnome-extensions install failed" >&2; return 1; }
  fi
  system_bus=$(start_bus system) && session_bus=$(start_bus session) || {
    echo "the buses did not start" >&2; return 1; }
  as_shell_user /usr/bin/python3 -m dbusmock --template logind --system \
    >"$shell_work/logind.log" 2>&1 &
  mock_pids="$!"
  as_shell_user /usr/bin/python3 -m dbusmock --template upower --system \
    -p '{"OnBattery": false, "DaemonVersion": "0.99"}' >"$shell_work/upower.log" 2>&1 &
  mock_pids="$mock_pids $!"
  # The Shell offers its lock screen only with a display manager of a
  # version it knows on the system bus and logind's seats folder there.
  as_shell_user /usr/bin/python3 -m dbusmock --system org.gnome.DisplayManager \
    /org/gnome/DisplayManager/Manager org.gnome.DisplayManager.Manager \
    >"$shell_work/gdm.log" 2>&1 &
  mock_pids="$mock_pids $!"
  [ -d /run/systemd/seats ] || mkdir -p /run/systemd/seats
  shell_version=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\.[0-9]*\).*/\1/p')
  for attempt in $(seq 1 100); do
    as_shell_user gdbus call --system --dest org.gnome.DisplayManager \
      --object-path /org/gnome/DisplayManager/Manager --method org.freedesktop.DBus.Mock.AddProperty \
      org.gnome.DisplayManager.Manager Version "<'${shell_version:-43.0}'>" >/dev/null 2>&1 && break
    sleep 0.1
  done
  for attempt in $(seq 1 100); do
    as_shell_user gdbus introspect --system --dest org.freedesktop.login1 \
      --object-path /org/freedesktop/login1 >/dev/null 2>&1 &&
      as_shell_user gdbus introspect --system --dest org.freedesktop.UPower \
        --object-path /org/freedesktop/UPower >/dev/null 2>&1 && break
    sleep 0.1
  done
  as_shell_user sh -c 'echo $$ >"$0/out/shell.pid"; exec "$@"' "$shell_work" \
    gnome-shell --headless --wayland --no-x11 "${monitors[@]}" >"$shell_work/shell.log" 2>&1 &
  # Under load the Shell takes up to a minute to start; it starts in the
  # overview, which a step hides once the start-up animation is over.
  for attempt in $(seq 1 600); do
    shell_pid=$(cat "$shell_work/out/shell.pid" 2>/dev/null)
    if [ -n "$shell_pid" ] && ! kill -0 "$shell_pid" 2>/dev/null; then break; fi
    [ "$(shell_eval 'global.plasmaTestReady === true' 2>/dev/null)" = true ] &&
      [ "$(shell_eval 'Main.overview.hide(); Main.layoutManager._startingUp ||
             Main.overview.visible || Main.overview.animationInProgress' 2>/dev/null)" = false ] &&
      return 0
    sleep 0.5
  done
  echo "the Shell did not start:" >&2; cat "$shell_work/shell.log" >&2
  return 1
}

shell_eval() {
  local reply
  # A Shell drawing in software on a loaded machine may answer late: a step
  # that timed out would still run later, out of order.
  reply=$(as_shell_user gdbus call --timeout 120 --session --dest org.gnome.Shell \
    --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1") || return 1
  # (true, 'result') or (false, 'exception')
  case $reply in
    "(true, "*) reply=${reply#(true, \'}; reply=${reply%\')}; printf '%s\n' "$reply" ;;
    *) printf '%s\n' "$reply" >&2; return 1 ;;
  esac
}

shell_shot() {
  rm -f "$5"
  as_shell_user gdbus call --timeout 120 --session --dest org.gnome.Shell.Screenshot \
    --object-path /org/gnome/Shell/Screenshot --method org.gnome.Shell.Screenshot.ScreenshotArea \
    "$1" "$2" "$3" "$4" false "$5" >/dev/null && [ -s "$5" ]
}

shell_log() { cat "$shell_work/shell.log"; }

start_window() {
  local name=$1
  shift
  as_shell_user sh -c 'echo $$ >"$0.pid"; exec env WAYLAND_DISPLAY=wayland-0 "$@"' \
    "$shell_work/out/$name" "$@" >"$shell_work/out/$name.log" 2>&1 &
}

stop_window() {
  local pid
  pid=$(cat "$shell_work/out/$1.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null
  wait_for_end "$pid" 10
}

set_on_battery() {
  as_shell_user gdbus call --system --dest org.freedesktop.UPower --object-path /org/freedesktop/UPower \
    --method org.freedesktop.DBus.Properties.Set org.freedesktop.UPower OnBattery "<$1>" >/dev/null
}

apply_monitors() {
  local serial
  serial=$(as_shell_user gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
    --object-path /org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.GetCurrentState |
    sed -n 's/^(uint32 \([0-9]*\),.*/\1/p')
  as_shell_user gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
    --object-path /org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig \
    "$serial" 1 "$1" "{}" >/dev/null
}

stop_shell() {
  local pid
  if [ -n "${shell_pid:-}" ]; then
    kill "$shell_pid" 2>/dev/null
    wait_for_end "$shell_pid" 10 || kill -9 "$shell_pid" 2>/dev/null
  fi
  for pid in $(cat "${shell_work:-/nonexistent}"/out/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null; done
  for pid in ${mock_pids:-} $(cat "${shell_work:-/nonexistent}/out/bus.pids" 2>/dev/null); do
    kill "$pid" 2>/dev/null
  done
  [ -n "${shell_work:-}" ] && rm -rf "$shell_work"
  shell_pid="" shell_work="" mock_pids=""
}
