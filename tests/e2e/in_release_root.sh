#!/usr/bin/env bash
# Runs a test script inside a root of another Debian release
# (scripts/release_root.sh), with the source and build folders seen read-only
# at their own paths, so that the script and its arguments name the same
# files inside as outside.
#
# usage: in_release_root.sh RELEASE SET SOURCE_DIR BUILD_DIR SCRIPT [ARG]...
# Exit code: the script's, or 77 (skipped) when this machine cannot make or
# enter a root (no root privileges).
set -u
release=$1 set=$2 source_dir=$3 build_dir=$4
shift 4
[ "$(id -u)" -eq 0 ] || { echo "release roots need root privileges: skipped"; exit 77; }
exec "$source_dir/scripts/release_root.sh" run "$release" "$set" \
  --ro-bind "$source_dir:$source_dir" --ro-bind "$build_dir:$build_dir" -- bash "$@"
