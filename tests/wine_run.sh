#!/usr/bin/env bash
# Runs a Windows test program under Wine for CTest, with the loader of its
# architecture.  Wine's output goes through files: wineserver outlives the
# program and would keep a pipe open.
#
# Wine itself can fail to start a program (on a busy machine, its loader or
# its server); it then says so on standard error in lines of its own, and
# the program never ran.  Such a run is tried again, twice; if Wine fails
# every time, the script exits 125 and says that Wine failed, so that no
# exit code of Wine's passes for the program's.
#   tests/wine_run.sh PROGRAM.exe [ARGS...]
. "$(dirname "$0")/wine_loader.sh"
export WINEDEBUG=${WINEDEBUG:--all}
loader=$(wine_loader "$1") || { echo "wine_run.sh: $1: not a Windows program" >&2; exit 126; }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# Lines that only Wine writes, when it could not run the program.
wine_failed() {
    [ ! -s "$out" ] && grep -q -E '^(wine: |wine client error|wineserver: )' "$err"
}
for attempt in 1 2 3; do
    "$loader" "$@" >"$out" 2>"$err" </dev/null
    rc=$?
    [ $rc != 0 ] && wine_failed || break
    echo "wine_run.sh: Wine failed to run $1 (attempt $attempt, exit $rc):" \
        "$(grep -m1 -E '^(wine: |wine client error|wineserver: )' "$err")" >&2
    rc=125
    sleep 1
done
cat "$out"
grep -v -e '^[0-9a-f]*:fixme:' -e '^[0-9a-f]*:err:' "$err" >&2
exit $rc
