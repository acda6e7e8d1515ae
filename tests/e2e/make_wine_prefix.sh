#!/usr/bin/env bash
# Makes a fresh Wine prefix, with an X server running as Wine needs for its
# OpenGL set-up, and waits until Wine has finished with it.
# usage: make_wine_prefix.sh PREFIX
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
rm -rf "$1"
start_x_server || exit 1
trap stop_x_server EXIT
WINEPREFIX=$1 WINEDEBUG=-all wineboot -i >/dev/null 2>&1
WINEPREFIX=$1 wineserver -w
WINEPREFIX=$1 wineserver -k 2>/dev/null
test -f "$1/system.reg"
