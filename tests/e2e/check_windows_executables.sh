#!/usr/bin/env bash
# Each Windows executable must stand alone and stay small: it imports from
# the four system DLLs the host calls and nothing else (no C or C++ runtime),
# and it is at most 6144 bytes, a screen saver (.scr) at most 7168.
# usage: check_windows_executables.sh EXE...
set -u
allowed='^(KERNEL32|USER32|GDI32|OPENGL32)\.dll$'
status=0
for exe in "$@"; do
  size=$(stat -c %s "$exe") || { status=1; continue; }
  imports=$(i686-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
  echo "$(basename "$exe"): $size bytes, imports" $imports
  limit=6144
  [ "${exe##*.}" = scr ] && limit=7168
  [ "$size" -le "$limit" ] || { echo "FAIL: $exe is larger than $limit bytes"; status=1; }
  for dll in $imports; do
    echo "$dll" | grep -qiE "$allowed" || { echo "FAIL: $exe imports $dll"; status=1; }
  done
  [ -n "$imports" ] || { echo "FAIL: $exe imports nothing"; status=1; }
done
exit $status
