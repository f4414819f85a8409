#!/usr/bin/env bash
# Runs a Windows test program under Wine for CTest, with the loader of its
# architecture.  Wine's output goes through files: wineserver outlives the
# program and would keep a pipe open.
#
# Wine itself can fail to start a program (its loader or its server); the
# program then never ran: it wrote nothing, and Wine ended with a code of
# its own, saying why on standard error or, with its messages off, nothing
# at all.  The programs these tests run always write something, so such a
# run is tried again, twice; if Wine fails every time, the script exits 125
# and says that Wine failed, so that no exit code of Wine's passes for the
# program's.
#   tests/wine_run.sh PROGRAM.exe [ARGS...]
. "$(dirname "$0")/wine_loader.sh"
export WINEDEBUG=${WINEDEBUG:--all}
loader=$(wine_loader "$1") || { echo "wine_run.sh: $1: not a Windows program" >&2; exit 126; }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# Nothing written but Wine's own lines: the program did not run.
wine_failed() {
    [ ! -s "$out" ] &&
        ! grep -q -v -E '^(wine: |wine client error|wineserver: |[0-9a-f]*:(fixme|err):)' "$err"
}
for attempt in 1 2 3; do
    "$loader" "$@" >"$out" 2>"$err" </dev/null
    rc=$?
    [ $rc != 0 ] && wine_failed || break
    echo "wine_run.sh: Wine failed to run $1 (attempt $attempt, exit $rc):" \
        "$(grep -m1 -E '^(wine: |wine client error|wineserver: )' "$err" || echo "nothing written")" >&2
    rc=125
    sleep 1
done
cat "$out"
grep -v -e '^[0-9a-f]*:fixme:' -e '^[0-9a-f]*:err:' "$err" >&2
exit $rc
