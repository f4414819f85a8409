#!/bin/sh
# Installs the program of this folder, its man page and its bash completion
# under PREFIX (/usr/local unless PREFIX is set or --prefix is given), or
# with --uninstall removes exactly those three files again: the folders,
# and anything else in them, stay.  A prefix of the user's own, such as
# ~/.local, needs no root.
#   ./install.sh [--prefix DIR] [--uninstall]
set -eu
umask 022  # folders it makes are readable by all, whatever the caller's umask
here=$(cd "$(dirname "$0")" && pwd)
prefix=${PREFIX:-/usr/local}
uninstall=0
while [ $# -gt 0 ]; do
    case $1 in
        --prefix) [ $# -gt 1 ] || { echo "install.sh: --prefix needs a folder" >&2; exit 2; }
                  prefix=$2; shift ;;
        --prefix=*) prefix=${1#--prefix=} ;;
        --uninstall) uninstall=1 ;;
        -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "install.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
    esac
    shift
done
[ -n "$prefix" ] || { echo "install.sh: the prefix is empty" >&2; exit 2; }
prefix=${prefix%/}

# Each file of this folder, where it goes under the prefix, and its mode.
# The one list that installing and uninstalling both read.
files='pairvex bin/pairvex 755
pairvex.1 share/man/man1/pairvex.1 644
pairvex.bash share/bash-completion/completions/pairvex 644'

cannot() {  # WHAT
    again="PREFIX=\$HOME/.local $0"
    [ $uninstall = 0 ] || again="$again --uninstall"
    echo "install.sh: cannot $1 under $prefix: run it as root, or choose a prefix of your own:" >&2
    echo "  $again" >&2
    exit 1
}

if [ $uninstall = 1 ]; then
    echo "$files" | while read -r source target mode; do
        if [ -e "$prefix/$target" ] || [ -L "$prefix/$target" ]; then
            rm -f "$prefix/$target" 2>/dev/null || cannot "remove $target"
            echo "removed $prefix/$target"
        fi
    done
    exit 0
fi

echo "$files" | while read -r source target mode; do
    dir=$(dirname "$prefix/$target")
    mkdir -p "$dir" 2>/dev/null || cannot "make $dir"
    # Copied beside the target and renamed over it, so that a program
    # running from the old file keeps it and no reader sees half a file.
    temporary="$dir/.$(basename "$target").new$$"
    cp "$here/$source" "$temporary" 2>/dev/null || { rm -f "$temporary"; cannot "write $target"; }
    chmod "$mode" "$temporary"
    mv -f "$temporary" "$prefix/$target" || { rm -f "$temporary"; cannot "write $target"; }
    echo "installed $prefix/$target"
done
case :$PATH: in
    *:"$prefix/bin":*) ;;
    *) echo "install.sh: $prefix/bin is not on your PATH; add it to use pairvex by name" ;;
esac
