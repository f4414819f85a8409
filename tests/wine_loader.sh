# Sourced by the scripts that run Windows programs under Wine.
#
# wine_loader PROGRAM.exe: prints the Wine loader for the program's
# architecture, read from its PE header.  A 64-bit program goes straight to
# the 64-bit loader: Debian's `wine` wrapper tries the 32-bit one first,
# which cannot start on machines without 32-bit support.  WINE overrides.
wine_loader() {
    if [ -n "${WINE:-}" ]; then
        echo "$WINE"
        return 0
    fi
    local pe machine
    pe=$(od -An -t u4 -j 60 -N 4 "$1" 2>/dev/null | tr -d ' ')
    [ -n "$pe" ] || return 1
    machine=$(od -An -t x2 -j $((pe + 4)) -N 2 "$1" 2>/dev/null | tr -d ' ')
    case $machine in
        8664) if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else echo wine64; fi ;;
        014c) echo wine ;;
        *) return 1 ;;
    esac
}
