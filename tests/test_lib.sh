# Sourced by the test scripts: how a check is reported, and how a script
# waits for something to happen instead of sleeping for a guessed time.
#
# Every check reports one line, "ok   NAME" or "FAIL NAME: WHY", and is
# counted; finish ends the script with a summary and its status.
#   ok NAME, fail NAME [WHY]
#   expect NAME COMMAND...  ok when the command succeeds, else fail
#   expect_exit NAME WANTED GOT
#                           ok when the exit code GOT is WANTED, else fail
#   expect_output NAME CODE EXPECTED COMMAND...
#                           the command exits with CODE and writes exactly
#                           EXPECTED (printf %b text; each "\n" arrives as
#                           "\r\n" when CRLF=1) to standard output, kept in
#                           out.bin (standard error in err.txt) in the
#                           current directory
#   expect_on_screen NAME FILE N PATTERN
#                           ok when a line of screen N of a Wine console
#                           driver transcript matches PATTERN (grep -E)
#   finish [LABEL]          "LABEL: P passed, F failed", then exits with 1
#                           when a check failed, else 0
# passed and failures are the counts; failed is 1 after any fail.
#   wait_until COMMAND...   runs the command every 50 ms until it succeeds;
#                           false after WAIT_SECONDS (5) seconds
#   screen_of FILE N        screen N of a Wine console driver transcript
#   run_on RUNNER PROGRAM ARGS...
#                           the program, under RUNNER (Wine's or qemu's
#                           script in this folder) when one is given
failed=0 passed=0 failures=0

run_on() {
    local runner=$1
    shift
    if [ -n "$runner" ]; then "$runner" "$@"; else "$@"; fi
}

ok() {
    echo "ok   $1"
    passed=$((passed + 1))
}
fail() {
    echo "FAIL $1${2:+: $2}"
    failures=$((failures + 1))
    failed=1
}

expect() {
    local name=$1
    shift
    if "$@"; then ok "$name"; else fail "$name"; fi
}

expect_exit() {
    if [ "$3" = "$2" ]; then ok "$1: exit $2"; else fail "$1" "exit $3 (want $2)"; fi
}

finish() {
    echo "${1:-$(basename "$0" .sh)}: $passed passed, $failures failed"
    exit $failed
}

wait_until() {
    local tries=$((${WAIT_SECONDS:-5} * 20))
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

screen_of() {
    awk -v n="$2" '/^=== SCREEN /{on = ($3 == n)} /^EXIT CODE/{on = 0} on' "$1"
}

expect_on_screen() {
    if screen_of "$2" "$3" | grep -q -E -- "$4"; then ok "$1"; else fail "$1"; fi
}

expect_output() {
    local name=$1 code=$2 expected=$3 rc
    shift 3
    "$@" >out.bin 2>err.txt
    rc=$?
    if [ "${CRLF:-0}" = 1 ]; then
        printf '%b' "$expected" | perl -pe 's/\n/\r\n/' >want.bin
    else
        printf '%b' "$expected" >want.bin
    fi
    if [ "$rc" = "$code" ] && cmp -s out.bin want.bin; then
        ok "$name"
    else
        fail "$name" "exit $rc (want $code)"
        echo "  got:  $(od -c out.bin | head -5)"
        echo "  want: $(od -c want.bin | head -5)"
    fi
}
