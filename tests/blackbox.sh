#!/usr/bin/env bash
# Runs the built program on real files and checks exit code and the exact
# bytes of standard output.
#
#   tests/blackbox.sh PROGRAM [RUNNER]  the Linux build; RUNNER runs one of
#                                       another architecture (qemu_run.sh)
#   tests/blackbox.sh PROGRAM.exe RUNNER
#                                       the Windows build under Wine
#                                       (wine_run.sh), where every "\n"
#                                       arrives as "\r\n"
set -u
. "$(dirname "$0")/test_lib.sh"
prog=$(readlink -f "$1")
runner=${2:+$(readlink -f "$2")}
windows=0
case $prog in *.exe) windows=1 ;; esac
export WINEDEBUG=-all
work=$(mktemp -d /tmp/pairvex-blackbox-XXXXXX) || exit 1
far=""
reachable=""
trap 'chmod -R u+rwx "$work"; rm -rf "$work" $far $reachable' EXIT
cd "$work" || exit 1
chmod 755 "$work"
[ $windows = 1 ] && CRLF=1  # every "\n" arrives as "\r\n"
# A third name's message names the help as each system's users ask for it.
too_many='Too many parameters: use pairvex --help for help\n'
[ $windows = 1 ] && too_many='Too many parameters: use Pairvex /? for help\n'

run() { run_on "$runner" "$prog" "$@"; }

# check NAME CODE EXPECTED ARGS...: EXPECTED is printf %b text with "\n" ends.
check() {
    local name=$1 code=$2 expected=$3
    shift 3
    expect_output "$name" "$code" "$expected" run "$@"
}

# Fixtures: sizes and last-write times set here.
stamp() { touch -d "$1" "$2"; }
printf 12345 >small; stamp '2024-03-05 18:00:00 UTC' small
printf 54321 >same5; stamp '2024-03-05 20:00:00 UTC' same5
printf 0123456789 >big; stamp '2024-03-04 18:00:00 UTC' big
: >empty; stamp '2024-03-05 18:00:00 UTC' empty
: >old; stamp '1960-01-01 00:00:00 UTC' old
: >future; stamp '2041-01-01 00:00:00 UTC' future
: >eve; stamp '1969-12-31 23:59:59 UTC' eve
: >epoch; stamp '1970-01-01 00:00:00 UTC' epoch
: >late; stamp '2024-03-05 14:00:00 UTC' late
: >midnight; stamp '2024-03-05 15:00:00 UTC' midnight
truncate -s 4294967297 sparse
printf x >'%s'; printf xy >'%n'
printf abc >$'\xff\xfe'; stamp '2024-03-05 18:00:00 UTC' $'\xff\xfe'
mkdir sub; stamp '2024-03-01 10:00:00 UTC' sub
mkdir locked; : >locked/inner; chmod 000 locked
longname=$(printf 'n%.0s' $(seq 1 5000))
t_small=$(date -u -d '2024-03-05 18:00:00' +%s)
t_same5=$((t_small + 7200))
t_late=$(date -u -d '2024-03-05 14:00:00' +%s)

