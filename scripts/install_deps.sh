#!/usr/bin/env bash
# Installs what the builds and tests need on Debian; does nothing when all
# of it is there already.  Safe to run again.  On a machine that cannot run
# 32-bit programs it also unpacks a recent qemu-i386 into build/tools
# (scripts/fetch_qemu_i386.sh), for the 32-bit Windows tests.
#   scripts/install_deps.sh [MORE-PACKAGES...]
set -euo pipefail
packages=(cmake g++ make googletest
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386
          tmux util-linux clang libclang-rt-14-dev clang-tidy cppcheck groff-base man-db
          lintian dpkg-dev libxml2-utils bash-completion g++-aarch64-linux-gnu qemu-user-static nsis
          rpm rpmlint cpio strace wixl msitools "$@")
missing=()
for p in "${packages[@]}"; do
    # Installed, not merely known (a removed package may leave its
    # configuration behind).
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -qq
    # On a machine that cannot run 32-bit programs, wine32's triggers report
    # "Exec format error"; the packages are installed all the same.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    # Without it the tests still run, on the 64-bit build: no failure here.
    "$(dirname "$0")/fetch_qemu_i386.sh" ||
        echo "install_deps.sh: no qemu-i386 for the 32-bit tests; they will not run" >&2
fi
