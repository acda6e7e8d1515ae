#!/usr/bin/env bash
# The commands' own answers, from the real binaries, with no display and no
# Wayland compositor reachable (a private, empty XDG_RUNTIME_DIR):
#   answers        for every command: --help exits 0 with its usage on
#                  standard output and nothing on standard error, the
#                  programs' naming Escape, every environment variable they
#                  read and their exit codes, also with PLASMA_PLATFORM
#                  naming no system (answered before one is chosen);
#                  --version prints "NAME (plasma) VERSION", VERSION the
#                  build's, so that all agree; an unknown option exits 2 with
#                  one line naming it; the programs refuse any other argument
#                  the same way, wherever it stands on the line
#   no-compositor  the layer savers' --overlay and --background exit 1 with
#                  one line naming the protocol they need,
#                  zwlr_layer_shell_v1; a program forced onto Wayland names
#                  xdg-shell
#
# usage: check_command_lines.sh CASE VERSION KIND:COMMAND...
#        KIND is program, hack or render
set -u
case_name=$1 version=$2
shift 2

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

runtime=$(mktemp -d)
chmod 700 "$runtime"
out=$(mktemp) err=$(mktemp)
trap 'rm -rf "$runtime" "$out" "$err"' EXIT

# run COMMAND...: runs it without a display, leaving its exit code in $code.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u PLASMA_PLATFORM \
    XDG_RUNTIME_DIR="$runtime" timeout 20 "$@" >"$out" 2>"$err"
  code=$?
}

# refused NAME PATH BAD ARGUMENT...: runs PATH with the arguments and wants
# exit code 2, nothing on standard output and one line on standard error
# naming the command (as called, the hacks' with its folder) and BAD.
refused() {
  local name=$1 path=$2 bad=$3
  shift 3
  run "$path" "$@"
  [ "$code" -eq 2 ] && [ ! -s "$out" ] && [ "$(wc -l <"$err")" -eq 1 ] &&
    grep -q "^\(.*/\)\?$name: .*'$bad'" "$err" ||
    fail "$name $*: wanted exit code 2 and one line naming '$bad', got $code: $(cat "$err")"
}

answers() {
  local kind=$1 path=$2 name
  name=$(basename "$path")
  run "$path" --help
  [ "$code" -eq 0 ] && [ ! -s "$err" ] && head -n1 "$out" | grep -q "^usage: $name " ||
    fail "$name --help: exit code $code, first line '$(head -n1 "$out")', errors: $(cat "$err")"
  if [ "$kind" = program ]; then
    for word in Escape PLASMA_PLATFORM WAYLAND_DISPLAY XDG_RUNTIME_DIR DISPLAY XAUTHORITY \
        "Exit status" "  0  " "  1  " "  2  "; do
      grep -qF -- "$word" "$out" || fail "$name --help does not name '$word'"
    done
    run env PLASMA_PLATFORM=mir "$path" -h
    [ "$code" -eq 0 ] && grep -q "^usage: $name " "$out" ||
      fail "$name -h with PLASMA_PLATFORM=mir: exit code $code: $(cat "$err")"
  fi

  run "$path" --version
  [ "$code" -eq 0 ] && [ ! -s "$err" ] && [ "$(cat "$out")" = "$name (plasma) $version" ] ||
    fail "$name --version: exit code $code, printed '$(cat "$out")', wanted '$name (plasma) $version'"

  refused "$name" "$path" --no-such-option --no-such-option
  if [ "$kind" = program ]; then
    refused "$name" "$path" extra extra
    refused "$name" "$path" --bogus --help --bogus
    refused "$name" "$path" extra --version extra
    refused "$name" "$path" --Help --Help
  fi
  echo "$name: answered"
}

# fails_naming NAME WANTED COMMAND...: exit code 1 and one line on standard
# error with WANTED in it.
fails_naming() {
  local name=$1 wanted=$2
  shift 2
  run "$@"
  [ "$code" -eq 1 ] && [ "$(wc -l <"$err")" -eq 1 ] && grep -qF -- "$wanted" "$err" ||
    fail "$name ${*: -1}: wanted exit code 1 and one line naming $wanted, got $code: $(cat "$err")"
  echo "$name: $(cat "$err")"
}

no_compositor() {
  local kind=$1 path=$2 name
  name=$(basename "$path")
  case $kind in
    hack)
      for layer in --overlay --background; do
        fails_naming "$name" "no Wayland compositor with zwlr_layer_shell_v1" "$path" "$layer"
        grep -q xdg-shell "$err" && fail "$name $layer names xdg-shell"
      done ;;
    program)
      fails_naming "$name" "no Wayland compositor with xdg-shell" \
        env PLASMA_PLATFORM=wayland "$path" ;;
  esac
}

[ $# -gt 0 ] || { echo "no commands given"; exit 2; }
for command in "$@"; do
  kind=${command%%:*} path=${command#*:}
  case $case_name in
    answers) answers "$kind" "$path" ;;
    no-compositor) no_compositor "$kind" "$path" ;;
    *) echo "unknown case $case_name"; exit 2 ;;
  esac
done
[ "$failures" -eq 0 ] && echo "PASS: $case_name"
