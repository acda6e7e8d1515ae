#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any are missing.
# usage: install_packages.sh [--tests] [--list] [--release NAME]
#   --tests         adds what the tests use
#   --list          prints the names instead of installing them
#   --release NAME  the Debian release to name them for (bookworm, trixie,
#                   sid); this machine's own by default
set -eu

tests_too=0 list_only=0 release=
while [ $# -gt 0 ]; do
  case $1 in
    --tests) tests_too=1 ;;
    --list) list_only=1 ;;
    --release) [ $# -ge 2 ] || { echo "install_packages.sh: --release needs a name" >&2; exit 2; }; release=$2; shift ;;
    *) echo "install_packages.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$release" ]; then
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-sid}")
fi
case $release in
  bookworm|trixie|sid|forky) ;;
  *) echo "install_packages.sh: unknown release '$release' (bookworm, trixie or sid)" >&2; exit 2 ;;
esac

# libopengl-dev holds the OpenGL library CMake looks for; Debian 12's libgl-dev
# brings it, Debian 13's no longer does.
build=(cmake make g++ pkg-config libx11-dev libxi-dev libxfixes-dev libgl-dev libopengl-dev libegl-dev
       libwayland-dev wayland-protocols libxkbcommon-dev
       libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libpng-dev libcli11-dev
       libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev libwebp-dev
       g++-mingw-w64-i686 help2man dpkg-dev libsystemd-dev libglib2.0-bin qt6-shader-baker)
tests=(libgtest-dev glslang-tools chromium chromium-driver python3-selenium firefox-esr xvfb xdotool x11-utils imagemagick openbox
       sway sway-backgrounds swayidle xwayland grim wtype weston kwin-wayland dbus-daemon
       wine wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
       xserver-xephyr libxinerama1:i386
       python3 lintian xscreensaver dbus-bin python3-dbusmock
       gnome-shell gjs debootstrap)
# The Plasma wallpaper's tests on this machine's own Plasma (Debian 12:
# 5.27, with Qt 5's Wayland platform, which no-recommends installs leave out);
# a newer release's Plasma 6 runs them with its kpackagetool6.
case $release in
  bookworm) tests+=(plasma-workspace plasma-desktop kpackagetool5 qtwayland5 x11-apps) ;;
  *) tests+=(plasma-workspace plasma-desktop kpackagetool6 qt6-wayland x11-apps) ;;
esac

wanted=("${build[@]}")
[ $tests_too = 1 ] && wanted+=("${tests[@]}")
if [ $list_only = 1 ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=900 "${missing[@]}" >/dev/null
