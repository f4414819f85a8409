#!/usr/bin/env bash
# The help pager of the Windows build in a headless Wine console: keys in,
# screens, colours, title and exit code out.
#   tests/pager_wine.sh TOOLS_DIR Pairvex.exe
#   (TOOLS_DIR: console_driver.exe and key_shim.dll, see wine_console/run.sh)
set -u
tools=$1 prog=$2
run=$(dirname "$0")/wine_console/run.sh
work=$(mktemp -d /tmp/pairvex-wpager-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/test_lib.sh"
check() { expect_on_screen "$1" "$work/t" "$2" "$3"; }  # NAME SCREEN PATTERN
more='-- More \(PgUp, PgDn, Home, End, Esc quits\) --'
end='-- End - ESC to Close --'

# 25 rows: first page, PgDn to the End screen, Esc.
bash "$run" -d "$tools" -s 80x25 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle dump key:pgdn idle dump key:esc idle dump >/dev/null 2>&1
expect_exit "80x25" 0 $?
check "header bar on row 1" 1 '^ 0\|           Pairvex v1\.00$'
check "header bar 0x1F, 79 wide" 1 '^ 0: 1Fx79 07x1$'
check "line 23 on row 23" 1 '^22\| /V          opt_verbose output$'
check "More prompt on row 24" 1 "^23\\|$more\$"
check "PgDn: the rest from the top" 2 '^ 0\| Errorlevels:$'
check "PgDn: line 36 on row 13" 2 '^12\| Pairvex is free'
check "End prompt on row 14" 2 "^13\\|$end\$"
check "End prompt in 0x70" 2 '^13: 70x24 07x56$'
check "Esc blanks the End prompt" 3 '^13\|$'
check "title Pairvex" 3 '^title: Pairvex$'

# 14 rows: End at the first prompt goes straight to the End screen; PgUp
# there restarts at the last full page (index 24, an empty line).
bash "$run" -d "$tools" -s 80x14 -o "$work/t" -k "$prog" -h -- \
    waitfor:More idle dump key:end idle dump key:pgup idle dump key:esc >/dev/null 2>&1
expect_exit "14 rows" 0 $?
check "14 rows: More after line 12" 1 "^12\\|$more\$"
check "14 rows: End alone at the top" 2 "^ 0\\|$end\$"
check "14 rows: PgUp restarts at index 24" 3 '^ 1\| 0            Files match$'
check "14 rows: then a More prompt" 3 "^12\\|$more\$"

# 40x12, narrower than most lines: a page is counted in screen rows, so
# each is on the screen whole at its prompt, header bar included; a line
# that fills its row leaves no empty row after it; Enter scrolls on below
# the prompt's two rows, and Esc blanks both.
bash "$run" -d "$tools" -s 40x12 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle dump key:enter idle dump key:esc idle dump >/dev/null 2>&1
expect_exit "40x12" 0 $?
check "40x12: header bar on row 1" 1 '^ 0\|           Pairvex v1\.00$'
check "40x12: line 5 ends the first page" 1 '^ 8\|ORLEVEL or text output$'
check "40x12: the More prompt on rows 11 and 12" 1 "^10\\|-- More \\(PgUp, PgDn, Home, End, Esc quit\$"
check "40x12: Enter: the next page from its first line" 2 '^ 0\| Syntax: Pairvex file1 file2 \[/switches\]$'
check "40x12: no empty row after a line that fills its row" 2 '^ 2\| Examples:$'
check "40x12: the examples shown" 2 '^ 4\| Pairvex c:\\tools\\tarnwick\.exe d:\\tarnwi$'
if screen_of "$work/t" 3 | grep -q -E '^ ?[0-9]+\|(-- More|s\) --)'; then
    fail "40x12: a piece of the prompt is left after Esc"
else
    ok "40x12: Esc blanks the whole prompt"
fi

# 80x2: the header alone fills a page, and is shown.
bash "$run" -d "$tools" -s 80x2 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle dump key:esc idle >/dev/null 2>&1
expect_exit "80x2" 0 $?
check "80x2: the header above the first prompt" 1 '^ 0\|           Pairvex v1\.00$'

# 16x24: the More prompt takes three rows, and the page leaves room for
# them, so that the header bar is on the screen when the prompt asks.
bash "$run" -d "$tools" -s 16x24 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle dump key:pgdn idle dump key:esc >/dev/null 2>&1
expect_exit "16x24" 0 $?
check "16x24: header bar on row 1" 1 '^ 0\|           Pairv$'
check "16x24: the More prompt on rows 22 to 24" 1 '^21\|-- More \(PgUp, P$'
check "16x24: PgDn: the next page from line 8" 2 '^ 1\| Examples:$'

# 20x5: too small for the prompt and the header bar above it: the plain
# lines, and the end at once.
bash "$run" -d "$tools" -s 20x5 -o "$work/t" -k "$prog" /? -- ended dump >/dev/null 2>&1
expect_exit "20x5" 0 $?
expect "20x5: ended at once" grep -q '^  ended$' "$work/t"
if screen_of "$work/t" 1 | grep -q -E -- '-- More|1F'; then
    fail "20x5: paged"
else
    ok "20x5: the plain lines"
fi

# Ctrl+C ends the help at the End screen as at a More prompt: with the
# code Ctrl+C gives, at once, and no new pass.
bash "$run" -d "$tools" -s 80x25 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle key:ctrl+c ended >/dev/null 2>&1
at_more=$?
expect "Ctrl+C at a More prompt ends the help" grep -q '^  ended$' "$work/t"
bash "$run" -d "$tools" -s 80x25 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle key:pgdn waitfor:End idle key:ctrl+c ended dump >/dev/null 2>&1
expect_exit "Ctrl+C at the End screen" "$at_more" $?
expect "Ctrl+C at the End screen: ended at once" grep -q '^  ended$' "$work/t"
check "Ctrl+C at the End screen: no new pass" 1 "^13\\|$end\$"

# The console's window shows, and the help pages there.
expect "a console window shown" grep -q '^console window: shown$' "$work/t"

# With the console's input not processed (a parent left it so), Ctrl+C is
# read as a key: it ends the help as Esc does, at a More prompt and at the
# End screen, the page left on the screen and the prompt blanked.
bash "$run" -d "$tools" -s 80x25 -R -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle key:ctrl+c ended dump >/dev/null 2>&1
expect_exit "raw input: Ctrl+C at a More prompt" 0 $?
expect "raw input: the input not processed" grep -q '^  raw input: mode' "$work/t"
expect "raw input: Ctrl+C at a More prompt ends the help at once" grep -q '^  ended$' "$work/t"
check "raw input: the page stays" 1 '^22\| /V          opt_verbose output$'
check "raw input: the More prompt blanked" 1 '^23\|$'
bash "$run" -d "$tools" -s 80x25 -R -o "$work/t" -k "$prog" onlyone -- \
    waitfor:More idle key:pgdn waitfor:End idle key:ctrl+c ended dump >/dev/null 2>&1
expect_exit "raw input: Ctrl+C at the End screen, a missing name" 3 $?
expect "raw input: Ctrl+C at the End screen ends the help at once" grep -q '^  ended$' "$work/t"
check "raw input: the last page stays" 1 '^12\| Pairvex is free'
check "raw input: the End prompt blanked, no new pass" 1 '^13\|$'

# A window narrower than its buffer (40x25 on 80x25) shows what a buffer
# as wide as the window shows: the same rows and colours at each prompt
# and after Esc, and the window never scrolls sideways.
steps=(waitfor:More idle dump key:enter idle dump key:pgup idle dump key:end idle dump key:esc idle dump)
bash "$run" -d "$tools" -s 40x25 -o "$work/same" -k "$prog" /? -- "${steps[@]}" >/dev/null 2>&1
bash "$run" -d "$tools" -s 80x25 -W 40x25 -o "$work/t" -k "$prog" /? -- "${steps[@]}" >/dev/null 2>&1
expect_exit "40x25 on a buffer 80 wide" 0 $?
expect "40x25 on a buffer 80 wide: the window set" grep -q '^  window 40x25: window 40x25, buffer 80x25$' "$work/t"
rows_of() { grep -E '^ ?[0-9]+[|:]' "$1"; }
if [ "$(rows_of "$work/t")" = "$(rows_of "$work/same")" ] && [ -n "$(rows_of "$work/t")" ]; then
    ok "40x25 on a buffer 80 wide: the screens of a buffer 40 wide"
else
    fail "40x25 on a buffer 80 wide: not the screens of a buffer 40 wide"
    diff <(rows_of "$work/same") <(rows_of "$work/t") | head -20
fi
if grep -q '^window: .* left: ' "$work/t"; then
    fail "40x25 on a buffer 80 wide: the window scrolled sideways"
else
    ok "40x25 on a buffer 80 wide: the window stays at the buffer's left edge"
fi
check "40x25 on a buffer 80 wide: /TIME shown after Enter" 2 '\| /TIME'

# Esc blanks a More prompt that takes the window's last rows and moves no
# text: every row above the prompt is as it was while the prompt waited.
# esc_keeps_text NAME SIZE KEYS...: the keys before Esc, after the first
# prompt.
esc_keeps_text() {
    local name=$1 size=$2 keys=() k
    shift 2
    for k in "$@"; do keys+=("key:$k" idle); done
    bash "$run" -d "$tools" -s "$size" -o "$work/t" -k "$prog" /? -- \
        waitfor:More idle "${keys[@]}" dump key:esc idle dump >/dev/null 2>&1
    expect_exit "$name" 0 $?
    local first last prompt
    first=$(screen_of "$work/t" 1 | grep -E '^ ?[0-9]+\|')
    last=$(screen_of "$work/t" 2 | grep -E '^ ?[0-9]+\|')
    prompt=$(echo "$first" | grep -m1 -n -- '|-- More' | cut -d: -f1)
    if [ -z "$prompt" ]; then
        fail "$name: no More prompt shown"
    elif [ "$(echo "$first" | head -n $((prompt - 1)))" = "$(echo "$last" | head -n $((prompt - 1)))" ] &&
        ! echo "$last" | tail -n +"$prompt" | grep -q -E '\|.'; then
        ok "$name: the prompt blanked, the text above it unmoved"
    else
        fail "$name: the text moved, or a piece of the prompt stayed"
        diff <(echo "$first") <(echo "$last") | head -10
    fi
}
esc_keeps_text "20x7, PgDn, PgDn, Esc" 20x7 pgdn pgdn
esc_keeps_text "16x8, Esc at the first page" 16x8
esc_keeps_text "80x14, Enter, Esc at the bottom row" 80x14 enter

[ $failed = 0 ] || cat "$work/t"
finish
