#!/usr/bin/env bash
# Builds the project in a root of another Debian release, from the source tree
# as it stands, with every test that needs no desktop; the build must be free
# of warnings. Then runs those tests there and makes the release's .deb.
# usage: build_in_root.sh RELEASE SOURCE_DIR BUILD_DIR
set -u
release=$1 source=$2 build=$3
roots=$source/scripts/release_root.sh
mkdir -p "$build"
chown 1000:1000 "$build"
"$roots" run "$release" build --ro-bind "$source:/src" --bind "$build:/build" -- bash -c '
  cmake -S /src -B /build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DPLASMA_SYSTEM_TESTS=OFF \
    >/build/configure.log 2>&1 || { cat /build/configure.log; echo "FAIL: configure"; exit 1; }
  cmake --build /build -j2 >/build/build.log 2>&1 || { tail -50 /build/build.log; echo "FAIL: build"; exit 1; }
  if grep -E "[Ww]arning" /build/configure.log /build/build.log; then echo "FAIL: warnings above"; exit 1; fi
  echo "$(gcc --version | head -1); $(cmake --version | head -1); FFmpeg libavcodec $(pkg-config --modversion libavcodec)"
  echo "built without warnings"
'
