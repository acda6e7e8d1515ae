#!/usr/bin/env bash
# Roots of other Debian releases for the tests: a Debian 13 or newest-Debian
# system in a folder, to build, test and install the project in beside this
# machine's own release.
#
#   release_root.sh prepare RELEASE SET
#       Makes the root of RELEASE (bookworm, trixie, sid) holding the package
#       set SET, or reuses it while the release and the set are unchanged, and
#       prints its path. SET names scripts/release_roots/SET.packages; "base"
#       is the bare root.
#   release_root.sh run RELEASE SET [--bind HOST:INSIDE]... [--ro-bind HOST:INSIDE]...
#                                   [--cd DIR] [--as-root] -- COMMAND [ARG]...
#       Runs COMMAND in the root on a writable layer of its own that is thrown
#       away afterwards, as the user "tester" (uid 1000) unless --as-root, with
#       a clean environment plus the variables named in RELEASE_ROOT_PASS.
#       Exits with COMMAND's code.
#
# Roots are made with debootstrap from the apt source this machine already
# uses, and kept under RELEASE_ROOT_CACHE (/var/cache/plasma-release-roots), so
# a developer's runs and the CI run after them share one copy. Every run lives
# in private mount and process namespaces: whatever ends it (its command, a
# failure, SIGINT, SIGTERM, a kill), nothing of it stays mounted or running.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
sets_dir=$here/release_roots
cache=${RELEASE_ROOT_CACHE:-/var/cache/plasma-release-roots}
# Raised whenever the way a root is made changes, so that cached ones are made anew.
recipe_version=1
tester_uid=1000

die() { echo "release_root.sh: $*" >&2; exit 2; }

usage() {
  sed -n '/^#   release_root/,/^# Roots are made/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
}

check_release() {
  case $1 in
    bookworm|trixie|sid) ;;
    *) die "unknown release '$1' (bookworm, trixie or sid)" ;;
  esac
}

# The archive this machine installs from (its main suite's address).
archive_address() {
  local address=
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    address=$(awk '/^URIs:/ && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$address" ] && [ -f /etc/apt/sources.list ]; then
    address=$(awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list)
  fi
  [ -n "$address" ] || die "no Debian archive found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list"
  echo "$address"
}

# The packages of SET on RELEASE, one a line, sorted.
set_packages() {
  local release=$1 set=$2 file=$sets_dir/$2.packages line
  [ "$set" = base ] && return 0
  [ -f "$file" ] || die "no package set '$set' ($file)"
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    read -r -a words <<<"$line" || true
    [ ${#words[@]} -eq 0 ] && continue
    case ${words[0]} in
      %install_packages)
        "$here/install_packages.sh" --list --release "$release" "${words[@]:1}" ;;
      *:)
        [ "${words[0]%:}" = "$release" ] && printf '%s\n' "${words[@]:1}" ;;
      *)
        printf '%s\n' "${words[@]}" ;;
    esac
  done <"$file" | sort -u
}

root_key() {
  { echo "recipe $recipe_version"; echo "release $1"; set_packages "$1" "$2"; } | sha256sum | cut -d' ' -f1
}

# Mounts what a system needs under $1 (proc, sys, dev, dev/pts, dev/shm, a
# private tmp and run). Only ever called inside a private mount namespace.
mount_system() {
  local root=$1
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
  mount -t tmpfs -o mode=755 run "$root/run"
  mkdir -p "$root/run/user/$tester_uid" "$root/run/lock"
  chmod 1777 "$root/run/lock"
  chown "$tester_uid:$tester_uid" "$root/run/user/$tester_uid"
  chmod 700 "$root/run/user/$tester_uid"
}

# Runs a command in private mount and process namespaces: when its first
# process ends, the kernel ends every other one and drops every mount made
# inside; and that first process ends when this script does, however it ends.
namespaces=(setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child)

