#!/usr/bin/env bash
# Builds the Linux program (build/linux/pairvex) and the Windows program
# for 32-bit and 64-bit Windows (build/win32/Pairvex.exe,
# build/win64/Pairvex.exe), with their tests.  scripts/install_deps.sh
# installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for tool in cmake make g++ i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=("the googletest sources")
if [ ${#missing[@]} -gt 0 ]; then
    echo "build.sh: missing ${missing[*]}; scripts/install_deps.sh installs them" >&2
    exit 1
fi
jobs=$(nproc)
configure() {  # BUILD-DIR [CMAKE-ARGS...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -DPAIRVEX_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}
configure build/linux
configure build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw_i686.cmake
configure build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw_x86_64.cmake
