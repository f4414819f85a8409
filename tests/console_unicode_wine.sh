#!/usr/bin/env bash
# Names outside the ANSI code page on the Windows console: in a headless
# Wine console, a verdict sentence shows the name's own characters, after
# what standard output wrote before it, and the cursor ends on the next line.
#   tests/console_unicode_wine.sh TOOLS_DIR Pairvex.exe
#   (TOOLS_DIR: console_driver.exe and key_shim.dll, see wine_console/run.sh)
set -u
tools=$1 prog=$2
run=$(dirname "$0")/wine_console/run.sh
export LC_ALL=C.UTF-8 TZ=UTC0
work=$(mktemp -d /tmp/pairvex-wconsole-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/test_lib.sh"
check() { expect_on_screen "$1" "$work/t" 1 "$2"; }  # NAME PATTERN, on the first screen
transcripts=""
console() {  # EXPECTED-EXIT-CODE ARGS...: runs the program, dumps its screen
    local want=$1
    shift
    bash "$run" -d "$tools" -s 160x6 -o "$work/t" "$prog" "$@" -- ended dump >/dev/null 2>&1
    expect_exit "$*" "$want" $?
    transcripts+=$(cat "$work/t")$'\n'
}

printf 1234567 >"$work/отчёт.txt"
printf 12345 >"$work/b.txt"
printf 123456789 >"$work/😀.txt"
dir=$(printf 'Z:%s' "$(readlink -f "$work")" | tr / '\\')
cyr="$dir\\отчёт.txt"
re_dir=$(printf '%s' "$dir" | sed 's/[\\.]/\\&/g')

console 1 "$cyr" "$dir\\b.txt" /V /DEBUG
check "trace line first" '^ 0\|Debug: Compare t1:[0-9]+  t2:[0-9]+$'
check "Cyrillic name read back from the screen" "^ 1\\|File $re_dir\\\\отчёт\\.txt \\(7\\) is larger than $re_dir\\\\b\\.txt \\(5\\) \\(1\\)\$"
check "cursor at the start of the next line" '^window: 160x6  buffer: 160x6  cursor: 0,2$'

console 3 "$dir\\нет.txt" "$cyr"
check "not found, with the name" "^ 0\\|File $re_dir\\\\нет\\.txt not found\$"

console 1 "$cyr" "$dir\\b.txt"
check "bare digit" '^ 0\|1$'
check "bare digit: cursor after it" 'cursor: 1,0$'

console 2 "$dir\\b.txt" "$dir\\😀.txt" /v
check "emoji read back" "^ 0\\|File $re_dir\\\\b\\.txt \\(5\\) is smaller than $re_dir\\\\😀\\.txt \\(9\\) \\(2\\)\$"

[ $failed = 0 ] || printf '%s' "$transcripts"
finish
