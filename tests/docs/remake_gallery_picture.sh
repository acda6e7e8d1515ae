#!/usr/bin/env bash
# Remakes one picture of the gallery with the command the manual gives for it
# and compares it, frame by frame, with the picture in docs/gallery/, so that
# a change to an effect or to the renderer that the gallery does not show yet
# fails here until the gallery is made again.
# usage: remake_gallery_picture.sh SOURCE_DIR PLASMA_RENDER GALLERY_COMPARE PROGRAM TOLERANCE
set -u
source_dir=$1 render=$2 compare=$3 program=$4 tolerance=$5
# The gallery's arguments, as the manual writes them.
arguments='--frames 36 --fps 12 --size 192x144 --seconds 10 --quality 50'
manual=$source_dir/docs/stills-and-clips.md
grep -qF -- "--out docs/gallery/\$program.webp" "$manual" && grep -qF -- "$arguments" "$manual" || {
  echo "FAIL: $manual no longer makes the gallery with: plasma-render \$program --out docs/gallery/\$program.webp $arguments"
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck disable=SC2086  # the arguments are words
"$render" "$program" --out "$scratch/$program.webp" $arguments >/dev/null ||
  { echo "FAIL: plasma-render did not make $program.webp"; exit 1; }
"$compare" "$source_dir/docs/gallery/$program.webp" "$scratch/$program.webp" "$tolerance"