check "equal sizes" 0 '0' small same5
check "larger, verbose" 1 'File big (10) is larger than small (5) (1)\n' big small /v
check "smaller, crlf" 2 '2\n' small big /crlf
check "verbose ignores crlf" 2 'File small (5) is smaller than big (10) (2)\n' small big -V -CRLF
check "same date in UTC" 0 'File small and same5 have the same date (0)\n' small same5 /DATE /v
check "older date" 2 'File big has an older date than small (2)\n' big small /date /v
check "newer date" 1 'File small as a newer date than big (1)\n' small big /date /v
check "older date and time" 2 'File small has a older date and time than same5 (2)\n' small same5 /datetime /v
check "same time of day" 0 'File small and big have the same time (0)\n' small big /time /v
check "all: same everything" 0 'File small and small have the same date, time and size (0)\n' small small /all /v
check "all: sizes decide" 1 'File small (5) is larger than empty (0) (1)\n' small empty /all /v
check "all: equal sizes, times decide" 1 'File same5 has a newer date and time than small (1)\n' same5 small /all /v
check "all then size" 2 '2' empty small /all /size
check "debug, size mode" 0 "Debug: Compare t1:$t_small  t2:$t_same5\n0" small same5 /debug
check "debug, date mode" 0 "Debug: Compare t1:$t_small  t2:$t_same5\ntcmp1:19787  tcmp2:19787\n0" small same5 /debug /date
check "debug, all mode" 1 "Debug: Compare t1:$t_small  t2:$t_small\ncompare /ALL\n1" small empty /debug /all
check "before 1970 and after 2038 in 64 bits" 2 'Debug: Compare t1:-315619200  t2:2240611200\n2\n' old future /debug /datetime /crlf /size
check "before 1970 against 2024" 2 '2' old small /datetime
check "after 2038 against 2024" 1 '1' future small /datetime
check "after 2038, by date" 1 'Debug: Compare t1:2240611200  t2:1709661600\ntcmp1:25933  tcmp2:19787\n1' future small /date /debug
check "1969 is day -1" 2 'Debug: Compare t1:-1  t2:0\ntcmp1:-1  tcmp2:0\n2' eve epoch /date /debug
check "1969 keeps its clock time" 1 'Debug: Compare t1:-1  t2:0\ntcmp1:86399  tcmp2:0\n1' eve epoch /time /debug
check "1960 by date" 2 'Debug: Compare t1:-315619200  t2:-1\ntcmp1:-3653  tcmp2:-1\n2' old eve /date /debug
check "4 GiB + 1 against empty" 1 'File sparse (4294967297) is larger than empty (0) (1)\n' sparse empty /v
check "file1 missing" 3 'File nope not found\n' nope small /v /debug /crlf
check "file2 missing" 3 'File nope not found\n' small nope
check "both missing" 3 'File nope1 not found\n' nope1 nope2
check "empty name" 3 'File  not found\n' '' small
check "too many" 3 "$too_many" small same5 big /?
check "percent names" 2 'File %s (1) is smaller than %n (2) (2)\n' '%s' '%n' /v
check "long path" 3 "File $longname not found\n" "$longname" small
check "pattern has size 0" 2 '2' 's*' big
check "pattern exists" 0 'File sm?ll and small have the same date (0)\n' 'sm?ll' small /date /v
check "directory" 2 'File sub has an older date than small (2)\n' sub small /date /v
many=(small same5); for i in $(seq 1 98); do many+=(/v); done
check "100 arguments, 98 switches" 0 'File small and same5 are the same size (5) (0)\n' "${many[@]}"
many=(); for i in $(seq 1 100); do many+=("name$i"); done
check "100 names" 3 "$too_many" "${many[@]}"
check "unknown switches ignored" 0 '0' -x small -help same5 -

# Standard output that cannot be written still leaves the verdict.
run small big /v >&- 2>/dev/null; rc=$?
expect_exit "closed stdout" 2 $rc
run big small /v >/dev/full 2>/dev/null; rc=$?
expect_exit "full device" 1 $rc
if [ $windows = 0 ]; then
    # A pipe whose reader is gone before the first write: the write fails
    # (no SIGPIPE ending the run with 141) and the verdict stays the code.
    perl -e 'pipe(R, W) or die; close R; open(STDOUT, ">&W") or die; close W; exec @ARGV' \
        $runner "$prog" small big /v 2>/dev/null
    rc=$?
    expect_exit "reader gone" 2 $rc
fi

