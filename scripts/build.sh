#!/usr/bin/env bash
# Builds the Linux program (build/linux/pairvex) and the Windows program
# for 32-bit and 64-bit Windows (build/win32/Pairvex.exe,
# build/win64/Pairvex.exe), with their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
configure() {  # BUILD-DIR [CMAKE-ARGS...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -DPAIRVEX_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}
configure build/linux
configure build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
configure build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
