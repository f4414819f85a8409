#!/usr/bin/env bash
# Runs a Windows console program under Wine in a console of its own,
# presses keys into it and writes what the console shows to a
# transcript (console_driver.cpp lists the steps and the dump format).
#   tests/wine_console/run.sh -d TOOLS_DIR [-s COLSxROWS] [-o TRANSCRIPT] [-k] \
#       [-w MS] [-r FILE] [-n | -H] [-W COLSxROWS] [-R] PROGRAM.exe [ARGS...] -- STEP...
#   -d  the folder with console_driver.exe and key_shim.dll, built for the
#       program's architecture
#   -s  the console's buffer, and its window as far as allowed (default 80x25)
#   -o  the transcript (default ./console_driver.out); Wine's own output,
#       if any, is added at its end
#   -k  give the program the Windows _kbhit/_getch (key_shim.dll): Wine's
#       _kbhit never reports PgUp, PgDn, Home, End, the arrows or the
#       function keys, and its _getch drops the function keys
#   -w  the program's time to end after the steps (default 60000 ms), after
#       which the driver ends it (exit status 110)
#   -r  the program's standard output to FILE (NUL: discarded) instead of
#       the console, which stays its standard input and error
#   -n  a console without a window, as a launcher's hidden console
#       (CREATE_NO_WINDOW); otherwise the console has a window, shown, for
#       which the Wine prefix needs "Graphics"="null" (scripts/test.sh sets
#       it in the tests' own prefix)
#   -H  the console's window hidden, as a launcher's or a hidden task's
#       (CREATE_NEW_CONSOLE with SW_HIDE)
#   -W  the window smaller than the buffer, from its top left corner
#   -R  the console's input not processed (no ENABLE_PROCESSED_INPUT):
#       Ctrl+C is read as a key
# Exit status: the program's exit code (its last 8 bits; the transcript's
# EXIT CODE line has all of it); 100..110 when the driver failed
# (100: bad use of this script, 101: Wine did not run the driver, 102..110:
# the driver says why in the transcript).
set -u
. "$(dirname "$0")/../wine_loader.sh"

usage() {
    sed -n '5,6p' "$0" >&2
    exit 100
}

tools='' size=80x25 out=console_driver.out shim=() exit_wait=() redirect=() no_window=()
window=() raw=()
while getopts d:s:o:kw:r:nHW:R opt; do
    case $opt in
        d) tools=$OPTARG ;;
        s) size=$OPTARG ;;
        o) out=$OPTARG ;;
        k) shim=(--shim) ;;
        w) exit_wait=(--exit-wait "$OPTARG") ;;
        r) redirect=(--stdout "$OPTARG") ;;
        n) no_window=(--no-window) ;;
        H) no_window=(--hidden-window) ;;
        W) window=(--window "$OPTARG") ;;
        R) raw=(--raw-input) ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
rm -f "$out"            # a transcript from an earlier run would mislead
program=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    program+=("$1")
    shift
done
[ $# -gt 0 ] && shift
if [ -z "$tools" ] || [ ${#program[@]} = 0 ]; then
    usage
fi
for f in console_driver.exe key_shim.dll; do
    [ -f "$tools/$f" ] || { echo "run.sh: no $f in $tools" >&2; exit 100; }
done
loader=$(wine_loader "${program[0]}") ||
    { echo "run.sh: ${program[0]}: not a Windows program" >&2; exit 100; }

winpath() {  # the Windows name of a Unix path, through Wine's drive Z:
    printf 'Z:%s' "$(readlink -f -- "$1" | tr / '\\')"
}
[ ${#shim[@]} = 0 ] || shim+=("$(winpath "$tools/key_shim.dll")")
if [ ${#redirect[@]} = 2 ] && [ "${redirect[1]}" != NUL ]; then
    : >"${redirect[1]}"  # so that its Windows name can be read
    redirect[1]=$(winpath "${redirect[1]}")
fi

# No terminal on any standard handle: then the driver starts with no
# console and makes one of its own.  Files, not pipes: the wineserver that
# Wine may start keeps them open after the run.  No display either, so that
# nothing in the program can open a window on one.
log=$(mktemp)
WINEDEBUG=${WINEDEBUG:--all} env -u DISPLAY -u WAYLAND_DISPLAY \
    "$loader" "$tools/console_driver.exe" --out "$(winpath "$out")" --size "$size" "${window[@]}" "${shim[@]}" "${exit_wait[@]}" "${redirect[@]}" "${no_window[@]}" "${raw[@]}" \
    "$@" -- "$(winpath "${program[0]}")" "${program[@]:1}" </dev/null >"$log" 2>&1
rc=$?
if [ ! -f "$out" ] && { [ $rc -lt 100 ] || [ $rc -gt 110 ]; }; then
    echo "Wine did not run the driver (exit status $rc)" >"$out"
    rc=101
fi
if [ -s "$log" ]; then
    { echo "--- what Wine and the driver wrote outside the console"; cat "$log"; } >>"$out"
fi
rm -f "$log"
exit $rc
