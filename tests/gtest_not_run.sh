#!/usr/bin/env bash
# Names the tests of a GoogleTest program that this build cannot run, with
# the reason, and ends with 77, which CTest reports as skipped; ends with 1
# when the pattern names no test of the program (a skip that skips nothing
# hides a renamed test).
#   tests/gtest_not_run.sh REASON PATTERN [RUNNER] PROGRAM
set -u
reason=$1 pattern=$2
shift 2
names=$("$@" --gtest_list_tests --gtest_filter="$pattern" |
    awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }')
if [ -z "$names" ]; then
    echo "FAIL no test of $(basename "${!#}") matches $pattern"
    exit 1
fi
for name in $names; do
    echo "not run: $name: $reason"
done
exit 77
