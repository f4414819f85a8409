#!/usr/bin/env bash
# The bash completion of file names in a folder of many names, beside
# bash's own `compgen -f` on the same word: CPU seconds (user and system)
# and wall seconds of one completion, each the best of RUNS (default 3),
# in one bash that has sourced the completion.
#
#   bench/completion.sh [COMPLETION-FILE] [NAMES]
#       (defaults: completion/pairvex.bash, 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
file=$(readlink -f "${1:-completion/pairvex.bash}")
count=${2:-100000}
runs=${RUNS:-3}
work=$(mktemp -d /tmp/pairvex-bench-completion-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/names"
(cd "$work/names" && seq -f 'f%06g.dat' 1 "$count" | xargs touch)
echo "$count names in one folder; the word 'f', which every name begins with"
(cd "$work/names" && bash --norc --noprofile -s "$file" "$runs" <<'SCRIPT'
. "$1"
runs=$2
TIMEFORMAT='%U %S %R'
# best CMD...: the least CPU time of runs of the command, and its wall time.
best() {
    local i line cpu best_cpu= best_line=
    for ((i = 0; i < runs; i++)); do
        line=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
        read -r user sys real <<<"$line"
        cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
        if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
            best_cpu=$cpu best_line="$cpu s CPU, $real s wall"
        fi
    done
    echo "$best_line"
}
complete_f() {
    COMP_WORDS=(pairvex f) COMP_CWORD=1 COMP_LINE='pairvex f' COMP_POINT=9
    _pairvex pairvex f pairvex
    echo "${#COMPREPLY[@]} names"
}
compgen_f() { compgen -f -- f; }
printf '%-24s %s\n' "compgen -f:" "$(best compgen_f)"
printf '%-24s %s\n' "the completion:" "$(best complete_f)"
complete_f | sed 's/^/the completion offers /'
SCRIPT
)
