#!/usr/bin/env bash
# Builds the Linux program (build/linux/pairvex), the Windows program for
# 32-bit and 64-bit Windows (build/win32/Pairvex.exe,
# build/win64/Pairvex.exe) and the Linux program for arm64
# (build/arm64/pairvex), with their tests; or only the builds named.  With
# both Windows builds, the installer of both programs too
# (build/win32/Pairvex-VERSION-setup.exe), and the Windows Installer
# packages (build/win32/Pairvex-VERSION-x64.msi and -x86.msi), with
# SHA256SUMS of the three.  Each Linux build makes its
# packages too: the .deb, the RPM and the static tarball, with SHA256SUMS
# (cmake/linux_packages.cmake).
# scripts/install_deps.sh installs what it needs.
#   scripts/build.sh [linux] [win32] [win64] [arm64]
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(linux win32 win64 arm64)
declare -A tools=([linux]=g++ [win32]=i686-w64-mingw32-g++-posix [win64]=x86_64-w64-mingw32-g++-posix
                  [arm64]=aarch64-linux-gnu-g++)
declare -A toolchains=([linux]="" [win32]=cmake/mingw_i686.cmake [win64]=cmake/mingw_x86_64.cmake
                       [arm64]=cmake/linux_aarch64.cmake)
missing=()
for tool in cmake make; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
installer=0
[[ " ${builds[*]} " == *" win32 "* && " ${builds[*]} " == *" win64 "* ]] && installer=1
if [ $installer = 1 ]; then
    for tool in makensis wixl msibuild msiinfo; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
fi
for b in "${builds[@]}"; do
    [ -n "${tools[$b]:-}" ] || { echo "build.sh: no build called $b" >&2; exit 1; }
    command -v "${tools[$b]}" >/dev/null || missing+=("${tools[$b]}")
done
[[ " ${builds[*]} " == *" linux "* || " ${builds[*]} " == *" arm64 "* ]] &&
    ! command -v rpmbuild >/dev/null && missing+=(rpmbuild)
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
declare -A options=([win32]=-DPAIRVEX_WIN64_BUILD=$PWD/build/win64)
for b in "${builds[@]}"; do
    configure "build/$b" ${toolchains[$b]:+-DCMAKE_TOOLCHAIN_FILE=${toolchains[$b]}} ${options[$b]:-}
    case $b in linux|arm64) cmake --build "build/$b" --target packages >/dev/null ;; esac
done
if [ $installer = 1 ]; then
    cmake --build build/win32 --target installer >/dev/null
    cmake --build build/win32 --target msi >/dev/null
fi
