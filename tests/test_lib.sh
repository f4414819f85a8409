# Sourced by the test scripts: how a check is reported, and how a script
# waits for something to happen instead of sleeping for a guessed time.
#
#   ok NAME, fail NAME      one line each; after any fail, failed is 1
#   expect NAME COMMAND...  ok when the command succeeds, else fail
#   expect_exit NAME WANTED GOT
#                           ok when the exit code GOT is WANTED, else fail
#   wait_until COMMAND...   runs the command every 50 ms until it succeeds;
#                           false after WAIT_SECONDS (5) seconds
#   screen_of FILE N        screen N of a Wine console driver transcript
#   expect_on_screen NAME FILE N PATTERN
#                           ok when a line of that screen matches PATTERN
#                           (grep -E)
#
# The tables of runs count instead, and name only what fails:
#   expect_output NAME CODE EXPECTED COMMAND...
#                           the command exits with CODE and writes exactly
#                           EXPECTED (printf %b text; each "\n" arrives as
#                           "\r\n" when CRLF=1) to standard output, kept in
#                           out.bin in the current directory
#   expect_code NAME CODE GOT   GOT is CODE
# passed and failures are the counts.
failed=0
passed=0 failures=0

ok() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failed=1; }

expect() {
    local name=$1
    shift
    if "$@"; then ok "$name"; else fail "$name"; fi
}

expect_exit() {
    if [ "$3" = "$2" ]; then ok "$1: exit $2"; else fail "$1: exit $3 (want $2)"; fi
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

count_result() {  # NAME OK? WHY
    if [ "$2" = 1 ]; then
        passed=$((passed + 1))
    else
        failures=$((failures + 1))
        echo "FAIL $1: $3"
    fi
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
        count_result "$name" 1
    else
        count_result "$name" 0 "exit $rc (want $code)"
        echo "  got:  $(od -c out.bin | head -5)"
        echo "  want: $(od -c want.bin | head -5)"
    fi
}

expect_code() {
    if [ "$3" = "$2" ]; then count_result "$1" 1; else count_result "$1" 0 "exit $3 (want $2)"; fi
}
