#!/usr/bin/env bash
# Makes a fresh Wine prefix, with an X server running as Wine needs for its
# OpenGL set-up, and waits until Wine has finished with it. With two sizes,
# on an X server of two monitors side by side (see start_monitors_server), for
# the tests that Wine is to see several monitors in.
# usage: make_wine_prefix.sh PREFIX [WxH WxH]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
rm -rf "$1"
if [ $# -eq 3 ]; then start_monitors_server "$2" "$3"; else start_x_server; fi || exit 1
trap stop_x_server EXIT
WINEPREFIX=$1 WINEDEBUG=-all wineboot -i >/dev/null 2>&1
WINEPREFIX=$1 wineserver -w
WINEPREFIX=$1 wineserver -k 2>/dev/null
test -f "$1/system.reg"
