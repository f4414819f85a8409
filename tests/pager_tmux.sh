#!/usr/bin/env bash
# The help pager in a real terminal: tmux runs the program in a window
# (80x25 unless said otherwise), presses keys and reads the screen, its
# history, the title and the terminal's modes back.  Then: the same pages
# behind a terminal that delays what is typed and one that never reports
# the cursor (tests/pty_relay.cpp); pages in windows narrower than the
# text, and windows too small for a page; Ctrl+Z, bg and fg under bash and
# dash; signals; the help started in the background; and standard output
# that is not a terminal, or cannot be written.
#   tests/pager_tmux.sh PROGRAM PTY_RELAY VERSION
set -u
. "$(dirname "$0")/test_lib.sh"
# A state is waited for, never slept for: on a loaded machine it may take
# long, and only a failing row waits the whole time.
export WAIT_SECONDS=${WAIT_SECONDS:-20}
prog=$(readlink -f "$1")
relay=$(readlink -f "$2")
version=$3
run=0
work=$(mktemp -d /tmp/pairvex-pager-XXXXXX) || exit 1
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
# The commands that tmux runs name the programs by paths without spaces.
ln -s "$prog" "$work/pairvex" && prog=$work/pairvex
ln -s "$relay" "$work/pty_relay" && relay=$work/pty_relay
# Each window's tmux server listens on a socket in the test's own folder,
# which goes with it.
tm() { tmux -S "$work/tmux-$run" "$@"; }
command -v tmux >/dev/null || { fail "no tmux"; finish; }

header='           Pairvex v1.00'
# A title of the user's, set before the help: tmux keeps xterm's title
# stack (ESC [ 22 ; 0 t pushes the title, ESC [ 23 ; 0 t pops it), so the
# help shows its own title while it runs and the user's comes back after.
user_title=user-title
set_title="printf \"\\033]2;$user_title\\007\""
title_is() {  # TITLE NAME
    local title
    title=$(tm display-message -p '#{pane_title}')
    if [ "$title" = "$1" ]; then ok "$2: title '$1'"; else fail "$2: title '$title' (want '$1')"; fi
}
more='-- More (PgUp, PgDn, Home, End, Esc quits) --'
end='-- End - ESC to Close --'
# The help's lines, as it writes them plain: line N (from 1).
"$prog" /? >"$work/lines"
line() { sed -n "${1}p" "$work/lines"; }
closing=$(line 36)

