#!/usr/bin/env bash
# Wildcard lookups on large trees, side by side with the shell's own
# expansion of the same pattern (bash -c 'echo PATTERN', which also reads
# every directory and sorts) and, for the flat directory, with find.
#
#   bench/wildcards.sh [PAIRVEX ...]      (default: build/linux/pairvex)
#
# Trees, made in a temporary directory on disk:
#   sub10k, sub100k  10,000 and 100,000 subdirectories d000001, d000002, ...
#                    each holding main.h and notes.txt; only the last one
#                    also holds x.c, so every directory has to be read
#   flat             100,000 files f000001.dat ... f100000.dat
# Each program is timed twice per pattern: as a comparison ("PATTERN a
# /date", which looks each name up once) and as a lookup of the pattern
# alone ("PATTERN missing", which stops once the second name is not
# found).  Give an older build as a second program to compare the two.  A program that needs more than 5 s for one run is timed
# only that once, and one that needs more than CAP seconds (default 60) is
# shown as "> CAP s".
# Needs hyperfine (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
progs=()
for p in "${@:-build/linux/pairvex}"; do
    progs+=("$(readlink -f "$p")")
done
cap=${CAP:-60}
runs_small=${RUNS_SMALL:-20}
runs_large=${RUNS_LARGE:-5}
scripts/install_deps.sh hyperfine
work=$(mktemp -d /tmp/pairvex-wildcards-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT

make_subdirs() {  # DIR COUNT
    mkdir "$1"
    (
        cd "$1"
        seq -f 'd%06g' 1 "$2" | xargs mkdir
        seq -f 'd%06g/main.h' 1 "$2" | xargs touch
        seq -f 'd%06g/notes.txt' 1 "$2" | xargs touch
        touch "$(printf 'd%06d' "$2")/x.c"
    )
}
echo "making the trees in $work ..."
printf 12345 >"$work/a"
make_subdirs "$work/sub10k" 10000
make_subdirs "$work/sub100k" 100000
mkdir "$work/flat"
(cd "$work/flat" && seq -f 'f%06g.dat' 1 100000 | xargs touch)

# Mean seconds of each command, one per line, in the order given.
means() {  # RUNS COMMAND...
    local runs=$1
    shift
    hyperfine -N -i --warmup 1 --runs "$runs" --style none --export-csv "$work/t.csv" "$@" \
        >/dev/null 2>&1
    tail -n +2 "$work/t.csv" | awk -F, '{ print $2 }'
}

# One row per program and way of running it, and the shell (and find).
row() {  # LABEL RUNS PATTERN [FIND-COMMAND]
    local label=$1 runs=$2 pattern=$3 find_cmd=${4:-}
    local shell_cmd="bash -c 'echo $pattern'"
    local shell_mean find_mean
    shell_mean=$(means "$runs" "$shell_cmd")
    printf '%-22s %-34s %9.3f s\n' "$label" "bash -c 'echo ...'" "$shell_mean"
    if [ -n "$find_cmd" ]; then
        find_mean=$(means "$runs" "$find_cmd")
        printf '%-22s %-34s %9.3f s  %5.2f x shell\n' "" "find" "$find_mean" \
            "$(awk -v a="$find_mean" -v b="$shell_mean" 'BEGIN { print a / b }')"
    fi
    local i how cmd mean rc start note
    for i in "${!progs[@]}"; do
        for how in comparison lookup; do
            if [ "$how" = comparison ]; then
                cmd="${progs[$i]} $pattern $work/a /date"
            else
                cmd="${progs[$i]} $pattern $work/missing"
            fi
            # One run first, with a cap, so that a slow program is not timed for
            # hours; a run of more than 5 s is timed only that once.
            rc=0
            start=$(date +%s.%N)
            timeout "$cap" $cmd >/dev/null 2>&1 || rc=$?
            mean=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
            note=""
            if [ "$rc" -eq 124 ]; then
                printf '%-22s %-34s %11s\n' "" "pairvex $((i + 1)), $how" "> $cap s"
                continue
            elif awk -v t="$mean" 'BEGIN { exit !(t > 5) }'; then
                note="  (1 run)"
            else
                mean=$(means "$runs" "$cmd")
            fi
            printf '%-22s %-34s %9.3f s  %5.2f x shell%s\n' "" "pairvex $((i + 1)), $how" "$mean" \
                "$(awk -v a="$mean" -v b="$shell_mean" 'BEGIN { print a / b }')" "$note"
        done
    done
}

set -f  # the patterns are for the programs, not for this script
for i in "${!progs[@]}"; do
    echo "pairvex $((i + 1)): ${progs[$i]}"
done
echo "locale: ${LC_ALL:-${LANG:-POSIX}}; means of hyperfine runs (1 warm-up each)"
row "*/x*, 10,000 dirs" "$runs_small" "$work/sub10k/*/x*"
row "*/*.c, 10,000 dirs" "$runs_small" "$work/sub10k/*/*.c"
row "*/x*, 100,000 dirs" "$runs_large" "$work/sub100k/*/x*"
row "*/*.c, 100,000 dirs" "$runs_large" "$work/sub100k/*/*.c"
row "*5.dat, 100,000 files" "$runs_small" "$work/flat/*5.dat" \
    "find $work/flat -maxdepth 1 -name *5.dat"
