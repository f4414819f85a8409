# Sourced by the test scripts: how a check is reported, and how a script
# waits for something to happen instead of sleeping for a guessed time.
#
#   ok NAME, fail NAME      one line each; after any fail, failed is 1
#   expect NAME COMMAND...  ok when the command succeeds, else fail
#   wait_until COMMAND...   runs the command every 50 ms until it succeeds;
#                           false after WAIT_SECONDS (5) seconds
#   screen_of FILE N        screen N of a Wine console driver transcript
failed=0

ok() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failed=1; }

expect() {
    local name=$1
    shift
    if "$@"; then ok "$name"; else fail "$name"; fi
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