# start COMMAND [COLUMNS ROWS]: a fresh window running COMMAND in bash,
# then its exit code and stty written to files
start() {
    tm kill-server 2>/dev/null
    run=$((run + 1))
    rm -f "$work/exit" "$work/stty"
    # The shell survives a Ctrl+C (a trap, so the program still gets it).
    tm -f /dev/null new-session -d -x "${2:-80}" -y "${3:-25}" \
        "bash -c 'trap true INT; $1; echo EXIT=\$? >$work/exit; stty -a >$work/stty; sleep 60'" ||
        fail "tmux cannot start a window"
    tm set-option -g status off >/dev/null
}
# shell NAME: a fresh 80x25 window running an interactive NAME (bash or
# dash) with job control and the prompt "PROMPT> "
shell() {
    tm kill-server 2>/dev/null
    run=$((run + 1))
    local args=-i
    [ "$1" = bash ] && args="--norc --noprofile -i"
    tm -f /dev/null new-session -d -x 80 -y 25 \
        "env -i PATH=$PATH HOME=$work TERM=screen PS1='PROMPT> ' $1 $args" ||
        fail "tmux cannot start a window"
    tm set-option -g status off >/dev/null
    wait_until shows '^PROMPT>$' || fail "$1: no prompt"
}
screen() { tm capture-pane -p >"$work/screen"; }
history() { tm capture-pane -p -S - -E -1 >"$work/history"; }
row() { sed -n "${1}p" "$work/screen"; }
shows() {  # PATTERN: the screen has a line matching it (grep -E)
    screen
    grep -q -E -- "$1" "$work/screen"
}
shows_text() {  # TEXT: the screen has a line holding it
    screen
    grep -q -F -- "$1" "$work/screen"
}
row_is() {  # N TEXT
    screen
    [ "$(row "$1")" = "$2" ]
}
rows_are() {  # N TEXT [N TEXT...]
    screen
    while [ $# -gt 0 ]; do
        [ "$(row "$1")" = "$2" ] || return 1
        shift 2
    done
}
# expect_row N TEXT NAME
expect_row() {
    if [ "$(row "$1")" = "$2" ]; then ok "$3"; else fail "$3: row $1 is '$(row "$1")'"; fi
}
exited() { [ -s "$work/stty" ]; }
# lines_shown_in_order: the help's 36 lines are on the screen or in its
# history, in order, each a row of its own or after the shell's prompt
# (which a help in the background may follow on its row).
lines_shown_in_order() {
    tm capture-pane -p -S - >"$work/all"
    awk -v lines="$work/lines" 'BEGIN { k = 0; while ((getline l < lines) > 0) want[n++] = l; sub(/ +$/, "", want[0]) }
        k < n && ($0 == want[k] || $0 == "PROMPT> " want[k] || (want[k] == "" && $0 == "PROMPT>")) { k++ }
        END { exit k < n }' "$work/all"
}
exit_is() {  # CODE NAME
    if [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=$1" ]; then
        ok "$2: exit $1"
    else
        fail "$2: $(cat "$work/exit" 2>/dev/null || echo 'still running')"
    fi
}
# The screen was cleared since history_mark: tmux moves a cleared screen
# into the history, so the history grew.
history_size() { tm display-message -p '#{history_size}'; }
history_mark() { mark=$(history_size); }
cleared_since_mark() { [ "$(history_size)" -gt "$mark" ]; }
modes_sane() {  # FILE NAME: canonical mode with echo
    if grep -q -w -- '-icanon' "$1" || grep -q -w -- '-echo' "$1" ||
        ! grep -q -w icanon "$1" || ! grep -q -w echo "$1"; then
        fail "$2: terminal modes not restored"
    else
        ok "$2: icanon and echo"
    fi
}

# ---- the pages and keys ---------------------------------------------------

start "echo before-the-help; $set_title; $prog /?"
expect "first More prompt" wait_until row_is 24 "$more"
title_is Pairvex "while the help runs"
expect_row 1 "$header" "header on row 1"
expect_row 23 "$(line 23)" "line 23 on row 23"
tm capture-pane -p -e -N >"$work/colours"
if grep -q $'^\e\\[97m\e\\[44m           Pairvex v1.00 \\{55\\}' "$work/colours"; then
    ok "header bar bright white on blue"
else
    fail "header bar colours: $(head -1 "$work/colours" | cat -v)"
fi

tm send-keys NPage
expect "PgDn reaches the End prompt" wait_until row_is 14 "$end"
expect_row 1 "$(line 24)" "PgDn clears and shows line 24 at the top"
tm capture-pane -p -e >"$work/colours"
if sed -n 14p "$work/colours" | grep -q $'^\e\\[30m\e\\[47m-- End - ESC to Close --'; then
    ok "End prompt black on grey"
else
    fail "End prompt colours: $(sed -n 14p "$work/colours" | cat -v)"
fi

tm send-keys End  # any other key at the End screen: again from the top
expect "End at the End screen starts again" wait_until rows_are 1 "$header" 24 "$more"
history_mark
tm send-keys PPage
expect "PgUp at the first prompt clears" wait_until cleared_since_mark
expect "PgUp at the first prompt shows the first page" wait_until rows_are 1 "$header" 24 "$more"
tm send-keys Escape
expect "Esc ends the pager" wait_until exited
screen
expect_row 24 "" "Esc blanks the prompt row"
cursor=$(tm display-message -p '#{cursor_x},#{cursor_y}')
if [ "$cursor" = "0,23" ]; then ok "after Esc the cursor starts the blanked row"; else fail "after Esc the cursor is at $cursor"; fi
exit_is 0 "Esc"
title_is "$user_title" "after Esc"
modes_sane "$work/stty" "after Esc"
history
if grep -q -x before-the-help "$work/history"; then ok "the history keeps what was there before"; else fail "history lost the earlier text"; fi

# Ctrl+C at a More prompt still leaves the terminal as it was.
start "$set_title; $prog /?"
wait_until row_is 24 "$more"
tm send-keys C-c
wait_until exited
exit_is 130 "Ctrl+C"
modes_sane "$work/stty" "after Ctrl+C"
title_is "$user_title" "after Ctrl+C"

# /h asks for the help as well, and so does --help.  Two Escs that arrive
# together are two keys: the first quits.
for args in /h --help; do
    start "$prog $args"
    wait_until row_is 24 "$more"
    tm send-keys Escape Escape
    wait_until exited
    exit_is 0 "$args, then Esc Esc"
done

# A resize takes effect from the next line: at 14 rows the pages are 12
# lines, so the next prompt comes right after line 24 (index 23).
start "$prog /?"
wait_until row_is 24 "$more"
tm resize-window -y 14
wait_until test "$(tm display-message -p '#{pane_height}')" = 14
tm send-keys Enter
prompt_after_line_24() {
    screen
    last=$(grep -n -F -e "$more" "$work/screen" | tail -1 | cut -d: -f1)
    [ -n "$last" ] && [ "$(row $((last - 1)))" = "$(line 24)" ]
}
expect "resize: pages of the new height from the next line" wait_until prompt_after_line_24
tm send-keys Escape
wait_until exited

# Fewer than two file names show the same help, but the run compared
# nothing: exit code 3, not the 0 of "files match".
for args in "" "onlyone /date"; do
    start "$prog $args"
    wait_until row_is 24 "$more"
    tm send-keys Escape
    wait_until exited
    exit_is 3 "help for want of names ('$args')"
done

# A terminal 300 columns wide is blanked to its last column: no "--" of
# the More prompt under the End prompt, nothing left on the row after Esc.
# All 36 lines fit in 60 rows, so the More prompt follows the last line,
# on row 37.
start "$prog /?" 300 60
expect "300x60: More prompt after the last line" wait_until row_is 37 "$more"
tm send-keys Enter
expect "300x60: End prompt on the blanked prompt row" wait_until row_is 37 "$end"
tm send-keys Escape
expect "300x60: Esc ends the pager" wait_until exited
screen
expect_row 37 "" "300x60: Esc blanks the whole row"
cursor=$(tm display-message -p '#{cursor_x},#{cursor_y}')
if [ "$cursor" = "0,36" ]; then ok "300x60: cursor at the start of that row"; else fail "300x60: cursor at $cursor"; fi

# Up at the End screen acts as PgUp: the last full page, lines 25 to 36,
# with the More prompt below.  F1 (ESC O P) at a More prompt is any other
# key: the text scrolls on to the next prompt.
start "$prog /?" 80 14
wait_until row_is 13 "$more"
tm send-keys End
wait_until row_is 1 "$end"
tm send-keys Up
expect "Up at the End screen: lines 25 to 36" \
    wait_until rows_are 2 "$(line 26)" 12 "$closing" 13 "$more"
tm send-keys Home
wait_until rows_are 1 "$header" 13 "$more"
tm send-keys -H 1b 4f 50
expect "F1 at a More prompt: the text goes on" wait_until prompt_after_line_24
tm send-keys Escape
wait_until exited
exit_is 0 "F1, then Esc"

# Alt+x (ESC and x at once) at a More prompt is any other key: the text
# goes on to the End prompt.
start "$prog /?"
wait_until row_is 24 "$more"
tm send-keys M-x
expect "Alt+x at a More prompt: the text goes on" wait_until row_is 25 "$end"
tm send-keys Escape
wait_until exited
exit_is 0 "Alt+x, then Esc"

# ---- windows narrower than the text ---------------------------------------

# A page is counted in screen rows: each is on the screen whole when its
# prompt asks for a key, from its first row, the header bar's too.
# page_rows FIRST END COLUMNS: the rows that lines FIRST to END-1 of the
# help take in a window that wide (the header bar 79 wide), as tmux shows
# them, without trailing blanks.
page_rows() {
    sed -n "$(($1 + 1)),$2p" "$work/lines" | awk -v first="$1" -v w="$3" '{
        t = $0
        if (first == 0 && NR == 1) t = sprintf("%-79s", t)
        if (t == "") print ""
        for (i = 1; i <= length(t); i += w) { r = substr(t, i, w); sub(/ +$/, "", r); print r }
    }'
}
# page_is FIRST END COLUMNS ROWS PROMPT: the screen is that page, then the
# prompt wrapped at the width, then blank rows.
page_is() {
    screen
    { page_rows "$1" "$2" "$3"; printf '%s\n' "$5" | fold -w "$3" | sed 's/ *$//'; } >"$work/page"
    while [ "$(wc -l <"$work/page")" -lt "$4" ]; do echo >>"$work/page"; done
    cmp -s "$work/page" "$work/screen"
}
# pages_whole COLUMNS ROWS START...: the help in that window, page after
# page with PgDn, each from its first line whole, then its prompt; START
# lists where the pages start, 36 being the End prompt; then Esc.
pages_whole() {
    local columns=$1 rows=$2 k first end_line prompt
    shift 2
    local starts=("$@")
    start "$prog /?" "$columns" "$rows"
    for ((k = 0; k + 1 < ${#starts[@]}; k++)); do
        first=${starts[k]} end_line=${starts[k + 1]}
        prompt=$more
        [ "$end_line" = 36 ] && prompt=$end
        expect "${columns}x$rows: lines $((first + 1)) to $end_line whole, then the prompt" \
            wait_until page_is "$first" "$end_line" "$columns" "$rows" "$prompt"
        tm send-keys NPage
    done
    tm send-keys Escape
    wait_until exited
}
pages_whole 40 12 0 6 13 20 27 34 36
exit_is 0 "40x12"

# Two rows: the header bar alone is a page, then each line.
start "$prog /?" 80 2
expect "80x2: the header above the first prompt" wait_until page_is 0 1 80 2 "$more"
tm send-keys Enter
wait_until page_is 1 2 80 2 "$more"
tm send-keys Enter
expect "80x2: then line 3" wait_until page_is 2 3 80 2 "$more"
tm send-keys Escape
wait_until exited

# A window as wide as the More prompt: the prompt fills its row, which the
# erasing after Enter blanks alone; line 17, the last of the first page,
# stays above line 18.
start "$prog /?" 45 25
wait_until row_is 24 "$more"
tm send-keys Enter
line_17_above_18() {
    screen
    local at
    at=$(grep -n -x -F -- " /DATETIME   Compare by date and time" "$work/screen" | cut -d: -f1)
    [ -n "$at" ] && [ "$at" -gt 1 ] && [ "$(row $((at - 1)))" = " /TIME       Compare by time only" ] &&
        [ "$(row 25)" = "$more" ]
}
expect "45 columns, Enter: the last row of the page stays" wait_until line_17_above_18
tm send-keys Escape
wait_until exited

# The More prompt wrapped onto three rows or more: each page leaves room
# for all of them, so it shows from its first row, the header bar's too.
pages_whole 22 24 0 10 19 28 36
start "$prog /?" 10 24
expect "10x24: the header bar and two lines whole, then the prompt" wait_until page_is 0 3 10 24 "$more"
tm send-keys NPage
expect "10x24: lines 4 to 7 whole, then the prompt" wait_until page_is 3 7 10 24 "$more"
tm send-keys Escape
wait_until exited

# A window that cannot show the prompt and the header bar above it gets
# the plain lines, and the command ends at once.
for args in /? onlyone; do
    want=0
    [ "$args" = onlyone ] && want=3
    start "$prog $args" 20 5
    expect "20x5, $args: ends at once" wait_until exited
    exit_is $want "20x5, $args"
    screen
    if grep -q -F -- "-- More" "$work/screen"; then fail "20x5, $args: paged"; else ok "20x5, $args: the plain lines"; fi
done

# A terminal that takes no sequences (TERM dumb, or no TERM): the plain
# lines, at once.
for env in "TERM=dumb" "-u TERM"; do
    start "env $env $prog /?"
    expect "env $env: ends at once" wait_until exited
    exit_is 0 "env $env"
    screen
    if grep -q -F -- "-- More" "$work/screen"; then fail "env $env: paged"; else ok "env $env: the plain lines"; fi
done

# NO_COLOR: paged, with the header bar and the End prompt in reverse video
# instead of colours.  Set but empty, it asks for nothing.
start "NO_COLOR=1 $prog /?"
wait_until row_is 24 "$more"
tm capture-pane -p -e >"$work/colours"
if head -1 "$work/colours" | grep -q $'^\e\\[7m           Pairvex v1.00' &&
    ! grep -q $'\e\\[[0-9;]*4[0-7]m' "$work/colours"; then
    ok "NO_COLOR: the header bar in reverse video, no colour"
else
    fail "NO_COLOR: header bar $(head -1 "$work/colours" | cat -v)"
fi
tm send-keys NPage
wait_until row_is 14 "$end"
tm capture-pane -p -e >"$work/colours"
if sed -n 14p "$work/colours" | grep -q $'^\e\\[7m-- End - ESC to Close --'; then
    ok "NO_COLOR: the End prompt in reverse video"
else
    fail "NO_COLOR: End prompt $(sed -n 14p "$work/colours" | cat -v)"
fi
tm send-keys Escape
wait_until exited
exit_is 0 "NO_COLOR"
start "NO_COLOR= $prog /?"
wait_until row_is 24 "$more"
tm capture-pane -p -e >"$work/colours"
if grep -q $'^\e\\[97m\e\\[44m           Pairvex v1.00' "$work/colours"; then
    ok "NO_COLOR empty: the header bar in colour"
else
    fail "NO_COLOR empty: $(head -1 "$work/colours" | cat -v)"
fi
tm send-keys Escape
wait_until exited

# ---- slow links and silent terminals --------------------------------------

# pages NAME COMMAND: in 80x14 after a line of the user's, the first screen
# and those after three PgDn presses (pages of 12 lines; the third PgDn
# finds the End prompt alone), into NAME.0 to NAME.3.
pages() {
    local name=$1
    start "echo user-line; $2 /?" 80 14
    wait_until rows_are 12 "$(line 12)" 13 "$more" &&
        cp "$work/screen" "$work/$name.0"
    # Nothing moves without a key: the screen after three times the longest
    # delay the relay adds is the same.
    sleep 1
    screen
    if cmp -s "$work/screen" "$work/$name.0"; then ok "$name: nothing moves without a key"; else fail "$name: the screen moved by itself"; fi
    tm send-keys NPage
    wait_until rows_are 12 "$(line 24)" 13 "$more" && cp "$work/screen" "$work/$name.1"
    tm send-keys NPage
    wait_until rows_are 12 "$closing" 13 "$more" && cp "$work/screen" "$work/$name.2"
    tm send-keys NPage
    wait_until row_is 1 "$end" && cp "$work/screen" "$work/$name.3"
    history
    if grep -q -x user-line "$work/history"; then ok "$name: the user's line is kept above"; else fail "$name: the user's line is gone"; fi
    tm send-keys Escape
    wait_until exited
    exit_is 0 "$name"
}
pages fast "$prog"
pages delayed "$relay -d 300 -q $work/delayed.queries $prog"
pages silent "$relay -r -q $work/silent.queries $prog"
for name in delayed silent; do
    same=1
    for n in 0 1 2 3; do
        cmp -s "$work/fast.$n" "$work/$name.$n" || same=0
    done
    if [ $same = 1 ]; then ok "$name: the same four screens as on a fast terminal"; else fail "$name: screens differ"; fi
    queries=$(cat "$work/$name.queries" 2>/dev/null)
    if [ "$queries" = 0 ]; then ok "$name: no cursor query on four screens"; else fail "$name: $queries cursor queries"; fi
done

# ---- stops and signals ----------------------------------------------------

# Ctrl+Z, fg, Esc: the modes go back for the shell, come back for the
# pager, which draws its page again, and Esc quits.
for sh in bash dash; do
    shell $sh
    tm send-keys "$prog /?" Enter
    wait_until row_is 24 "$more"
    tm send-keys C-z
    wait_until shows 'Stopped'
    tm send-keys "stty -a >$work/stty.stopped" Enter
    wait_until test -s "$work/stty.stopped"
    modes_sane "$work/stty.stopped" "$sh: stopped by Ctrl+Z"
    history_mark
    tm send-keys fg Enter
    expect "$sh: fg draws the page again" wait_until rows_are 1 "$header" 24 "$more"
    tm send-keys Escape
    # The prompt starts the row the pager blanked.
    expect "$sh: Esc quits after fg" wait_until row_is 24 "PROMPT>"
    tm send-keys "stty -a >$work/stty.$sh" Enter
    wait_until test -s "$work/stty.$sh"
    modes_sane "$work/stty.$sh" "$sh: Ctrl+Z, fg, Esc"
done

# A second Ctrl+Z after fg stops the pager as cleanly as the first, and the
# title is the shell's while it is stopped, the pager's after fg.  Under
# dash, which leaves the terminal's modes to the job.
shell dash
tm send-keys "$set_title; $prog /?" Enter
wait_until row_is 24 "$more"
for n in 1 2; do
    tm send-keys C-z
    wait_until shows 'Stopped'
    tm send-keys "clear; stty -a >$work/stty.stop$n" Enter
    wait_until test -s "$work/stty.stop$n"
    modes_sane "$work/stty.stop$n" "dash: stopped by Ctrl+Z number $n"
    title_is "$user_title" "dash: stopped by Ctrl+Z number $n"
    tm send-keys fg Enter
    expect "dash: fg number $n draws the page again" wait_until rows_are 1 "$header" 24 "$more"
    title_is Pairvex "dash: after fg number $n"
done
tm send-keys Escape
expect "dash: Esc after two stops" wait_until row_is 24 "PROMPT>"
title_is "$user_title" "dash: Esc after two stops"

# Ctrl+Z, then bg: the help goes on in the background and leaves the
# terminal alone, the shell's line and modes included; fg gives it the
# terminal back, and it draws its page anew and takes its keys.
for sh in bash dash; do
    shell $sh
    tm send-keys "$set_title; $prog /?" Enter
    wait_until row_is 24 "$more"
    tm send-keys C-z
    wait_until shows 'Stopped'
    tm send-keys bg Enter
    tm send-keys "clear; echo typed-line" Enter
    wait_until shows '^typed-line$'
    tm send-keys "jobs >$work/jobs.$sh; stty -a >$work/stty.bg.$sh" Enter
    wait_until test -s "$work/stty.bg.$sh"
    expect "$sh: Ctrl+Z, bg: the help runs on" grep -q Running "$work/jobs.$sh"
    modes_sane "$work/stty.bg.$sh" "$sh: Ctrl+Z, bg"
    if grep -q -F -e "$header" -e "-- More" "$work/screen"; then
        fail "$sh: Ctrl+Z, bg: the help drew on the shell's screen"
    else
        ok "$sh: Ctrl+Z, bg: nothing drawn on the shell's screen"
    fi
    tm send-keys fg Enter
    expect "$sh: bg, then fg draws the page again" wait_until rows_are 1 "$header" 24 "$more"
    title_is Pairvex "$sh: bg, then fg"
    tm send-keys NPage
    expect "$sh: bg, fg, then PgDn" wait_until row_is 14 "$end"
    tm send-keys Escape
    expect "$sh: bg, fg, Esc" wait_until row_is 14 "PROMPT>"
done

# Stopped by SIGSTOP, which it cannot catch, then bg: the help leaves the
# terminal's modes to the shell from the background, so what is typed at
# the shell comes out as typed; fg gives the help its modes again.
shell bash
tm send-keys "sh -c 'echo \$\$ >$work/pid; exec $prog /?'" Enter
wait_until row_is 24 "$more"
kill -STOP "$(cat "$work/pid")"
wait_until shows 'Stopped'
tm send-keys "clear; bg" Enter
wait_until shows 'Running|&$'
tm send-keys "echo typed-after-bg" Enter
expect "SIGSTOP, bg: the shell's line as typed" wait_until rows_are 3 "PROMPT> echo typed-after-bg" 4 typed-after-bg
tm send-keys "stty -a >$work/stty.stopbg" Enter
wait_until test -s "$work/stty.stopbg"
modes_sane "$work/stty.stopbg" "SIGSTOP, bg"
tm send-keys fg Enter
expect "SIGSTOP, bg, fg: the page again" wait_until rows_are 1 "$header" 24 "$more"
tm send-keys NPage
expect "SIGSTOP, bg, fg, PgDn" wait_until row_is 14 "$end"
tm send-keys Escape
wait_until row_is 14 "PROMPT>"

# Started in the background of a subshell, out of the shell's job control:
# the help never pages over the shell's screen, whether it starts before
# the subshell has ended (its group still the terminal's foreground) or
# after: it writes its 36 lines and ends with 0.  The row waits for the
# help's end, however long the start takes.
shell bash
tm send-keys "clear; (sh -c '$prog /?; echo sub-exit=\$?' &)" Enter
wait_until shows '^(PROMPT> )?sub-exit=[0-9]+$'
expect_exit "(pairvex /? &)" 0 "$(grep -E '^(PROMPT> )?sub-exit=[0-9]+$' "$work/screen" | sed 's/.*=//')"
expect "(pairvex /? &): the 36 lines" lines_shown_in_order
if grep -q -F -e "-- More" "$work/screen"; then
    fail "(pairvex /? &): paged over the shell's screen"
else
    ok "(pairvex /? &): not paged"
fi
tm send-keys "stty -a >$work/stty.subshell" Enter
wait_until test -s "$work/stty.subshell"
modes_sane "$work/stty.subshell" "(pairvex /? &)"

# Started in the background without job control, the help's standard
# input is /dev/null: it writes the plain lines and ends at once, with its
# exit code, though its group holds the terminal until the subshell or
# script ends.  Nothing is paged, the title and modes stay the shell's, and
# the next line typed is the shell's, whole.  Each row waits for the help's
# last line and its exit code.
for how in subshell script monitor-off; do
    shell bash
    tm send-keys "$set_title; clear" Enter
    wait_until row_is 1 "PROMPT>"
    case $how in
    subshell) tm send-keys "($prog onlyone & sleep 1; wait \$!; echo bg-exit=\$?)" Enter ;;
    script) tm send-keys "sh -c '$prog onlyone & sleep 1; wait \$!; echo bg-exit=\$?'" Enter ;;
    monitor-off) tm send-keys "set +m; $prog onlyone &" Enter
        expect "$how: the plain lines" wait_until shows_text "$closing"
        tm send-keys "wait \$!; echo bg-exit=\$?" Enter ;;
    esac
    expect "$how, in the background: the plain lines" wait_until shows_text "$closing"
    expect "$how, in the background: exit 3" wait_until shows '^bg-exit=3$'
    if grep -q -F -- "-- More" "$work/screen"; then fail "$how, in the background: paged"; else ok "$how, in the background: not paged"; fi
    title_is "$user_title" "$how, in the background"
    tm send-keys "clear" Enter
    wait_until row_is 1 "PROMPT>"
    tm send-keys "echo two" Enter
    expect "$how, in the background: the next line is the shell's" \
        wait_until rows_are 1 "PROMPT> echo two" 2 two
    tm send-keys "stty -a >$work/stty.$how" Enter
    wait_until test -s "$work/stty.$how"
    modes_sane "$work/stty.$how" "$how, in the background"
done
# The same with /?, as the issue's users typed it, and exit 0.
shell bash
tm send-keys "clear; ($prog /? & sleep 1; wait \$!; echo bg-exit=\$?)" Enter
expect "(pairvex /? & sleep 1): the plain lines, exit 0" wait_until shows '^bg-exit=0$'
if grep -q -F -- "-- More" "$work/screen"; then fail "(pairvex /? & sleep 1): paged"; else ok "(pairvex /? & sleep 1): not paged"; fi

# Stopped by SIGSTOP, which it cannot catch, then ended by a signal while
# the shell reads a line (left stopped, or after bg): the help, in the
# background, writes nothing and sets no mode.  The line typed before
# stays, and what is typed after goes on it, once.
for how in stopped bg; do
    shell bash
    tm send-keys "$set_title; sh -c 'echo \$\$ >$work/pid; exec $prog /?'" Enter
    wait_until row_is 24 "$more"
    pid=$(cat "$work/pid")
    kill -STOP "$pid"
    wait_until shows 'Stopped'
    if [ $how = bg ]; then
        tm send-keys "bg" Enter
        wait_until shows 'Running|&$'
    fi
    tm send-keys "clear" Enter
    wait_until row_is 1 "PROMPT>"
    tm send-keys "echo abc"
    wait_until row_is 1 "PROMPT> echo abc"
    kill -TERM "$pid"
    [ $how = stopped ] && kill -CONT "$pid"
    expect "SIGSTOP ($how), then SIGTERM: the help ends" wait_until eval "! kill -0 $pid 2>/dev/null"
    tm send-keys "def" Enter
    expect "SIGSTOP ($how), then SIGTERM: the shell's line whole" \
        wait_until rows_are 1 "PROMPT> echo abcdef" 2 abcdef
    tm send-keys "stty -a >$work/stty.stop-$how" Enter
    wait_until test -s "$work/stty.stop-$how"
    modes_sane "$work/stty.stop-$how" "SIGSTOP ($how), then SIGTERM"
done

# SIGTTIN or SIGTTOU sent with kill stops the help as Ctrl+Z does: the
# modes and the title are the shell's while it is stopped, and fg draws
# the page again.  Under dash, which leaves the terminal's modes to the
# job.
for sig in TTIN TTOU; do
    shell dash
    tm send-keys "$set_title; sh -c 'echo \$\$ >$work/pid; exec $prog /?'" Enter
    wait_until row_is 24 "$more"
    kill -s $sig "$(cat "$work/pid")"
    expect "SIG$sig: the help stops" wait_until shows 'Stopped'
    tm send-keys "clear; stty -a >$work/stty.$sig" Enter
    wait_until test -s "$work/stty.$sig"
    modes_sane "$work/stty.$sig" "SIG$sig: stopped"
    title_is "$user_title" "SIG$sig: stopped"
    tm send-keys fg Enter
    expect "SIG$sig, fg: the page again" wait_until rows_are 1 "$header" 24 "$more"
    title_is Pairvex "SIG$sig, fg"
    tm send-keys Escape
    expect "SIG$sig, fg, Esc" wait_until row_is 24 "PROMPT>"
done

# The first program of its session, with no shell to watch it (tmux runs
# it in a window of its own): the system drops the stop of Ctrl+Z.  The
# pager takes the terminal again at once and draws its page anew, and Esc
# quits at once.
start "$prog /?"
wait_until row_is 24 "$more"
history_mark
tm send-keys C-z
expect "Ctrl+Z that cannot stop: the page drawn again" wait_until cleared_since_mark
expect "Ctrl+Z that cannot stop: the page and its prompt" wait_until rows_are 1 "$header" 24 "$more"
tm send-keys Escape
expect "Ctrl+Z that cannot stop: Esc quits at once" wait_until exited
exit_is 0 "Ctrl+Z that cannot stop, then Esc"
modes_sane "$work/stty" "Ctrl+Z that cannot stop, then Esc"

# kill %1 on the stopped pager ends it: its reset from the background does
# not stop it again.
shell bash
tm send-keys "$prog /?" Enter
wait_until row_is 24 "$more"
tm send-keys C-z
wait_until shows 'Stopped'
tm send-keys "p=\$(jobs -p %1); kill %1; while kill -0 \$p 2>/dev/null; do sleep 0.05; done; stty -a >$work/stty.killed" Enter
expect "kill %1 ends the stopped pager" wait_until test -s "$work/stty.killed"
[ -s "$work/stty.killed" ] && modes_sane "$work/stty.killed" "after kill %1"

# Signals that end the process put the modes back first.
for sig in USR1 ALRM; do
    start "$set_title; sh -c \"echo \\\$\\\$ >$work/pid; exec $prog /?\""
    wait_until row_is 24 "$more"
    kill -s $sig "$(cat "$work/pid")"
    wait_until exited
    exit_is $((128 + $(kill -l $sig))) "SIG$sig"
    modes_sane "$work/stty" "after SIG$sig"
    title_is "$user_title" "after SIG$sig"
done

# A signal that the parent set to be ignored stays ignored: the pager goes
# on after it, to the End prompt on PgDn, and Esc ends it with 0.
start "sh -c \"trap \\\"\\\" USR1; echo \\\$\\\$ >$work/pid; exec $prog /?\""
wait_until row_is 24 "$more"
kill -s USR1 "$(cat "$work/pid")"
tm send-keys NPage
expect "ignored SIGUSR1: the pager goes on" wait_until row_is 14 "$end"
tm send-keys Escape
wait_until exited
exit_is 0 "ignored SIGUSR1, then Esc"

# A signal that ends the pager at a prompt blanks the prompt's row and
# leaves the cursor at its start, as Esc does: the shell's next line starts
# there.  The title and the modes go back to the shell's.
for sig in TERM INT; do
    shell bash
    tm send-keys "$set_title; sh -c \"echo \\\$\\\$ >$work/pid; exec $prog /?\"" Enter
    wait_until row_is 24 "$more"
    if [ $sig = INT ]; then tm send-keys C-c; else kill -s $sig "$(cat "$work/pid")"; fi
    # Bash writes "Terminated" for SIGTERM, a newline for SIGINT.
    want=Terminated
    [ $sig = INT ] && want=""
    expect "SIG$sig: the shell's line where the prompt was" wait_until rows_are 24 "$want" 25 "PROMPT>"
    if grep -q -F -- "-- More" "$work/screen"; then fail "SIG$sig: the More prompt is left"; else ok "SIG$sig: no More prompt left"; fi
    title_is "$user_title" "SIG$sig in a shell"
done

# The same at the End prompt, and for a prompt wrapped onto two rows.
start "$set_title; sh -c \"echo \\\$\\\$ >$work/pid; exec $prog /?\"" 30 14
wait_until shows_text 'quits) --'
kill -s TERM "$(cat "$work/pid")"
wait_until exited
screen
if grep -q -E -- '-- More|quits\) --' "$work/screen"; then
    fail "SIGTERM at a wrapped prompt: a piece of it is left"
else
    ok "SIGTERM at a wrapped prompt: both rows blanked"
fi
# Bash's word for the signal starts the prompt's first row, below the first
# page's ten rows.
expect_row 11 Terminated "SIGTERM at a wrapped prompt: the next line where it began"
# A signal at a More prompt that fills its three rows exactly (15
# columns): the prompt's rows are blanked, and the text row above stays.
# The first page is the header and lines 2 and 3 (12 rows): line 4 would
# not leave room for the prompt's three rows and the cursor after them.
start "sh -c \"echo \\\$\\\$ >$work/pid; exec $prog /?\"" 15 20
wait_until shows_text 'quits) --'
kill -s TERM "$(cat "$work/pid")"
wait_until exited
screen
expect_row 12 "$(line 3 | fold -w 15 | tail -1 | sed 's/ *$//')" "SIGTERM at a prompt that fills its rows: the row above stays"
expect_row 13 Terminated "SIGTERM at a prompt that fills its rows: the next line where it began"
start "sh -c \"echo \\\$\\\$ >$work/pid; exec $prog /?\""
wait_until row_is 24 "$more"
tm send-keys NPage
wait_until row_is 14 "$end"
kill -s TERM "$(cat "$work/pid")"
wait_until exited
screen
expect_row 14 Terminated "SIGTERM at the End prompt: the next line where it was"

# Started in the background, the pager stops before it writes a byte or
# takes the terminal's modes: the screen stays the user's and the shell
# keeps echo and line mode.  fg brings it forward, and it draws its page.
shell dash
tm send-keys "clear; echo marker-line; $prog /? &" Enter
wait_until shows '^marker-line$'
# The shell's jobs, asked again until the stop shows: a slow start (a
# sanitizer's build) may not have reached it when first asked.
job_stopped() {
    tm send-keys jobs Enter
    sleep 0.2
    shows 'Stopped'
}
expect "in the background: the job stops" wait_until job_stopped
expect_row 1 marker-line "in the background: the screen is the user's"
if grep -q -F "$header" "$work/screen"; then fail "in the background: the page was drawn"; else ok "in the background: nothing drawn"; fi
tm send-keys "stty -a >$work/stty.background" Enter
wait_until test -s "$work/stty.background"
modes_sane "$work/stty.background" "pager in the background"
tm send-keys fg Enter
expect "in the background, then fg: the first page" wait_until rows_are 1 "$header" 24 "$more"
tm send-keys Escape
expect "in the background, then fg, Esc" wait_until row_is 24 "PROMPT>"

# kill %1 ends a pager stopped in the background before it took the
# terminal (bash continues a job it kills).
shell bash
tm send-keys "$prog /? &" Enter
wait_until job_stopped
tm send-keys "p=\$(jobs -p %1); kill %1; while kill -0 \$p 2>/dev/null; do sleep 0.05; done; stty -a >$work/stty.bgkilled" Enter
expect "kill %1 ends the pager stopped in the background" wait_until test -s "$work/stty.bgkilled"
[ -s "$work/stty.bgkilled" ] && modes_sane "$work/stty.bgkilled" "after kill %1 in the background"
tm send-keys "kill -9 %1" Enter

# ESC and a control character or a space that arrive together are an Alt
# key (Alt+Enter, Alt+Tab, Ctrl+Alt+A, Alt+Space), any other key: the text
# goes on to the End prompt.  Esc followed by another key's sequence
# (Esc, then Up) quits.
for key in M-Enter M-Tab C-M-a M-Space; do
    start "$prog /?"
    wait_until row_is 24 "$more"
    tm send-keys $key
    expect "$key at a More prompt: the text goes on" wait_until row_is 25 "$end"
    tm send-keys Escape
    wait_until exited
    exit_is 0 "$key, then Esc"
done
start "$prog /?"
wait_until row_is 24 "$more"
tm send-keys Escape Up
wait_until exited
exit_is 0 "Esc and Up together"

# Keys typed right after Esc are the help's, not the shell's: none of them
# reaches the shell's line.
shell bash
tm send-keys "$prog /?" Enter
wait_until row_is 24 "$more"
tm send-keys Escape NPage Down
wait_until row_is 24 "PROMPT>"
tm send-keys "echo clean-line" Enter
wait_until shows '^clean-line$'
expect "keys right after Esc: none reaches the shell" shows '^PROMPT> echo clean-line$'

# In a window narrower than the More prompt, the prompt wraps onto a second
# row; erasing it erases both, so no part of it is left in the text.  (The
# second page, counted in rows, ends with line 11, wrapped.)
start "$prog /?" 30 14
wait_until shows_text 'quits) --'
tm send-keys Enter
prompt_once() {
    screen
    [ "$(grep -c -F 'quits) --' "$work/screen")" = 1 ] &&
        [ "$(grep -c -F -- '-- More (' "$work/screen")" = 1 ] &&
        row_is 12 "$(line 11 | fold -w 30 | tail -1)"
}
expect "narrow window: the wrapped prompt is erased whole" wait_until prompt_once
tm send-keys Escape
wait_until exited

# An End prompt wrapped onto two rows: Esc blanks both.
start "$prog /?" 20 30
wait_until shows_text 'quits) --'
tm send-keys End
wait_until shows_text 'ESC to Clos'
tm send-keys Escape
wait_until exited
screen
if grep -q -E -- '-- End|ESC to Clos|^e --$' "$work/screen"; then
    fail "a wrapped End prompt: a piece of it is left after Esc"
else
    ok "a wrapped End prompt: Esc blanks both rows"
fi

# ---- closed streams, characters, an orphaned help --------------------------

# A standard stream closed by the caller stays closed: the terminal the
# help opens never takes its number.  Standard output closed: the reason
# on standard error and exit 1 (3 for want of file names), at once,
# without a key; standard input closed: the plain lines, at once.
for args in --help onlyone; do
    want=1
    [ $args = onlyone ] && want=3
    start "$prog $args >&- 2>$work/err"
    expect "$args >&-: ends at once" wait_until exited
    exit_is $want "$args >&-"
    expect "$args >&-: the reason on standard error" \
        grep -q -x 'pairvex: write error: Bad file descriptor' "$work/err"
done
start "$prog --help <&-"
expect "--help <&-: ends at once" wait_until exited
exit_is 0 "--help <&-"
screen
if grep -q -F -- "-- More" "$work/screen" || ! grep -q -x -F -- "$closing" "$work/screen"; then
    fail "--help <&-: not the plain lines"
else
    ok "--help <&-: the plain lines"
fi

# A UTF-8 character typed at the last More prompt is one key: the text goes
# on to the End prompt, which waits for the next key; Esc there leaves the
# last line above the blanked row.
for bytes in "c3 a9" "e2 82 ac" "f0 9f 98 80"; do
    start "$prog /?"
    wait_until row_is 24 "$more"
    tm send-keys -H $bytes
    expect "UTF-8 $bytes at the last More prompt: the End prompt" wait_until row_is 25 "$end"
    tm send-keys Escape
    wait_until exited
    screen
    expect_row 24 "$closing" "UTF-8 $bytes, then Esc: the End prompt took the Esc"
    exit_is 0 "UTF-8 $bytes, then Esc"
done

# Ctrl+Z, bg, then the shell that started the help exits: the help's group
# is orphaned, no shell can bring it forward again, and it ends instead of
# waiting for the terminal to close.  (A help that ended and is not yet
# reaped counts as ended.)
ended() {  # PID
    ! kill -0 "$1" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]
}
shell bash
tm send-keys "bash --norc --noprofile -i" Enter
tm send-keys "clear; sh -c 'echo \$\$ >$work/pid; exec $prog /?'" Enter
wait_until row_is 24 "$more"
pid=$(cat "$work/pid")
tm send-keys C-z
wait_until shows 'Stopped'
tm send-keys "clear; bg" Enter
wait_until shows 'Running|&$'
expect "Ctrl+Z, bg: the help runs on in the background" eval "! ended $pid"
tm send-keys "exit" Enter
expect "Ctrl+Z, bg, exit: the orphaned help ends" wait_until ended "$pid"
tm send-keys "stty -a >$work/stty.orphan" Enter
wait_until test -s "$work/stty.orphan"
modes_sane "$work/stty.orphan" "Ctrl+Z, bg, exit"
screen
if grep -q -F -e "$header" -e "-- More" "$work/screen"; then
    fail "Ctrl+Z, bg, exit: the help drew on the shell's screen"
