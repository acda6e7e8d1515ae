#!/usr/bin/env bash
# Installs the build into a scratch prefix and expects exactly the build's
# programs (its programs.txt) and plasma-render under bin/ and the hacks
# plasma-PROGRAM under libexec/xscreensaver/, each runnable, and their manual
# pages, the hacks' descriptions, the web pages (one per program and the
# gallery index.html), the GNOME Shell extension's folder and its settings
# schema (which must compile), the Plasma wallpaper of the form the build
# installs (PLASMA_WALLPAPER_FORM: every file of that form's folder, its
# metadata naming its package structure), the copyright file and the
# changelog under share/ (the extension in the form the build's
# PLASMA_SHELL_EXTENSION_FORM names, its metadata claiming that form's GNOME
# Shell versions); and under bin/ a relative link plasma-PROGRAM to each hack,
# which runs it.
# usage: check_install.sh BUILD_DIR
set -u
extension_uuid=plasma-effects@plasma.invalid
wallpaper_id=invalid.plasma.effects
wallpaper_form=$(sed -n 's/^PLASMA_WALLPAPER_FORM:[A-Z]*=//p' "$1/CMakeCache.txt")
wallpaper_folder=$1/savers/kde_plasma/$wallpaper_form/$wallpaper_id
[ -f "$wallpaper_folder/metadata.json" ] || { echo "FAIL: no wallpaper of the form '$wallpaper_form'"; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
form=$(sed -n 's/^PLASMA_SHELL_EXTENSION_FORM:[A-Z]*=//p' "$1/CMakeCache.txt")
form_scripts=shellDifferences.js
case $form in
  gnome43) form_scripts="$form_scripts extensionBase.js" versions='"43", "44"' ;;
  gnome45) versions='"45", "46", "47", "48", "49", "50", "51"' ;;
  *) echo "FAIL: the build names no extension form ($form)"; exit 1 ;;
esac
expected=$( (sed 's#^#./bin/#' "$1/programs.txt"; echo ./bin/plasma-render
  sed 's#.*#./libexec/xscreensaver/plasma-&#' "$1/programs.txt"
  sed 's#.*#./share/man/man6/&.6.gz#' "$1/programs.txt"; echo ./share/man/man1/plasma-render.1.gz
  sed 's#.*#./share/man/man6/plasma-&.6.gz#' "$1/programs.txt"
  sed 's#.*#./share/xscreensaver/config/plasma-&.xml#' "$1/programs.txt"
  sed 's#.*#./share/plasma/web/&.html#' "$1/programs.txt"; echo ./share/plasma/web/index.html
  for file in extension.js effectSurface.js wallpaper.js workspacePreviews.js saver.js powerState.js \
              prefs.js effects.js metadata.json $form_scripts; do
    echo "./share/gnome-shell/extensions/$extension_uuid/$file"
  done
  echo ./share/glib-2.0/schemas/org.gnome.shell.extensions.plasma.gschema.xml
  (cd "$wallpaper_folder" && find . -type f | sed "s#^\.#./share/plasma/wallpapers/$wallpaper_id#")
  echo ./share/doc/plasma/changelog.gz; echo ./share/doc/plasma/copyright) | sort | tr '\n' ' ')
echo "installed: $installed"
[ "$installed" = "$expected" ] || { echo "FAIL: expected $expected"; exit 1; }
grep -qF "\"shell-version\": [$versions]" \
  "$prefix/share/gnome-shell/extensions/$extension_uuid/metadata.json" ||
  { echo "FAIL: the installed extension is not for GNOME Shell $versions"; exit 1; }
glib-compile-schemas --strict --dry-run "$prefix/share/glib-2.0/schemas" ||
  { echo "FAIL: the installed settings schema does not compile"; exit 1; }
metadata=$prefix/share/plasma/wallpapers/$wallpaper_id/metadata.json
grep -q '"KPackageStructure": "Plasma/Wallpaper"' "$metadata" ||
  { echo "FAIL: the wallpaper's metadata names no Plasma/Wallpaper structure"; exit 1; }
if [ "$wallpaper_form" = plasma6 ]; then
  grep -q '"X-Plasma-API-Minimum-Version": "6.0"' "$metadata" ||
    { echo "FAIL: the Plasma 6 wallpaper's metadata does not ask for Plasma 6"; exit 1; }
fi
for file in "$prefix"/bin/* "$prefix"/libexec/xscreensaver/*; do
  [ -x "$file" ] || { echo "FAIL: $file is not executable"; exit 1; }
done
"$prefix/bin/plasma-render" --help >/dev/null || { echo "FAIL: installed plasma-render does not run"; exit 1; }
links=$(cd "$prefix" && find . -type l | sort | tr '\n' ' ')
expected_links=$(sed 's#.*#./bin/plasma-&#' "$1/programs.txt" | sort | tr '\n' ' ')
echo "links: $links"
[ "$links" = "$expected_links" ] || { echo "FAIL: expected the links $expected_links"; exit 1; }
while read -r program; do
  link="$prefix/bin/plasma-$program"
  case "$(readlink "$link")" in
    /*) echo "FAIL: $link is not relative"; exit 1 ;;
  esac
  [ "$(readlink -f "$link")" = "$(readlink -f "$prefix/libexec/xscreensaver/plasma-$program")" ] ||
    { echo "FAIL: $link does not lead to the hack"; exit 1; }
  "$link" --help | grep -q -- --overlay || { echo "FAIL: $link does not run the hack"; exit 1; }
done <"$1/programs.txt"