if [ $windows = 0 ]; then
    # Five hours west: 13:00 and 15:00 local standard time fall on one day,
    # and the later file has the later time of day.
    TZ=EST5EDT check "EST day boundary" 0 '0' small same5 /date
    TZ=EST5EDT check "EST time of day" 2 '2' small same5 /time
    TZ=EST5EDT check "EST in July" 0 "Debug: Compare t1:$((t_small - 18000))  t2:$((t_small - 18000))\n0" small small /debug
    TZ=CET-1CEST check "CET" 0 "Debug: Compare t1:$((t_small + 3600))  t2:$((t_same5 + 3600))\n0" small same5 /debug
    TZ='<+0530>-5:30' check "+05:30" 0 "Debug: Compare t1:$((t_small + 19800))  t2:$((t_small + 19800))\n0" small small /debug
    # Nine hours east: 14:00 UTC is 23:00, 15:00 UTC midnight of the next day.
    TZ=JST-9 check "JST day boundary" 2 "Debug: Compare t1:$((t_late + 32400))  t2:$((t_late + 3600 + 32400))\ntcmp1:19787  tcmp2:19788\n2" late midnight /date /debug
    TZ=JST-9 check "JST time of day" 1 "Debug: Compare t1:$((t_late + 32400))  t2:$((t_late + 3600 + 32400))\ntcmp1:82800  tcmp2:0\n1" late midnight /time /debug
    TZ=UTC0 check "UTC, same day" 0 '0' late midnight /date
    TZ=EST5 check "EST, 1969 west of UTC" 0 "Debug: Compare t1:-18001  t2:-18000\ntcmp1:-1  tcmp2:-1\n0" eve epoch /date /debug
    # tmpfs keeps any 64-bit time.  The first second of the year -2147481748
    # and the last of 2147483647 are times like any other; the largest time_t
    # has no calendar date, so it compares below every real time.
    far=$(mktemp -d /dev/shm/pairvex-blackbox-XXXXXX 2>/dev/null)
    if [ -n "$far" ] && touch -d @67767976233532799 "$far/last" 2>/dev/null &&
        touch -d @9223372036854775807 "$far/beyond" 2>/dev/null &&
        touch -d @-67768040609740800 "$far/first" 2>/dev/null &&
        [ "$(stat -c %Y "$far/beyond")" = 9223372036854775807 ]; then
        TZ=JST-9 check "last second of the year 2147483647" 1 "Debug: Compare t1:$((67767976233532799 + 32400))  t2:$((-315619200 + 32400))\n1" "$far/last" old /datetime /debug
        check "no calendar date" 2 "Debug: Compare t1:-9223372036854775808  t2:-67768040609740800\ntcmp1:-9223372036854775808  tcmp2:-784352321872\n2" "$far/beyond" "$far/first" /date /debug
    else
        echo "skip: no tmpfs that keeps 64-bit times"
    fi
    # After "--" every argument is a name, whatever it begins with.
    printf 123 >-c.txt
    check "names after --" 2 'File -c.txt (3) is smaller than small (5) (2)\n' /v -- -c.txt small
    check "a switch's spelling after --" 3 'File /v not found\n' /v -- -c.txt /v
    check "--help after --" 3 'File --help not found\n' -- -c.txt --help
    check "absolute paths after --" 0 '0' -- "$work/small" "$work/same5"
    check "absolute paths" 0 'File '"$work"'/small and '"$work"'/same5 are the same size (5) (0)\n' "$work/small" "$work/same5" /v
    check "root directory" 0 '0' / / /date
    check "name not in UTF-8" 0 'File \xff\xfe and small have the same date (0)\n' $'\xff\xfe' small /date /v
    # A wildcard takes whole characters: a byte of the pattern that is not a
    # character never matches the first byte of one.
    mkdir chars; : >$'chars/\xc3\xa9'; stamp '2024-03-05 18:00:00 UTC' $'chars/\xc3\xa9'
    check "a lone lead byte and a wildcard" 3 'File chars/\xc3* not found\n' $'chars/\xc3*' small
    check "a character and a wildcard" 0 'File chars/\xc3\xa9* and small have the same date (0)\n' $'chars/\xc3\xa9*' small /date /v
    # Root reads any directory: look as an ordinary user, with the program
    # (and its runner) copied where that user can reach them, wherever the
    # tree is.
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
        reachable=$(mktemp -d /tmp/pairvex-blackbox-XXXXXX) || exit 1
        chmod 755 "$reachable"
        cp "$prog" "$reachable/prog"
        reachable_runner=""
        [ -n "$runner" ] && cp "$runner" "$reachable/runner" && reachable_runner=$reachable/runner
        run() { setpriv --reuid=nobody --regid=nogroup --clear-groups $reachable_runner "$reachable/prog" "$@"; }
    fi
    check "inside an unreadable directory" 3 'File locked/inner not found\n' locked/inner small
    # A loop of links names nothing, and a pattern goes on past one.
    ln -s loop loop
    mkdir loops; ln -s a loops/a; : >loops/b
    check "a loop of links" 3 'File loop not found\n' loop small
    check "a pattern past a loop of links" 0 '0' 'loops/?' empty
    run() { $runner "$prog" "$@"; }
    # A backslash is an ordinary byte: the last component is what follows
    # the last "/", however long, trailing slashes aside.
    mkdir 'a\b1' xb1 dd1
    head -c 100 /dev/zero >'a\b1/c'
    cp 'a\b1/c' xb1/c
    check "a backslash is no separator" 1 'File a\\b?/c (100) is larger than small (5) (1)\n' 'a\b?/c' small /v
    check "a wildcard directory, then a name" 1 'File x?1/c (100) is larger than small (5) (1)\n' 'x?1/c' small /v
    check "a pattern with a trailing slash has size 0" 2 '2' 'dd*/' small
    deep="p\\q/$(printf 'q%.0s' $(seq 1 250))/$(printf 'r%.0s' $(seq 1 60))"
    mkdir -p "$deep" && head -c 100 /dev/zero >"$deep/f1"
    check "a wildcard after a long name with a backslash" 2 '2' "$deep/f*" small
    # A lookup that fails for want of memory is no "not found": 255, and the
    # reason on standard error.  (AddressSanitizer and an emulator need far
    # more address space than the limit.)
    if [ -n "$runner" ]; then
        echo "not run under $(basename "$runner"): the rows in little memory"
    elif ! ldd "$prog" 2>/dev/null | grep -q libasan; then
        many=${far:-$work}/many
        mkdir "$many" && (cd "$many" && seq -f "%06g$(printf 'n%.0s' $(seq 1 200))" 1 40000 | xargs touch)
        limited() { (ulimit -v 6000; "$prog" "$@"); }
        expect_output "enough memory for a comparison" 2 '2' limited small big
        expect_output "out of memory reading a directory" 255 '255' limited "$many/*" small
        if grep -q -x "pairvex: $many/\*: Cannot allocate memory" err.txt; then
            ok "the reason on standard error"
        else
            fail "the reason on standard error" "$(cat err.txt)"
        fi
        # The same below a level that was read: no going on to the next
        # name of the level above.
        expect_output "out of memory reading a second level" 255 '255' limited "${many%/many}/man?/*" small
    fi
