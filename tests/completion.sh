#!/usr/bin/env bash
# The bash completion of pairvex, as an interactive bash finds it: the
# completions folder of ROOT (a package unpacked with dpkg-deb -x, or an
# install) is put before the system's, bash-completion loads the file on
# the first completion of pairvex, and the completion function is driven
# with the words of a command line split as bash splits them, for switch
# and file prefixes; then the same file sourced alone, in a bash without
# bash-completion; then Tab pressed in an interactive bash in tmux, and the
# line and the menu read back from the screen.
#   tests/completion.sh ROOT
#   tests/completion.sh --install BUILD-DIR   cmake --install into a root first
set -u
. "$(dirname "$0")/test_lib.sh"
# The folders this run made, removed on every way out (the trap runs in
# whatever function exits, so it reads no positional parameter).
made=()
trap 'tm kill-server 2>/dev/null; rm -rf "${made[@]}"' EXIT
tm() { tmux -S "$work/tmux" "$@"; }
if [ "$1" = --install ]; then
    root=$(mktemp -d /tmp/pairvex-root-XXXXXX) || exit 1
    made+=("$root")
    cmake --install "$2" --prefix "$root/usr" >/dev/null || { fail "cmake --install"; exit 1; }
else
    root=$(readlink -f "$1")
fi
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { fail "no $loader (the bash-completion package)"; exit 1; }
[ -f "$root/usr/share/bash-completion/completions/pairvex" ] ||
    { fail "no completion under $root"; exit 1; }
work=$(mktemp -d /tmp/pairvex-completion-XXXXXX) || exit 1
made+=("$work")
mkdir "$work/home" "$work/files" "$work/files/alps"
# A file that a word beginning with "-" could complete to, were it taken
# for a name: it is a switch to pairvex.
: >"$work/files/-x.txt"
: >"$work/files/alpha.txt"
: >"$work/files/beta.txt"
: >"$work/files/a:b.txt"
: >"$work/files/x=y.txt"
# Names that need a backslash before their ":" or "=".
: >"$work/files/m n:o p.txt"
: >"$work/files/k w=v.txt"
: >"$work/files/p\$q:r.txt"
# Names with a quote or a backslash, and one with a glob's characters.
: >"$work/files/John's report.txt"
: >"$work/files/it's:x.txt"
: >"$work/files/O'Brien=notes.txt"
: >"$work/files/q\s=c.txt"
: >"$work/files/[x]*.txt"
printf '. %s\nPS1="P> "\n' "$loader" >"$work/home/.bashrc"

