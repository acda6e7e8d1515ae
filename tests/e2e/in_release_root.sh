#!/usr/bin/env bash
# Runs a test script of this folder in a root of another Debian release
# (scripts/release_root.sh), on that release's desktop (its sway, XWayland,
# Mesa ...) with the binaries built on this machine: the source and build
# trees are bound read-only at their own paths, so the script's arguments
# name the same files inside as outside. A newer release's libraries run
# what was built against this one's.
#
#   in_release_root.sh --prepare RELEASE SET SOURCE_DIR BUILD_DIR BINARY...
#       makes the root (or finds it made), prints the versions of the
#       desktop's programs in it, and checks that each binary finds every
#       library it needs there
#   in_release_root.sh RELEASE SET SOURCE_DIR BUILD_DIR SCRIPT [ARG]...
#       runs SCRIPT with its arguments in the root, as its unprivileged user;
#       exits with its code
#
# Making a root needs root (debootstrap, mounts, namespaces): run otherwise,
# it exits 77, the tests' code for skipped.
set -u
prepare=0
[ "${1:-}" = --prepare ] && { prepare=1; shift; }
[ $# -ge 5 ] || { echo "usage: see the top of $0" >&2; exit 2; }
release=$1 set=$2 source_dir=$3 build_dir=$4
shift 4
root_script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/release_root.sh

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: a root of $release needs root (debootstrap, mounts and namespaces)"
  exit 77
fi

# The test machines have no GPU: the newest Debian's Mesa says so on standard
# error at each start of an OpenGL client ("failed to get driver name for fd
# -1", zink's failed vkCreateInstance) before it falls back to its software
# renderer, which the tests use anyway. Asked for that renderer at once, it
# says nothing, and the tests can hold the programs' standard error to their
# own lines.
export LIBGL_ALWAYS_SOFTWARE=1
export RELEASE_ROOT_PASS="${RELEASE_ROOT_PASS:-} LIBGL_ALWAYS_SOFTWARE"
inside() {
  "$root_script" run "$release" "$set" \
    --ro-bind "$source_dir:$source_dir" --ro-bind "$build_dir:$build_dir" -- "$@"
}

if [ $prepare = 1 ]; then
  inside sh -c '
    . /etc/os-release && echo "$PRETTY_NAME"
    sway --version
    dpkg-query -W -f "\${Package} \${Version}\n" sway swayidle xwayland libegl-mesa0 2>/dev/null
    status=0
    for binary; do
      libraries=$(ldd "$binary" 2>&1) || { echo "FAIL: $libraries"; status=1; continue; }
      missing=$(echo "$libraries" | grep "not found")
      [ -z "$missing" ] || { echo "FAIL: $binary lacks: $missing"; status=1; }
    done
    [ $status -eq 0 ] && echo "every binary finds its libraries"
    exit $status' sh "$@"
  exit
fi
echo "in the $release root ($set): $*"
inside "$@"
