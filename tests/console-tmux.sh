#!/usr/bin/env bash
# The console library in a real terminal: tmux runs the probe in an 80x25
# window; the screen, its colours and the title are read back.
#   tests/console-tmux.sh PROBE
set -u
probe=$(readlink -f "$1")
sock=pairvex-console-$$
work=$(mktemp -d /tmp/pairvex-tmux-XXXXXX)
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
    "$probe >/dev/tty; echo \"EXIT=\$?\"; sleep 30"
tmux -L "$sock" set-option -g status off >/dev/null
for _ in $(seq 1 100); do
    tmux -L "$sock" capture-pane -p >"$work/screen" 2>/dev/null
    grep -q 'EXIT=' "$work/screen" && break
    sleep 0.1
done
tmux -L "$sock" capture-pane -p -e -N >"$work/colours"
title=$(tmux -L "$sock" display-message -p '#{pane_title}')
failed=0
expect() {  # NAME FILE PATTERN
    if grep -q -E -- "$3" "$2"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}
expect "exit code 0" "$work/screen" '^EXIT=0$'
expect "rows and columns read back" "$work/screen" '^rows=25 columns=80 cursor=10,5$'
expect "geometry filled and console opened" "$work/screen" '^geometry=1 bottom=24 right=79 cursor_row=2 opened=1\.+$'
expect "padding stops one short of the edge" "$work/screen" '^geometry=.{70}$'
# tmux writes each colour as a sequence of its own.
expect "header bar bright white on blue" "$work/colours" $'^\e\\[97m\e\\[44m Header bar {68}'
expect "end prompt black on grey" "$work/colours" $'^\e\\[30m\e\\[47mEND$'
if [ "$title" = Pairvex ]; then echo "ok   title"; else echo "FAIL title: $title"; failed=1; fi
[ $failed = 0 ] || { echo "--- screen"; cat "$work/screen"; echo "--- colours"; cat -v "$work/colours"; }
exit $failed
