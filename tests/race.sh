#!/usr/bin/env bash
# A file that comes and goes while the program runs: another process links
# and unlinks x over and over, and every answer must be one that some
# moment had, "not found" or the verdict for x as it is (10 bytes, written
# at one known second), never a size or time x never had.  Runs for about
# SECONDS_TO_RUN seconds (10), or until the first wrong answer.
#
#   tests/race.sh PROGRAM [RUNNER]     the Linux build (RUNNER: qemu_run.sh)
#   tests/race.sh PROGRAM.exe RUNNER   the Windows build under Wine
set -u
. "$(dirname "$0")/test_lib.sh"
prog=$(readlink -f "$1")
runner=${2:+$(readlink -f "$2")}
export WINEDEBUG=-all
work=$(mktemp -d /tmp/pairvex-race-XXXXXX) || exit 1
churn=""
trap '[ -n "$churn" ] && kill "$churn" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
nl='\n'
case $prog in *.exe) nl='\r\n' ;; esac

run() { run_on "$runner" "$prog" "$@"; }

printf 0123456789 >src
touch -d '2024-03-05 18:00:00 UTC' src
printf xy >y
touch -d '2024-03-05 18:00:00 UTC' y
t=$(date -u -d '2024-03-05 18:00:00' +%s)
perl -e 'while (1) { link "src", "x"; unlink "x" }' &
churn=$!

# The answers that some moment had, as "CODE|OUTPUT|".
missing=$(printf '3|File x not found%b|' "$nl")
by_size=$(printf '1|File x (10) is larger than y (2) (1)%b|' "$nl")
by_time=$(printf '0|Debug: Compare t1:%s  t2:%s%bFile x and y have the same date and time (0)%b|' \
    "$t" "$t" "$nl" "$nl")
runs=0 wrong=0 found=0 missed=0
end=$((SECONDS + ${SECONDS_TO_RUN:-10}))
while [ $SECONDS -lt $end ] && [ $wrong = 0 ]; do
    for args in "/size /v" "/datetime /debug /v"; do
        # $args splits into the switches.
        # shellcheck disable=SC2086
        out=$(run x y $args; echo "rc=$?")
        got="${out##*rc=}|${out%rc=*}|"
        runs=$((runs + 1))
        case $got in
        "$missing") missed=$((missed + 1)) ;;
        "$by_size" | "$by_time") found=$((found + 1)) ;;
        *)
            wrong=$((wrong + 1))
            echo "FAIL x y $args: $(printf '%s' "$got" | od -c | head -4)"
            ;;
        esac
    done
done
if [ $wrong = 0 ]; then
    ok "no answer that no moment had, in $runs runs ($found found x, $missed did not)"
else
    fail "an answer that no moment had, in $runs runs"
fi
finish race