else
    TZ=EST5EDT check "EST day boundary" 0 '0' small same5 /date
    TZ=EST5EDT check "EST time of day" 2 '2' small same5 /time
    TZ=CET-1CEST check "CET" 0 "Debug: Compare t1:$((t_small + 3600))  t2:$((t_same5 + 3600))\n0" small same5 /debug
    check "unknown slash switches ignored" 0 '0' /x small /help same5 /
    TZ=IST-5:30 check "+05:30" 0 "Debug: Compare t1:$((t_small + 19800))  t2:$((t_small + 19800))\n0" small small /debug
    TZ=JST-9 check "JST day boundary" 2 '2' late midnight /date
    TZ=JST-9 check "JST time of day" 1 '1' late midnight /time
    # On tmpfs, through Wine's drive Z: the year 30828 is a time like any
    # other; a time before 1601 has no Windows file time, so it compares
    # below every real time.
    far=$(mktemp -d /dev/shm/pairvex-blackbox-XXXXXX 2>/dev/null)
    if [ -n "$far" ] && touch -d @910670515200 "$far/y30828" 2>/dev/null &&
        touch -d @-20000000000 "$far/y1336" 2>/dev/null &&
        [ "$(stat -c %Y "$far/y1336")" = -20000000000 ]; then
        check "the year 30828" 1 "Debug: Compare t1:910670515200  t2:2240611200\ntcmp1:10540168  tcmp2:25933\n1" "Z:$far/y30828" future /date /debug
        check "before 1601" 2 "Debug: Compare t1:-9223372036854775808  t2:-315619200\n2" "Z:$far/y1336" old /datetime /debug
        check "before 1601, by time of day" 2 "Debug: Compare t1:-9223372036854775808  t2:-315619200\ntcmp1:-9223372036854775808  tcmp2:0\n2" "Z:$far/y1336" old /time /debug
    else
        echo "skip: no tmpfs that keeps 64-bit times"
    fi
    # A TZ that the run-time library cannot read in full was set for other
    # programs: the system zone stands instead, which Wine takes from the
    # same TZ.  The library would read "Asia/Tokyo" as UTC and
    # "<+0530>-5:30" as 530 hours west.
    TZ=Asia/Tokyo check "TZ of a zone name" 2 "Debug: Compare t1:$((t_late + 32400))  t2:$((t_late + 3600 + 32400))\ntcmp1:19787  tcmp2:19788\n2" late midnight /date /debug
    TZ='<+0530>-5:30' check "TZ of an offset in brackets" 0 "Debug: Compare t1:$((t_small + 19800))  t2:$((t_small + 19800))\n0" small small /debug
    # A pattern matches entries of its folder, never "." or "..".
    mkdir folder; printf 1234567 >folder/f; stamp '2024-03-05 18:00:00 UTC' folder/f
    stamp '2024-03-01 10:00:00 UTC' folder
    check "pattern: the folder's first file" 0 "Debug: Compare t1:$t_small  t2:$t_small\n0" 'folder\*' small /datetime /debug
    check "pattern: empty folder" 3 'File sub\\* not found\n' 'sub\*' small
    check "pattern: no . or .." 3 'File sub\\.* not found\n' 'sub\.*' small
    # The size rule reads a name as the lookup does: each of these is the
    # pattern "zz*", whose size is 0.
    mkdir pat; printf 123 >pat/zz.txt
    check "pattern before \\." 0 'File pat\\zz*\\. and empty are the same size (0) (0)\n' 'pat\zz*\.' empty /v
    check "pattern before \\x\\.." 0 '0' 'pat\zz*\x\..' empty
    check "pattern before /." 0 '0' 'pat/zz*/.' empty
    check "file before \\." 1 '1' 'pat\zz.txt\.' empty
fi

finish blackbox
