#!/usr/bin/env bash
# The console library in a real terminal: tmux runs the probe in an 80x25
# window; the screen, its colours and the title are read back.
#   tests/console_tmux.sh PROBE
set -u
. "$(dirname "$0")/test_lib.sh"
probe=$(readlink -f "$1")
sock=pairvex-console-$$
work=$(mktemp -d /tmp/pairvex-tmux-XXXXXX)
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
# The command that tmux runs names the probe by a path without spaces.
ln -s "$probe" "$work/probe" && probe=$work/probe
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
    "$probe >/dev/tty; echo \"EXIT=\$?\"; sleep 30"
tmux -L "$sock" set-option -g status off >/dev/null
probe_ended() {
    tmux -L "$sock" capture-pane -p >"$work/screen" 2>/dev/null && grep -q 'EXIT=' "$work/screen"
}
wait_until probe_ended
tmux -L "$sock" capture-pane -p -e -N >"$work/colours"
title=$(tmux -L "$sock" display-message -p '#{pane_title}')
shows() {  # FILE PATTERN
    grep -q -E -- "$2" "$1"
}
expect "exit code 0" shows "$work/screen" '^EXIT=0$'
expect "rows and columns read back" shows "$work/screen" '^rows=25 columns=80 cursor=10,5 start=1,1$'
expect "geometry filled and console opened" shows "$work/screen" '^geometry=1 bottom=24 right=79 cursor_row=2 opened=1\.+$'
expect "padding stops one short of the edge" shows "$work/screen" '^geometry=.{70}$'
# tmux writes each colour as a sequence of its own.
expect "header bar bright white on blue" shows "$work/colours" $'^\e\\[97m\e\\[44m Header bar {68}'
expect "end prompt black on grey" shows "$work/colours" $'^\e\\[30m\e\\[47mEND$'
expect "title Pairvex (is '$title')" test "$title" = Pairvex
[ $failed = 0 ] || { echo "--- screen"; cat "$work/screen"; echo "--- colours"; cat -v "$work/colours"; }
exit $failed
