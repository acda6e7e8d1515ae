#!/usr/bin/env bash
# Translates one program's text as the pages do and has glslangValidator
# compile it as a GLSL ES 3.00 fragment shader.
# usage: validate_text.sh GLSLANG_VALIDATOR MAKE_WEB_PAGES PROGRAM
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$2" --text "$3" >"$work/$3.frag" || { echo "FAIL: no translation of $3"; exit 1; }
head -n 1 "$work/$3.frag" | grep -qx '#version 300 es' || { echo "FAIL: not a GLSL ES 3.00 text"; exit 1; }
"$1" -S frag "$work/$3.frag" || { echo "FAIL: glslangValidator refuses the $3 text"; exit 1; }
echo "$3: valid GLSL ES 3.00"
