#!/usr/bin/env bash
# Installs a .deb into a clean root of its release as a user would
# (apt-get install ./FILE, its dependencies from Debian's archive), then, as
# an ordinary user there: runs a program on a virtual X screen until Escape
# ends it with code 0, and makes a still and one clip of each format with
# plasma-render. The still is held against the model and the clips decoded
# here, outside the root.
# usage: install_in_clean_root.sh RELEASE SOURCE_DIR DEB SCREENSHOT_CHECK CLIP_CHECK
set -u
release=$1 source=$2 deb=$3 screenshot_check=$4 clip_check=$5
[ -f "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
chmod 777 "$out"
effect_time=21.5

"$source/scripts/release_root.sh" run "$release" base --as-root \
    --ro-bind "$deb:/mnt/$(basename "$deb")" --bind "$out:/out" -- bash -c '
  set -e
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "/mnt/$1" xvfb xdotool >/out/apt.log 2>&1 || { tail -30 /out/apt.log; echo "FAIL: apt-get install"; exit 1; }
  echo "installed $(dpkg-query -W -f "\${Package} \${Version}" plasma) with its dependencies from the archive"
  runuser -u tester -- bash -c "
    set -e
    cd /out
    Xvfb :7 -screen 0 640x480x24 -nolisten tcp 2>/out/xvfb.log &
    for i in \$(seq 100); do [ -e /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
    DISPLAY=:7 ripple 2>/out/ripple.log &
    program=\$!
    # Escape until it ends: the first presses may come before its window is up.
    for i in \$(seq 60); do
      sleep 0.5
      kill -0 \$program 2>/dev/null || break
      DISPLAY=:7 xdotool key Escape
    done
    code=0; wait \$program || code=\$?
    echo \"ripple on a virtual X screen: exit code \$code after Escape\"
    [ \$code = 0 ] || { cat /out/ripple.log; echo FAIL: ripple did not end with code 0; exit 1; }
    plasma-render swirl --out /out/still.png --effect-time $2 --size 320x240
    for extension in mp4 webm webp gif; do
      plasma-render arcs --out /out/clip.\$extension --frames 6 --size 64x48 --seconds 3
    done
  "
' bash "$(basename "$deb")" "$effect_time" || exit 1

"$screenshot_check" swirl "$out/still.png" --effect-time "$effect_time" || { echo "FAIL: the still"; exit 1; }
for extension in mp4 webm webp gif; do
  "$clip_check" "$out/clip.$extension" 6 64x48 || { echo "FAIL: the .$extension clip"; exit 1; }
done
echo "the still agrees with the model and the clips decode"
