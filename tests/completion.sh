#!/usr/bin/env bash
# The bash completion of pairvex, as an interactive bash finds it: the
# completions folder of ROOT (a package unpacked with dpkg-deb -x, or an
# install) is put before the system's, bash-completion loads the file on
# the first completion of pairvex, and the completion function is driven
# with COMP_WORDS and COMP_CWORD for switch and file prefixes.
#   tests/completion.sh ROOT
#   tests/completion.sh --install BUILD-DIR   cmake --install into a root first
set -u
. "$(dirname "$0")/test_lib.sh"
if [ "$1" = --install ]; then
    root=$(mktemp -d /tmp/pairvex-root-XXXXXX)
    trap 'rm -rf "$root"' EXIT
    cmake --install "$2" --prefix "$root/usr" >/dev/null || { fail "cmake --install"; exit 1; }
else
    root=$(readlink -f "$1")
fi
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { fail "no $loader (the bash-completion package)"; exit 1; }
[ -f "$root/usr/share/bash-completion/completions/pairvex" ] ||
    { fail "no completion under $root"; exit 1; }
work=$(mktemp -d /tmp/pairvex-completion-XXXXXX)
trap 'rm -rf "$work" ${2:+"$root"}' EXIT
mkdir "$work/home" "$work/files" "$work/files/alps"
: >"$work/files/alpha.txt"
: >"$work/files/beta.txt"
echo ". $loader" >"$work/home/.bashrc"

# complete WORD...: the completions of the last word of "pairvex WORD...",
# one a line, sorted, after the loader has found the file as a first Tab
# would.
complete_words() {
    (cd "$work/files" && env -i HOME="$work/home" PATH="$PATH" TERM=dumb \
        XDG_DATA_DIRS="$root/usr/share:/usr/share" bash -i 2>/dev/null <<EOF
__load_completion pairvex || _completion_loader pairvex
COMP_WORDS=(pairvex $*)
COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1))
COMP_LINE="pairvex $*"
COMP_POINT=\${#COMP_LINE}
_pairvex pairvex "\${COMP_WORDS[COMP_CWORD]}" "\${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "\${COMPREPLY[@]}" | sort
EOF
    )
}
# expect_completion NAME WANTED WORD...: WANTED lists the completions,
# space-separated, sorted.
expect_completion() {
    local name=$1 want=$2 got
    shift 2
    got=$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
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
expect_completion "switches in lower case" "-date -datetime -debug" a -d
expect_completion "switches in upper case" "/DATE /DATETIME /DEBUG" a /D
expect_completion "the case of the first letter" "/DATE /DATETIME" a /Dat
expect_completion "every switch after a dash" "-all -crlf -date -datetime -debug -h -size -time -v" a -
expect_completion "long options" "--help --version" --
expect_completion "file names" "alpha.txt alps" al
expect_completion "a file after a switch" "beta.txt" /v b
expect_completion "an absolute path" "$work/files/alpha.txt $work/files/alps" "$work/files/al"
finish
