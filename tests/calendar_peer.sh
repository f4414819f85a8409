#!/usr/bin/env bash
# Checks the program's days and times against the system's own tools, in
# zones without daylight saving: /DATE and /TIME must agree with the
# calendar day and clock time that `date -d @T` prints, and /DATETIME with
# `test a -nt b` and `test a -ot b`.  The times are random, from 1905 to
# 2440 (inside what an ext4 file system keeps), so many lie before 1970 or
# after 2038; some carry a fraction of a second, which the program drops
# downward.
#
# The Windows build computes its times by its own path (file times as Wine
# reports them, the system's split into calendar fields, the runtime's
# zone), so it is checked the same way, in the zones where Wine and the
# runtime agree.
#
#   tests/calendar_peer.sh PROGRAM [PAIRS [RUNNER]]     the Linux build; RUNNER
#                                                       runs one of another
#                                                       architecture
#   tests/calendar_peer.sh PROGRAM.exe PAIRS RUNNER     under Wine
set -u
. "$(dirname "$0")/test_lib.sh"
. "$(dirname "$0")/wine_loader.sh"
prog=$(readlink -f "$1")
pairs=${2:-32}
runner=${3:+$(readlink -f "$3")}
export WINEDEBUG=-all
# tmpfs keeps any time; some disk file systems cut times before 1901 or
# after 2038.
work=$(mktemp -d /dev/shm/pairvex-peer-XXXXXX 2>/dev/null || mktemp -d /tmp/pairvex-peer-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# Zones and their standard-time offsets in seconds west of UTC; Windows
# reads only a three-letter name and an offset in hours.
zones=("UTC0" "EST5" "JST-9" "<+0545>-5:45")
wests=(0 18000 -32400 -20700)
case $prog in *.exe) zones=("${zones[@]:0:3}") ;; esac

run() { run_on "$runner" "$prog" "$@"; }

# Sets r to a random number from 0 to $1 - 1 ($1 below 2^45).
random() { r=$(( ((RANDOM << 30) | (RANDOM << 15) | RANDOM) % $1 )); }

# Sets t to a random whole second: a third before 1970, a third up to
# 2038, a third after 2038.
random_time() {
    case $((RANDOM % 3)) in
    0) random 2051222400; t=$((r - 2051222400)) ;;  # 1905-01-01 to 1969
    1) random 2147483648; t=$r ;;                   # 1970 to 2038-01-19
    2) random 12700000000; t=$((r + 2147483648)) ;; # 2038 to 2440
    esac
}

# Fractions of a second, and the same as the part above the whole second
# below a negative time (-5 and a quarter is -4.75).
fractions=("" ".25" ".5" ".999999999")
complements=("" ".75" ".5" ".000000001")

# Sets s to "@T" plus the K-th fraction, a time within the whole second T.
stamp() {
    if [ "$2" = 0 ]; then s="@$1"
    elif [ "$1" -ge 0 ]; then s="@$1${fractions[$2]}"
    else s="@-$(( -$1 - 1 ))${complements[$2]}"
    fi
}

# Sets want to 0, 1 or 2 as $1 equals, exceeds or falls below $2.
verdict() {
    if [ "$1" -gt "$2" ]; then want=1; elif [ "$1" -lt "$2" ]; then want=2; else want=0; fi
}

# judge NAME GOT RC ARGS...: the program wrote and returned $want.
judge() {
    local name=$1 got=$2 rc=$3
    shift 3
    if [ "$rc" = "$want" ] && [ "$got" = "$want" ]; then
        ok "$name"
    else
        fail "$name" "$* gave '$got', exit $rc; want $want"
    fi
}

# The Windows build's checks of a zone run in one batch file, in one start
# of Wine's cmd, which starts the program for each (a start of Wine costs
# far more than a program started inside it, above all under emulation):
# queued by check, run and judged by run_batch.  Each run's output is
# followed by a line of its own, ":CODE:N", so that a stray newline in the
# output shows as a wrong answer.
batch=0
case $prog in *.exe) batch=1 ;; esac
queued_names=() queued_args=() queued_wants=()

check() {  # check NAME ARGS...; wants $want as text and exit code
    local name=$1
    shift
    if [ $batch = 1 ]; then
        queued_names+=("$name") queued_args+=("$*") queued_wants+=("$want")
        return
    fi
    local got
    got=$(run "$@")
    local rc=$?
    judge "$name" "$got" "$rc" "$@"
}

