#!/usr/bin/env bash
# Runs a command where 32-bit x86 programs run, on a machine whose kernel
# refuses them ("Exec format error"): in a private user and mount namespace
# whose own binfmt_misc (Linux 6.7 and later) sends 32-bit x86 ELF files,
# Wine's 32-bit loader among them, through qemu-i386 user-mode emulation.
# The 64-bit parts of Wine (wineserver, a 64-bit prefix's services) run
# natively.  Nothing changes for the rest of the machine.
#
#   tests/emulate32.sh --check       says whether the emulation can run here
#                                    (exit 0), or why not (exit 1)
#   tests/emulate32.sh COMMAND...    COMMAND in the namespace; 125 and the
#                                    reason on standard error when refused
#
# qemu-i386 must be 8.1 or later (7.2 fails in Wine's address-space
# reservation).  PAIRVEX_QEMU_I386 names one; otherwise the one that
# scripts/install_deps.sh unpacks into build/tools, or the system's.
set -u
self=$(readlink -f "$0")
root=$(dirname "$(dirname "$self")")

# The register line of binfmt_misc: 32-bit little-endian x86 executables
# (e_ident class 1, data 1; e_type 2; e_machine 3), opened at once (F) so
# that the interpreter works inside the namespace too.
register_line() {  # QEMU
    local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf ':pairvex-i386:M::%s:%s:%s:F' "$magic" "$mask" "$1"
}

if [ "${1:-}" = --inner ]; then
    shift
    qemu=$1
    shift
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null || {
        echo "emulate32.sh: no binfmt_misc of this namespace's own (Linux 6.7 or later needed)" >&2
        exit 125
    }
    register_line "$qemu" >/proc/sys/fs/binfmt_misc/register || {
        echo "emulate32.sh: could not register $qemu for 32-bit programs" >&2
        exit 125
    }
    exec "$@"
fi

qemu_recent() {  # QEMU: 8.1 or later
    local major minor
    read -r major minor < <("$1" --version 2>/dev/null |
        sed -n '1s/.*version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
    [ -n "${major:-}" ] && { [ "$major" -gt 8 ] || { [ "$major" = 8 ] && [ "$minor" -ge 1 ]; }; }
}

find_qemu() {
    local q
    for q in "${PAIRVEX_QEMU_I386:-}" "$root/build/tools/qemu-user/usr/bin/qemu-i386" \
        /usr/bin/qemu-i386 /usr/bin/qemu-i386-static; do
        [ -n "$q" ] && [ -x "$q" ] && qemu_recent "$q" && { echo "$q"; return 0; }
    done
    return 1
}

# refused: the reason the emulation cannot run here, or nothing.
refused() {
    local qemu
    qemu=$(find_qemu) || { echo "no qemu-i386 8.1 or later (scripts/install_deps.sh fetches one)"; return; }
    [ -x /usr/lib/wine/wine ] || { echo "no 32-bit Wine loader (package wine32:i386)"; return; }
    unshare --user --map-root-user --mount true 2>/dev/null ||
        { echo "this kernel gives no private user and mount namespace"; return; }
    unshare --user --map-root-user --mount \
        sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>/dev/null ||
        { echo "this kernel gives a namespace no binfmt_misc of its own (Linux 6.7 or later)"; return; }
}

if [ "${1:-}" = --check ]; then
    reason=$(refused)
    [ -z "$reason" ] && exit 0
    echo "$reason"
    exit 1
fi
[ $# -gt 0 ] || { sed -n '2,13p' "$self" >&2; exit 125; }
reason=$(refused)
[ -z "$reason" ] || { echo "emulate32.sh: $reason" >&2; exit 125; }
exec unshare --user --map-root-user --mount "$self" --inner "$(find_qemu)" "$@"
