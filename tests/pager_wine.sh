#!/usr/bin/env bash
# The help pager of the Windows build in a headless Wine console: keys in,
# screens, colours, title and exit code out.
#   tests/pager_wine.sh TOOLS_DIR Pairvex.exe
#   (TOOLS_DIR: console_driver.exe and key_shim.dll, see wine_console/run.sh)
set -u
tools=$1 prog=$2
run=$(dirname "$0")/wine_console/run.sh
work=$(mktemp -d /tmp/pairvex-wpager-XXXXXX)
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

[ $failed = 0 ] || cat "$work/t"
exit $failed
