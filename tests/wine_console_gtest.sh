#!/usr/bin/env bash
# Runs a Windows GoogleTest program inside a headless Wine console (the
# console functions need one), and reports its failures.
#   tests/wine_console_gtest.sh TOOLS_DIR PROGRAM.exe
#   (TOOLS_DIR: console_driver.exe and key_shim.dll, see wine_console/run.sh)
set -u
tools=$1 prog=$2
run=$(dirname "$0")/wine_console/run.sh
work=$(mktemp -d /tmp/pairvex-wcon-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
xml="Z:$(echo "$work/result.xml" | tr / '\\')"
bash "$run" -d "$tools" -s 80x50 -o "$work/transcript" "$prog" "--gtest_output=xml:$xml" -- >/dev/null 2>&1
rc=$?
if [ -f "$work/result.xml" ]; then
    grep -o 'tests="[0-9]*" failures="[0-9]*"' "$work/result.xml" | head -1
    grep -A3 '<failure' "$work/result.xml"
fi
[ $rc = 0 ] || { echo "exit $rc"; cat "$work/transcript"; }
exit $rc
