#!/usr/bin/env bash
# The help pager in a real terminal: tmux runs the program in an 80x25
# window (and one of 300x60), presses keys and reads the screen, the title
# and the terminal's modes back.  Then the same without any terminal.
#   tests/pager_tmux.sh PROGRAM
set -u
prog=$(readlink -f "$1")
sock=pairvex-pager-$$
run=0
work=$(mktemp -d /tmp/pairvex-pager-XXXXXX)
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
failed=0
ok() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failed=1; }
tm() { tmux -L "$sock-$run" "$@"; }

# start COMMAND [COLUMNS ROWS]: a fresh window (80x25 unless given) running
# COMMAND, then its stty and exit code
start() {
    tm kill-server 2>/dev/null
    run=$((run + 1))
    # The shell survives a Ctrl+C (a trap, so the program still gets it).
    tm -f /dev/null new-session -d -x "${2:-80}" -y "${3:-25}" \
        "bash -c 'trap true INT; $1; echo EXIT=\$? >$work/exit; stty -a >$work/stty; sleep 60'"
    tm set-option -g status off >/dev/null
    rm -f "$work/exit" "$work/stty"
}
screen() { tm capture-pane -p >"$work/screen"; }
# wait_for TEXT: until the screen shows TEXT (5 s at most)
wait_for() {
    for _ in $(seq 1 100); do
        screen
        grep -q -F -- "$1" "$work/screen" && return 0
        sleep 0.05
    done
    return 1
}
row() { sed -n "${1}p" "$work/screen"; }
# expect_row N TEXT NAME
expect_row() {
    if [ "$(row "$1")" = "$2" ]; then ok "$3"; else fail "$3: row $1 is '$(row "$1")'"; fi
}
wait_exit() {
    for _ in $(seq 1 100); do [ -s "$work/stty" ] && return 0; sleep 0.05; done
    return 1
}
modes_restored() {  # the terminal is back in canonical mode with echo
    if grep -q -w -- '-icanon' "$work/stty" || grep -q -w -- '-echo' "$work/stty" ||
        ! grep -q -w icanon "$work/stty"; then
        fail "$1: terminal modes not restored"
    else
        ok "$1: icanon and echo restored"
    fi
}

more='-- More (PgUp, PgDn, Home, End, Esc quits) --'
end='-- End - ESC to Close --'

start "$prog /?"
if wait_for "$more"; then ok "first More prompt"; else fail "no More prompt"; fi
expect_row 1 "           Pairvex v1.00" "header on row 1"
expect_row 23 " /V          opt_verbose output" "line 23 on row 23"
expect_row 24 "$more" "More prompt on row 24"
tm capture-pane -p -e -N >"$work/colours"
if grep -q $'^\e\\[97m\e\\[44m           Pairvex v1.00 \\{55\\}' "$work/colours"; then
    ok "header bar bright white on blue"
else
    fail "header bar colours: $(head -1 "$work/colours" | cat -v)"
fi

tm send-keys NPage
if wait_for "$end"; then ok "PgDn reaches the End prompt"; else fail "no End prompt after PgDn"; fi
expect_row 1 " Errorlevels:" "PgDn clears and shows line 24 at the top"
expect_row 14 "$end" "End prompt on row 14"
tm capture-pane -p -e >"$work/colours"
if sed -n 14p "$work/colours" | grep -q $'^\e\\[30m\e\\[47m-- End - ESC to Close --'; then
    ok "End prompt black on grey"
else
    fail "End prompt colours: $(sed -n 14p "$work/colours" | cat -v)"
fi

tm send-keys End  # any other key at the End screen: again from the top
sleep 0.3
if wait_for "$more" && [ "$(row 1)" = "           Pairvex v1.00" ]; then ok "End at the End screen starts again"; else fail "End at the End screen"; fi
tm send-keys PPage
sleep 0.3
wait_for "$more"
expect_row 24 "$more" "PgUp at the first prompt shows the first page"
tm send-keys Escape
if wait_exit; then ok "Esc ends the pager"; else fail "still running after Esc"; fi
screen
expect_row 24 "" "Esc blanks the prompt row"
if [ "$(cat "$work/exit")" = "EXIT=0" ]; then ok "exit code 0"; else fail "exit: $(cat "$work/exit")"; fi
title=$(tm display-message -p '#{pane_title}')
if [ "$title" = Pairvex ]; then ok "title Pairvex"; else fail "title '$title'"; fi
modes_restored "after Esc"

