#!/usr/bin/env bash
# The Windows program is linked statically: it may import system DLLs only.
#   tests/check_imports.sh OBJDUMP PROGRAM.exe
set -u
dlls=$("$1" -p "$2" | sed -n 's/^\s*DLL Name: //p')
echo "$dlls"
[ -n "$dlls" ] || { echo "no imports read"; exit 1; }
bad=$(echo "$dlls" | grep -v -i -x -E 'kernel32\.dll|user32\.dll|msvcrt\.dll')
[ -z "$bad" ] || { echo "not a system DLL: $bad"; exit 1; }
