#!/usr/bin/env bash
# The help of the Windows build where nobody can page it: standard output
# to a file, to a pipe or discarded, with no console to read keys from;
# then, with the console driver, in a console whose keyboard is there, as
# a batch file's redirected command runs, and in a console without a
# window or with a hidden one.  The program writes the 36 lines
# of the help, each ending in CR LF, and nothing else, and exits at once:
# 0 for /?, 3 for a missing file name.  Each run has a time limit, so that
# a program waiting for a key fails.
#   tests/help_plain_wine.sh Pairvex.exe [TOOLS_DIR]
#   (TOOLS_DIR: console_driver.exe and key_shim.dll, see wine_console/run.sh)
set -u
. "$(dirname "$0")/wine_loader.sh"
. "$(dirname "$0")/test_lib.sh"
prog=$1 tools=${2:-}
export WINEDEBUG=${WINEDEBUG:--all}
loader=$(wine_loader "$prog") || { echo "$prog: not a Windows program" >&2; exit 1; }
work=$(mktemp -d /tmp/pairvex-wplain-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
limit=30  # seconds; a first start of Wine takes a few

# The lines as the source holds them (the Windows column, the first of a
# row), each with CR LF.
sed -n 's/^    {"\(.*\)",$/\1/p' "$(dirname "$0")/../help/help_lines.cpp" |
    sed -e 's/\\"/"/g' -e 's/\\\\/\\/g' -e 's/$/\r/' >"$work/want"
[ "$(wc -l <"$work/want")" = 36 ] || fail "the help's 36 lines read from its source"

# run NAME CODE HOW ARGS...: the program with standard output to a file, a
# pipe or NUL (HOW), its standard input empty.
run() {
    local name=$1 code=$2 how=$3 rc
    shift 3
    rm -f "$work/out"
    case $how in
        file) timeout -k 5 "$limit" "$loader" "$prog" "$@" </dev/null >"$work/out" 2>"$work/err" ;;
        pipe) timeout -k 5 "$limit" "$loader" "$prog" "$@" </dev/null 2>"$work/err" | cat >"$work/out" ;;
        null) timeout -k 5 "$limit" "$loader" "$prog" "$@" </dev/null >/dev/null 2>"$work/err" ;;
    esac
    rc=${PIPESTATUS[0]}
    expect_exit "$name" "$code" "$rc"
    if [ "$how" != null ]; then
        if cmp -s "$work/out" "$work/want"; then
            ok "$name: the 36 lines with CR LF, and nothing else"
        else
            fail "$name: $(od -c "$work/out" | head -3)"
        fi
    fi
}

for how in file pipe null; do
    run "/? to $how" 0 "$how" /?
    run "a missing name, to $how" 3 "$how" onlyone /date
    run "no names, to $how" 3 "$how"
done

# In a console, as for a batch file's redirected command: the console is
# the program's standard input and error, and its keyboard is there, but
# standard output goes to a file or to NUL.  The driver ends a program
# that outlives the limit.
[ -n "$tools" ] || finish
# in_console NAME CODE WHERE ARGS...: WHERE is a file, or NUL
in_console() {
    local name=$1 code=$2 where=$3 rc
    shift 3
    rm -f "$work/out"
    bash "$(dirname "$0")/wine_console/run.sh" -d "$tools" -o "$work/t" -w $((limit * 1000)) \
        -r "$where" "$prog" "$@" -- >/dev/null 2>&1
    rc=$?
    expect_exit "$name" "$code" "$rc"
    if [ "$where" != NUL ]; then
        if cmp -s "$where" "$work/want"; then
            ok "$name: the 36 lines with CR LF, and nothing else"
        else
            fail "$name: $(od -c "$where" 2>&1 | head -3)"
        fi
    fi
}
in_console "in a console, /? to a file" 0 "$work/out" /?
in_console "in a console, a missing name, to a file" 3 "$work/out" onlyone
in_console "in a console, /? to NUL" 0 NUL /?

# In a console without a window, as a launcher that hides it starts the
# program (CREATE_NO_WINDOW), or with a hidden one (CREATE_NEW_CONSOLE and
# SW_HIDE, a hidden task's or a launcher's): standard output is the
# console, but nobody sees it to page.  The lines go to the console plain,
# with no colour of the program's, and the program ends at once.  (Wine
# gives a console with a window its own colours, 0F, which the text takes.)
sed 's/\r$//; s/ *$//' "$work/want" >"$work/want.rows"
no_window() {  # NAME CODE HOW ARGS... (HOW: -n no window, -H a hidden one)
    local name=$1 code=$2 how=$3 rc
    shift 3
    bash "$(dirname "$0")/wine_console/run.sh" -d "$tools" "$how" -s 80x40 -o "$work/t" \
        -w $((limit * 1000)) "$prog" "$@" -- ended dump >/dev/null 2>&1
    rc=$?
    expect_exit "$name" "$code" "$rc"
    screen_of "$work/t" 1 | sed -n 's/^ *[0-9]*|//p' | head -36 >"$work/rows"
    local colours='^ *[0-9]+: '
    [ "$how" = -n ] || colours='^ *[0-9]+: .*(1F|70)x'
    if cmp -s "$work/rows" "$work/want.rows" && screen_of "$work/t" 1 | grep -q '^36|$' &&
        ! screen_of "$work/t" 1 | grep -q -E "$colours"; then
        ok "$name: the 36 lines, plain"
    else
        fail "$name: not the plain lines"
        cat "$work/t"
    fi
}
no_window "in a console without a window, /?" 0 -n /?
no_window "in a console without a window, a missing name" 3 -n onlyone
no_window "in a console with a hidden window, /?" 0 -H /?
no_window "in a console with a hidden window, a missing name" 3 -H onlyone
no_window "in a console with a hidden window, no names" 3 -H

finish