# Ctrl+C at a More prompt still leaves the terminal as it was.
start "$prog /?"
wait_for "$more" >/dev/null
tm send-keys C-c
wait_exit || true
if [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=130" ]; then ok "Ctrl+C ends the run"; else fail "Ctrl+C: $(cat "$work/exit" 2>/dev/null)"; fi
modes_restored "after Ctrl+C"

# /h asks for the help as well.  Two Escs that arrive together are two
# keys: the first quits.
start "$prog /h"
wait_for "$more" >/dev/null
tm send-keys Escape Escape
wait_exit || true
if [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=0" ]; then ok "/h, then Esc Esc quits"; else fail "/h, Esc Esc"; fi

# A resize takes effect from the next line: at 14 rows the pages are 12
# lines, so the next prompt comes right after line 24 (index 23).
start "$prog /?"
wait_for "$more" >/dev/null
tm resize-window -y 14
sleep 0.2
tm send-keys Enter
prompt_after_line_24() {
    screen
    last=$(grep -n -F -e "$more" "$work/screen" | tail -1 | cut -d: -f1)
    [ -n "$last" ] && [ "$(row $((last - 1)))" = " Errorlevels:" ]
}
for _ in $(seq 1 100); do prompt_after_line_24 && break; sleep 0.05; done
if prompt_after_line_24; then
    ok "resize: pages of the new height from the next line"
else
    fail "resize: prompt at row '$last'"
fi
tm send-keys Escape
wait_exit || true

# Fewer than two file names show the same help, but the run compared
# nothing: exit code 3, not the 0 of "files match".
for args in "" "onlyone /date"; do
    start "$prog $args"
    wait_for "$more" >/dev/null
    tm send-keys Escape
    wait_exit || true
    if [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=3" ]; then
        ok "help for want of names ('$args'): exit 3"
    else
        fail "help for want of names ('$args'): $(cat "$work/exit" 2>/dev/null)"
    fi
done

# A terminal 300 columns wide is blanked to its last column: no "--" of
# the More prompt under the End prompt, nothing left on the row after Esc,
# and the cursor at the end of that row.  All 36 lines fit in 60 rows, so
# the More prompt follows the last line, on row 37.
start "$prog /?" 300 60
wait_for "$more" >/dev/null
expect_row 37 "$more" "300x60: More prompt after the last line"
tm send-keys Enter
wait_for "$end" >/dev/null
expect_row 37 "$end" "300x60: End prompt on the blanked prompt row"
tm send-keys Escape
if wait_exit; then ok "300x60: Esc ends the pager"; else fail "300x60: still running after Esc"; fi
screen
expect_row 37 "" "300x60: Esc blanks the whole row"
cursor=$(tm display-message -p '#{cursor_x},#{cursor_y}')
if [ "$cursor" = "299,36" ]; then ok "300x60: cursor in the last column"; else fail "300x60: cursor at $cursor"; fi

# No terminal at all: the pager ends by itself.
timeout 20 setsid "$prog" /? </dev/null >"$work/out" 2>&1
rc=$?
if [ $rc = 0 ]; then ok "no terminal: exit 0"; else fail "no terminal: exit $rc"; fi
if grep -q $'\e' "$work/out"; then fail "no terminal: escape bytes written"; else ok "no terminal: no escape bytes"; fi
if grep -q -F -e "$more" "$work/out"; then ok "no terminal: text and prompt written"; else fail "no terminal: no prompt"; fi
timeout 20 setsid "$prog" onlyone </dev/null >"$work/out" 2>&1
rc=$?
if [ $rc = 3 ]; then ok "no terminal, one name: exit 3"; else fail "no terminal, one name: exit $rc"; fi
timeout 20 setsid "$prog" </dev/null >"$work/out" 2>&1
rc=$?
if [ $rc = 3 ]; then ok "no terminal, no arguments: exit 3"; else fail "no terminal, no arguments: exit $rc"; fi

[ $failed = 0 ] || { echo "--- last screen"; cat "$work/screen"; }
exit $failed
