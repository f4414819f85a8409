#!/usr/bin/env bash
# Installs what the builds and tests need on Debian; does nothing when all
# of it is there already.  Safe to run again.
#   scripts/install_deps.sh [MORE-PACKAGES...]
set -euo pipefail
packages=(cmake g++ make googletest
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386
          tmux util-linux clang libclang-rt-14-dev clang-tidy cppcheck groff-base man-db
          lintian dpkg-dev libxml2-utils bash-completion g++-aarch64-linux-gnu qemu-user-static nsis "$@")
missing=()
for p in "${packages[@]}"; do
    # Installed, not merely known (a removed package may leave its
    # configuration behind).
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
# On a machine that cannot run 32-bit programs, wine32's triggers report
# "Exec format error"; the packages are installed all the same.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