else
    ok "Ctrl+Z, bg, exit: nothing drawn on the shell's screen"
fi

# ---- standard output that is no terminal ----------------------------------

# The whole help in a window tall enough, for the plain lines to match.
start "$prog /?" 80 40
wait_until row_is 37 "$more"
head -36 "$work/screen" >"$work/help.screen"
tm send-keys Escape
wait_until exited

# To a file or a pipe, from a terminal: the 36 lines and nothing else, at
# once, without a key; the exit code as for the help on a terminal.
plain_help() {  # FILE NAME
    if cmp -s "$1" "$work/help.screen"; then ok "$2: the 36 lines"; else fail "$2: $(od -c "$1" | head -3)"; fi
}
start "$prog /? >$work/to-file"
wait_until exited
exit_is 0 "help to a file"
plain_help "$work/to-file" "help to a file"
start "$prog onlyone | cat >$work/to-pipe; (exit \${PIPESTATUS[0]})"
wait_until exited
exit_is 3 "help for want of names to a pipe"
plain_help "$work/to-pipe" "help to a pipe"

# A terminal on standard output that is not the process's controlling
# terminal (setsid): no keyboard, so the plain lines, at once.
start "setsid -w $prog /?" 80 40
wait_until exited
exit_is 0 "setsid, output to the terminal"
screen
head -36 "$work/screen" >"$work/setsid.screen"
plain_help "$work/setsid.screen" "setsid, output to the terminal"

