#!/usr/bin/env bash
# The help pager of the Windows build in a headless Wine console 300
# columns wide, wider than 8 bits can count: every row the pager blanks is
# blanked to its last column.  Then the help for want of two file names,
# which ends with exit code 3.
#   tests/pager_wine_wide.sh TOOLS_DIR Pairvex.exe
#   (TOOLS_DIR: console_driver.exe and key_shim.dll, see wine_console/run.sh)
set -u
tools=$1 prog=$2
run=$(dirname "$0")/wine_console/run.sh
work=$(mktemp -d /tmp/pairvex-wwide-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/test_lib.sh"
check() { expect_on_screen "$1" "$work/t" "$2" "$3"; }  # NAME SCREEN PATTERN
more='-- More \(PgUp, PgDn, Home, End, Esc quits\) --'
end='-- End - ESC to Close --'

# 300x60: all 36 lines fit, so the More prompt follows the last line on
# row 36 (from 0).  Enter blanks it and puts the End prompt there; Esc
# blanks that row and leaves the cursor in its last column.
bash "$run" -d "$tools" -s 300x60 -o "$work/t" -k "$prog" /? -- \
    waitfor:More idle dump key:enter idle dump key:esc idle dump >/dev/null 2>&1
expect_exit "300 columns" 0 $?
check "window 300 columns wide" 1 '^window: 300x60 '
check "header bar 79 wide, the rest of the row 0x07" 1 '^ 0: 1Fx79 07x221$'
check "More prompt after the last line" 1 "^36\\|$more\$"
check "End prompt alone on the blanked prompt row" 2 "^36\\|$end\$"
check "End prompt in 0x70, the row blanked in 0x07" 2 '^36: 70x24 07x276$'
check "cursor in the last column after the End prompt" 2 '^window: .* cursor: 299,36$'
check "Esc blanks the whole row" 3 '^36\|$'
check "cursor in the last column after Esc" 3 '^window: .* cursor: 299,36$'
check "title Pairvex" 3 '^title: Pairvex$'

# No file names: the same help, then exit code 3.
bash "$run" -d "$tools" -s 300x60 -o "$work/t" -k "$prog" -- \
    waitfor:More idle key:esc idle dump >/dev/null 2>&1
expect_exit "no file names" 3 $?
check "no file names: the prompt row blanked" 1 '^36\|$'

[ $failed = 0 ] || cat "$work/t"
finish
