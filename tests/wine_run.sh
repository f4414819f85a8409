#!/usr/bin/env bash
# Runs a Windows test program under Wine for CTest, with the loader of its
# architecture.  Wine's output goes through files: wineserver outlives the
# program and would keep a pipe open.
#   tests/wine_run.sh PROGRAM.exe [ARGS...]
. "$(dirname "$0")/wine_loader.sh"
export WINEDEBUG=${WINEDEBUG:--all}
loader=$(wine_loader "$1") || { echo "wine_run.sh: $1: not a Windows program" >&2; exit 126; }
out=$(mktemp) err=$(mktemp)
"$loader" "$@" >"$out" 2>"$err" </dev/null
rc=$?
cat "$out"
grep -v -e '^[0-9a-f]*:fixme:' -e '^[0-9a-f]*:err:' "$err" >&2
rm -f "$out" "$err"
exit $rc