# split_line LINE: the words of the line as bash hands them to a
# completion function: split at blanks, with each run of ":" or "="
# (COMP_WORDBREAKS) a word of its own, except within quotes or after a
# backslash; a blank at the end begins an empty word.
split_line() {
    local line=$1 i c w= breaks=0 quote=
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ -n $quote ]]; then
            w+=$c
            if [[ $c == "$quote" ]]; then
                quote=
            elif [[ $quote == '"' && $c == "\\" ]]; then
                w+=${line:i+1:1}
                ((i++))
            fi
            continue
        fi
        if [[ $c == ' ' ]]; then
            [[ -n $w ]] && printf '%s\n' "$w"
            w= breaks=0
            continue
        fi
        if [[ $c == [:=] ]]; then
            [[ -n $w && $breaks == 0 ]] && printf '%s\n' "$w" && w=
            breaks=1
        else
            [[ -n $w && $breaks == 1 ]] && printf '%s\n' "$w" && w=
            breaks=0
        fi
        w+=$c
        if [[ $c == "\\" ]]; then
            w+=${line:i+1:1}
            ((i++))
        elif [[ $c == [\'\"] ]]; then
            quote=$c
        fi
    done
    [[ -n $w ]] && printf '%s\n' "$w"
    if [[ $line == *' ' ]]; then echo ''; fi
}

# complete_line LINE: the completions of the last word of "pairvex LINE",
# one a line, sorted, as the completion function hands them to bash (after
# a ":" only what follows it, which is what bash replaces), once the loader
# has found the file as a first Tab would.  With LOADER=none the file is
# sourced in a bash that has no bash-completion; with NOCASE=1 the shell
# has nocasematch set.
complete_line() {
    local words="" w load rc
    while IFS= read -r w; do
        words+=" $(printf '%q' "$w")"
    done < <(split_line "$1")
    load='__load_completion pairvex || _completion_loader pairvex'
    rc=(-i)
    if [ "${LOADER:-}" = none ]; then
        load=". $(printf '%q' "$root/usr/share/bash-completion/completions/pairvex")"
        rc=(--norc --noprofile -i)
    fi
    (cd "$work/files" && env -i HOME="$work/home" PATH="$PATH" TERM=dumb \
        XDG_DATA_DIRS="$root/usr/share:/usr/share" bash "${rc[@]}" 2>/dev/null <<EOF
$load
${NOCASE:+shopt -s nocasematch}
COMP_WORDS=(pairvex$words)
COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1))
COMP_LINE=$(printf '%q' "pairvex $1")
COMP_POINT=\${#COMP_LINE}
_pairvex pairvex "\${COMP_WORDS[COMP_CWORD]}" "\${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "\${COMPREPLY[@]}" | sort
EOF
    )
}
# expect_completion NAME WANTED LINE: WANTED lists the completions,
# space-separated, sorted.
expect_completion() {
    local name=$1 want=$2 got
    got=$(complete_line "$3" | tr '\n' ' ' | sed 's/ *$//')
    if [ "$got" = "$want" ]; then ok "$name"; else fail "$name: '$got' (want '$want')"; fi
}

shown=$(cd "$work" && env -i HOME="$work/home" PATH="$PATH" TERM=dumb \
    XDG_DATA_DIRS="$root/usr/share:/usr/share" bash -ic \
    '__load_completion pairvex || _completion_loader pairvex; complete -p pairvex' 2>/dev/null)
if echo "$shown" | grep -q -- '-F _pairvex pairvex$'; then
    ok "bash finds the completion: $shown"
else
    fail "complete -p pairvex: '$shown'"
fi
expect_completion "switches in lower case" "-date -datetime -debug" "a -d"
expect_completion "switches in upper case" "/DATE /DATETIME /DEBUG" "a /D"
expect_completion "the case of the first letter" "/DATE /DATETIME" "a /Dat"
expect_completion "every switch after a dash" "-all -crlf -date -datetime -debug -h -size -time -v" "a -"
expect_completion "a lone /: the switches, no root directories" \
    "/all /crlf /date /datetime /debug /h /size /time /v" "a /"
expect_completion "a / word that begins no switch: a path" "/usr" "a /us"
expect_completion "a dash word that begins no switch: nothing" "" "a -x"
expect_completion "long options" "--help --version" "--"
expect_completion "after --, a dash word is a name" "-x.txt" "-- -"
expect_completion "after --, a slash word is a path" "/usr" "-- /us"
expect_completion "after --, names" "alpha.txt alps" "/v -- al"
expect_completion "file names" "a:b.txt alpha.txt alps" "a"
expect_completion "a file after a switch" "beta.txt" "/v b"
expect_completion "an absolute path" "$work/files/alpha.txt $work/files/alps" "$work/files/al"
# Bash splits "a:" into "a" and ":" and replaces only what follows the
# colon: the completion hands it that part.
expect_completion "a name with a colon, after the colon" "b.txt" "a:"
expect_completion "a name with a colon, within it" "b.txt" "a:b"
expect_completion "a name with =" "y.txt" "x="
expect_completion "a colon after a blank begins a word" "" "a :"
# Quotes and backslashes are the shell's: the names are those of the word
# as the shell reads it.
expect_completion "a name with a quote, in double quotes" "John's report.txt" "\"John's r"
# Readline replaces what follows the quote that is still open.
expect_completion "a name with a quote, in single quotes" "s report.txt" "'John'\\''s r"
expect_completion "a name with an escaped quote and a colon" "x.txt" "it\\'s:"
expect_completion "a name with an escaped quote and =" "notes.txt" "O\\'Brien="
expect_completion "a name with a backslash and =" "c.txt" "q\\\\s="
expect_completion "a name with a glob's characters, read literally" "[x]*.txt" "\\[x\\]\\*"
# The user's nocasematch changes no match: /d stays lower case.
NOCASE=1 expect_completion "nocasematch: /d, as typed" "/date /datetime /debug" "a /d"
NOCASE=1 expect_completion "nocasematch: file names as they are" "beta.txt" "b"
LOADER=none expect_completion "without bash-completion: switches" "/DATE /DATETIME /DEBUG" "a /D"
LOADER=none expect_completion "without bash-completion: a name with a colon" "b.txt" "a:"
LOADER=none expect_completion "without bash-completion: file names" "alpha.txt alps" "al"

# What a user sees: Tab in an interactive bash, the line and the menu read
# back from the screen.
tm new-session -d -x 100 -y 20 "cd $(printf '%q' "$work/files") && env -i HOME=$(printf '%q' "$work/home") \
    PATH=$(printf '%q' "$PATH") TERM=screen XDG_DATA_DIRS=$(printf '%q' "$root/usr/share:/usr/share") bash -i"
screen_has() { tm capture-pane -p | grep -q -E -- "$1"; }
expect "tmux: the shell's prompt" wait_until screen_has '^P>$'
tm send-keys "pairvex a:" Tab
expect "pairvex a:, Tab: the line is pairvex a:b.txt" wait_until screen_has '^P> pairvex a:b\.txt *$'
tm send-keys C-u C-l
wait_until screen_has '^P>$'
# A character escaped before the ":" or "=": bash replaces what follows
# the ":" or "=", and the completion hands it that part of the name; the
# quoted forms are one word to bash, replaced whole.
while IFS='|' read -r typed want; do
    tm send-keys -l "pairvex $typed"
    tm send-keys Tab
    expect "pairvex $typed, Tab: the line is pairvex $want" \
        wait_until screen_has "^P> pairvex $(sed 's/[]\\.$*[^]/\\&/g' <<<"$want") *\$"
    tm send-keys C-u C-l
    wait_until screen_has '^P>$'
done <<'LINES'
m\ n:|m\ n:o\ p.txt
k\ w=|k\ w=v.txt
p\$q:|p\$q:r.txt
'm n:|'m n:o p.txt'
"m n:|"m n:o p.txt"
"John's r|"John's report.txt"
'John'\''s r|'John'\''s report.txt'
it\'s:|it\'s:x.txt
O\'Brien=|O\'Brien=notes.txt
q\\s=|q\\s=c.txt
LINES
# With ":" taken out of the characters bash breaks words at, bash replaces
# the whole word: the completion hands it the whole name.
tm send-keys 'COMP_WORDBREAKS=${COMP_WORDBREAKS//:}' Enter
tm send-keys C-l
wait_until screen_has '^P>$'
tm send-keys "pairvex a:" Tab
expect "without : in COMP_WORDBREAKS: pairvex a:, Tab: the line is pairvex a:b.txt" \
    wait_until screen_has '^P> pairvex a\\?:b\.txt *$'
tm send-keys C-u C-l
wait_until screen_has '^P>$'
tm send-keys "pairvex x /D" Tab Tab
expect "pairvex x /D, Tab, Tab: the menu is /DATE /DATETIME /DEBUG" \
    wait_until screen_has '^/DATE +/DATETIME +/DEBUG *$'
tm send-keys C-u C-l
wait_until screen_has '^P>$'
tm send-keys "pairvex x /" Tab Tab
expect "pairvex x /, Tab, Tab: the menu shows the switches as typed" \
    wait_until screen_has '^/all +/crlf +/date +/datetime +/debug'
if tm capture-pane -p | grep -q -E '(^| )(usr|bin|etc|/usr|/bin|/etc)/?( |$)'; then
    fail "pairvex x /, Tab, Tab: root directories in the menu" "$(tm capture-pane -p | grep -v '^$')"
else
    ok "pairvex x /, Tab, Tab: no root directories in the menu"
fi
finish