# No terminal at all.
timeout 20 setsid "$prog" /? </dev/null >"$work/out" 2>&1
expect_exit "no terminal" 0 $?
plain_help "$work/out" "no terminal"
for args in onlyone ""; do
    timeout 20 setsid "$prog" $args </dev/null >"$work/out" 2>&1
    expect_exit "no terminal, '$args'" 3 $?
done

# Output that cannot be written: the help and the version say so on
# standard error and fail, with 1, or with the 3 of the help for want of
# file names; a comparison keeps its verdict.
for args in --version --help /? /h onlyone; do
    want=1
    [ "$args" = onlyone ] && want=3
    "$prog" $args >/dev/full 2>"$work/err"
    expect_exit "$args >/dev/full" $want $?
    if [ "$(cat "$work/err")" = "pairvex: write error: No space left on device" ]; then
        ok "$args >/dev/full: the reason on standard error"
    else
        fail "$args >/dev/full: standard error '$(cat "$work/err")'"
    fi
done
"$prog" --version >&- 2>"$work/err"
expect_exit "--version, standard output closed" 1 $?
expect "--version, standard output closed: the reason" grep -q -x 'pairvex: write error: Bad file descriptor' "$work/err"
"$prog" "$work/lines" "$work/lines" >/dev/full 2>"$work/err"
expect_exit "a comparison to /dev/full" 0 $?

# A terminal that hung up (its other end closed) on standard output, and
# no controlling terminal: the help and the version cannot be written, and
# say so.
for args in --version /?; do
    "$relay" -H "$prog" $args 2>"$work/err"
    expect_exit "$args to a terminal that hung up" 1 $?
    expect "$args to a terminal that hung up: the reason" \
        grep -q -x 'pairvex: write error: Input/output error' "$work/err"
done
# --version: the name and the version from the build.
"$prog" --version >"$work/out" 2>&1
rc=$?
if [ $rc = 0 ] && [ "$(cat "$work/out")" = "pairvex $version" ] && [ "$(wc -l <"$work/out")" = 1 ]; then
    ok "--version"
else
    fail "--version: exit $rc, '$(cat "$work/out")'"
fi

[ $failed = 0 ] || { echo "--- last screen"; cat "$work/screen"; }
finish