# Runs the queued checks in one cmd under Wine, judges each and empties
# the queue.  Wine failing to start is tried again, twice, as
# tests/wine_run.sh does: then nothing at all was written.
run_batch() {
    local k loader attempt
    loader=$(wine_loader "$prog") || { fail "$prog is not a Windows program"; return; }
    [ -f Pairvex.exe ] || cp "$prog" Pairvex.exe
    {
        echo "@echo off"
        for k in "${!queued_args[@]}"; do
            echo "Pairvex.exe ${queued_args[k]}"
            echo "echo :%ERRORLEVEL%:$k"
        done
    } | sed 's/$/\r/' >checks.bat
    for attempt in 1 2 3; do
        "$loader" cmd /c checks.bat >batch.out 2>batch.err </dev/null
        [ -s batch.out ] && break
        echo "calendar_peer.sh: Wine failed to run cmd (attempt $attempt):" \
            "$(grep -m1 -E '^(wine: |wine client error|wineserver: )' batch.err || echo "nothing written")" >&2
        sleep 1
    done
    tr -d '\r' <batch.out >batch.txt
    for k in "${!queued_args[@]}"; do
        local line got rc
        want=${queued_wants[k]}
        line=$(grep -m1 -E ":[0-9]+:$k\$" batch.txt)
        got=${line%:*:*}
        rc=${line%:*}
        rc=${rc##*:}
        [ -n "$line" ] || { got="(no answer)"; rc="?"; }
        # shellcheck disable=SC2086
        judge "${queued_names[k]}" "$got" "$rc" ${queued_args[k]}
    done
    queued_names=() queued_args=() queued_wants=()
}

# The pairs, shared by every zone: independent times, one clock time on
# different days, the two seconds around local midnight in each zone in
# turn, times within an hour, equal times.
: >times
stamps=()
for i in $(seq 1 "$pairs"); do
    random_time
    a=$t
    case $((i % 5)) in
    0) random_time; b=$t ;;
    1) b=$((a + (RANDOM % 2000 - 1000) * 86400)) ;;
    2) a=$(( (a / 86400) * 86400 + wests[i / 5 % ${#zones[@]}] - 1 )); b=$((a + 1)) ;;
    3) b=$((a + RANDOM % 7200 - 3600)) ;;
    4) b=$a ;;
    esac
    # Within one second the program sees equal times where test sees the
    # fraction, so equal seconds get equal fractions.
    ka=$((RANDOM % 4))
    kb=$ka
    [ "$a" != "$b" ] && kb=$((RANDOM % 4))
    stamp "$a" $ka; touch -d "$s" "a$i" && echo "$s" >>times || exit 1
    stamp "$b" $kb; touch -d "$s" "b$i" && echo "$s" >>times || exit 1
    stamps+=("$a" "$b")
done
mapfile -t kept < <(for i in $(seq 1 "$pairs"); do echo "a$i"; echo "b$i"; done | xargs stat -c %Y)
if [ "${kept[*]}" != "${stamps[*]}" ]; then
    fail "the file system did not keep the times"
    finish "calendar peer"
fi

for z in "${!zones[@]}"; do
    export TZ=${zones[z]}
    # One date process per zone: the day and clock time of every file.
    mapfile -t cal < <(date -f times '+%Y%m%d %H%M%S')
    [ ${#cal[@]} = $((2 * pairs)) ] || { fail "date gave ${#cal[@]} lines"; finish "calendar peer"; }
    for i in $(seq 1 "$pairs"); do
        read -r day_a clock_a <<<"${cal[2 * i - 2]}"
        read -r day_b clock_b <<<"${cal[2 * i - 1]}"
        verdict "$day_a" "$day_b"
        check "$TZ /DATE ($day_a, $day_b)" "a$i" "b$i" /date
        verdict "1$clock_a" "1$clock_b"
        check "$TZ /TIME ($clock_a, $clock_b)" "a$i" "b$i" /time
        if test "a$i" -nt "b$i"; then want=1; elif test "a$i" -ot "b$i"; then want=2; else want=0; fi
        check "$TZ /DATETIME (${stamps[2 * i - 2]}, ${stamps[2 * i - 1]})" "a$i" "b$i" /datetime
    done
    [ $batch = 1 ] && run_batch
done

finish "calendar peer"
