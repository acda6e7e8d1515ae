#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private X server of X_SCREEN
# (default 1024x768) that ends with it.
# usage: with_x_server.sh COMMAND...
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x_server.sh"
start_x_server || exit 1
trap stop_x_server EXIT
"$@"
