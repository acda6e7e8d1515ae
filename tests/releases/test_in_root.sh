#!/usr/bin/env bash
# Runs the tests of a build made by build_in_root.sh in its release's root:
# the unit, model, GPU and renderer tests, on that release's compiler,
# libraries and Mesa.
# usage: test_in_root.sh RELEASE SOURCE_DIR BUILD_DIR
set -u
release=$1 source=$2 build=$3
[ -f "$build/CTestTestfile.cmake" ] || { echo "FAIL: no build in $build"; exit 1; }
exec "$source/scripts/release_root.sh" run "$release" build --ro-bind "$source:/src" --bind "$build:/build" -- \
  ctest --test-dir /build --parallel 2 --output-on-failure --timeout 600
