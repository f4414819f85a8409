#!/usr/bin/env bash
# The Windows program is linked statically: it may import system DLLs only.
set -u
dlls=$(i686-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
echo "$dlls"
bad=$(echo "$dlls" | grep -v -i -x -E 'kernel32\.dll|user32\.dll|msvcrt\.dll')
[ -z "$bad" ] || { echo "not a system DLL: $bad"; exit 1; }