debootstrap_command() {
  if command -v debootstrap >/dev/null 2>&1; then
    echo debootstrap
    return
  fi
  # Unpacked beside the cache rather than installed, so the machine's own
  # package database stays as it was.
  local unpacked=$cache/.debootstrap
  if [ ! -x "$unpacked/usr/sbin/debootstrap" ]; then
    local download
    download=$(mktemp -d)
    chmod 755 "$download"  # apt fetches as its own user
    (cd "$download" && apt-get download debootstrap >/dev/null)
    rm -rf "$unpacked"
    dpkg -x "$download"/debootstrap_*.deb "$unpacked"
    rm -rf "$download"
  fi
  echo "env DEBOOTSTRAP_DIR=$unpacked/usr/share/debootstrap $unpacked/usr/sbin/debootstrap"
}

# The bare root of a release: minbase, an apt that installs no recommends and
# accepts an archive copy past its Release file's Valid-Until date (the copy
# of sid here can be), no services started by packages, and the user tester.
make_base() {
  local release=$1 base=$cache/$1-base key
  key=$(root_key "$release" base)
  [ -f "$base/.release-root-key" ] && [ "$(cat "$base/.release-root-key")" = "$key" ] && return 0
  echo "release_root.sh: making a $release root with debootstrap" >&2
  rm -rf "$base" "$base.new"
  mkdir -p "$cache"
  # shellcheck disable=SC2046  # the command is one or two words and a path
  $(debootstrap_command) --variant=minbase "$release" "$base.new" "$(archive_address)" >"$cache/$release-base.log" 2>&1 ||
    { echo "release_root.sh: debootstrap failed, see $cache/$release-base.log" >&2; exit 1; }
  cp /etc/resolv.conf "$base.new/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$base.new/usr/sbin/policy-rc.d"
  chmod 755 "$base.new/usr/sbin/policy-rc.d"
  cat >"$base.new/etc/apt/apt.conf.d/90release-root" <<'EOF'
Acquire::Check-Valid-Until "false";
APT::Install-Recommends "false";
APT::Install-Suggests "false";
EOF
  chroot "$base.new" useradd --uid "$tester_uid" --create-home --shell /bin/bash tester
  rm -rf "$base.new/var/cache/apt/archives/"*.deb
  echo "$key" >"$base.new/.release-root-key"
  mv "$base.new" "$base"
}

# Installs packages into the root being made, as root, inside namespaces.
install_into() {
  local root=$1
  shift
  "${namespaces[@]}" bash -c '
    set -e
    root=$1; shift
    '"$(declare -f mount_system); tester_uid=$tester_uid"'
    mount_system "$root"
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 \
      sh -c "apt-get update -qq && apt-get install -y -qq \"\$@\" && apt-get clean" apt "$@"
  ' bash "$root" "$@"
}

prepare() {
  local release=$1 set=$2 root key
  check_release "$release"
  mkdir -p "$cache"
  root=$cache/$release-$set
  # One maker at a time for each root; a run that finds it being made waits.
  exec 9>"$cache/$release-base.lock"
  flock 9
  make_base "$release"
  flock -u 9
  [ "$set" = base ] && { echo "$root"; return; }
  exec 8>"$cache/$release-$set.lock"
  flock 8
  key=$(root_key "$release" "$set")
  if ! [ -f "$root/.release-root-key" ] || [ "$(cat "$root/.release-root-key")" != "$key" ]; then
    local packages
    mapfile -t packages < <(set_packages "$release" "$set")
    echo "release_root.sh: making the $release root with the set '$set' (${#packages[@]} packages)" >&2
    rm -rf "$root" "$root.new"
    cp -a "$cache/$release-base" "$root.new"
    install_into "$root.new" "${packages[@]}" >"$cache/$release-$set.log" 2>&1 ||
      { echo "release_root.sh: installing the set '$set' failed, see $cache/$release-$set.log" >&2; exit 1; }
    echo "$key" >"$root.new/.release-root-key"
    mv "$root.new" "$root"
  fi
  flock -u 8
  echo "$root"
}

