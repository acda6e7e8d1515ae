#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private X server of X_SCREEN
# (default 1024x768) that ends with it.
# usage: with_x_server.sh [--window-manager WM] COMMAND...
# With a window manager, it runs on the server from a second before COMMAND.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
window_manager=""
[ "$1" = "--window-manager" ] && { window_manager=$2; shift 2; }
start_x_server || exit 1
manager_pid=""
trap '[ -n "$manager_pid" ] && kill "$manager_pid"; stop_x_server' EXIT
if [ -n "$window_manager" ]; then
  $window_manager >/dev/null 2>&1 & manager_pid=$!
  sleep 1
fi
"$@"
