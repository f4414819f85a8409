#!/usr/bin/env bash
# Runs a Windows test program under Wine for CTest.  Wine's output goes
# through files: wineserver outlives the program and would keep a pipe open.
export WINEDEBUG=${WINEDEBUG:--all}
out=$(mktemp) err=$(mktemp)
wine "$@" >"$out" 2>"$err" </dev/null
rc=$?
cat "$out"
grep -v -e '^[0-9a-f]*:fixme:' -e '^[0-9a-f]*:err:' "$err" >&2
rm -f "$out" "$err"
exit $rc