run() {
  local release=$1 set=$2
  shift 2
  local binds=() as_root=0 directory=
  while [ $# -gt 0 ]; do
    case $1 in
      --bind|--ro-bind)
        [ $# -ge 2 ] || die "$1 needs HOST:INSIDE"
        case $2 in /*:/*) ;; *) die "$1 takes HOST:INSIDE, two absolute paths, not '$2'" ;; esac
        [ -e "${2%%:*}" ] || die "$1: no such file or folder '${2%%:*}'"
        binds+=("$1" "$2")
        shift 2 ;;
      --cd) [ $# -ge 2 ] || die "--cd needs a folder"; directory=$2; shift 2 ;;
      --as-root) as_root=1; shift ;;
      --) shift; break ;;
      *) die "unknown option '$1' (see the usage at the top of $0)" ;;
    esac
  done
  [ $# -gt 0 ] || die "no command to run"
  local root
  root=$(prepare "$release" "$set")

  # The writable layer lives beside the cache (overlay needs a real file system
  # under it) and goes when the run ends, however it ends.
  local layer stale
  # A run killed outright (SIGKILL) leaves its layer behind: the next run
  # removes those whose script is gone.
  for stale in "$cache"/run.*; do
    [ -f "$stale/owner" ] && kill -0 "$(cat "$stale/owner")" 2>/dev/null || rm -rf "$stale"
  done
  layer=$(mktemp -d "$cache/run.XXXXXX")
  echo $$ >"$layer/owner"
  mkdir "$layer/upper" "$layer/work" "$layer/merged"
  local inner_pid=
  finish() {
    local code=$1
    trap - INT TERM EXIT
    if [ -n "$inner_pid" ]; then
      kill -KILL "$inner_pid" 2>/dev/null || true
      wait "$inner_pid" 2>/dev/null || true
    fi
    rm -rf "$layer"
    exit "$code"
  }
  trap 'finish 130' INT
  trap 'finish 143' TERM
  trap 'finish $?' EXIT

  local environment=(PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8)
  if [ $as_root = 1 ]; then
    environment+=(HOME=/root USER=root)
  else
    environment+=(HOME=/home/tester USER=tester LOGNAME=tester XDG_RUNTIME_DIR=/run/user/$tester_uid)
  fi
  local name
  for name in ${RELEASE_ROOT_PASS:-}; do
    [ -n "${!name+set}" ] && environment+=("$name=${!name}")
  done

  "${namespaces[@]}" bash -c '
    set -e
    root=$1 layer=$2 as_root=$3 directory=$4 bind_count=$5
    shift 5
    '"$(declare -f mount_system); tester_uid=$tester_uid"'
    merged=$layer/merged
    mount -t overlay overlay -o "lowerdir=$root,upperdir=$layer/upper,workdir=$layer/work" "$merged"
    mount_system "$merged"
    while [ "$bind_count" -gt 0 ]; do
      kind=$1 host=${2%%:*} inside=${2#*:}
      shift 2; bind_count=$((bind_count - 1))
      if [ -d "$host" ]; then mkdir -p "$merged$inside"; else mkdir -p "$(dirname "$merged$inside")"; touch "$merged$inside"; fi
      mount --bind "$host" "$merged$inside"
      [ "$kind" = --ro-bind ] && mount -o remount,bind,ro "$merged$inside"
    done
    environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    user=(); [ "$as_root" = 1 ] || user=(--userspec='"$tester_uid:$tester_uid"')
    # Not exec: the first process of the namespace ignores signals it has no
    # handler for, and the command should get them as it would anywhere.
    chroot "${user[@]}" "$merged" env -i "${environment[@]}" sh -c '\''cd "${1:-$HOME}" && shift && exec "$@"'\'' sh "$directory" "$@" &
    command=$!
    trap "kill -TERM $command 2>/dev/null" TERM INT
    while :; do
      wait "$command" && exit 0 || code=$?
      kill -0 "$command" 2>/dev/null || exit "$code"
    done
  ' bash "$root" "$layer" "$as_root" "$directory" "$((${#binds[@]} / 2))" "${binds[@]}" "${environment[@]}" -- "$@" &
  inner_pid=$!
  local code=0
  # A signal interrupts wait; the traps above end the run.
  wait "$inner_pid" || code=$?
  inner_pid=
  finish "$code"
}

[ $# -ge 1 ] || usage
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, mounts and namespaces)"
case $1 in
  prepare) [ $# -eq 3 ] || usage; prepare "$2" "$3" ;;
  run) [ $# -ge 4 ] || usage; check_release "$2"; shift; run "$@" ;;
  -h|--help) usage ;;
  *) die "unknown command '$1' (prepare or run)" ;;
esac
