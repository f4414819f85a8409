#!/usr/bin/env bash
# Start-up cost of the statically linked program of the tarballs against
# the dynamically linked one of the .deb and the RPM, and against the
# static floor (bench/floor.c linked statically: process start, two stat
# calls and one digit): instructions of a size comparison under callgrind,
# and the median wall time of paired runs (bench/paired.c: the two
# programs alternately), each as a ratio.  The goals: the static program
# at most 0.3x the dynamic one's instructions, and within 1.1x of the
# static floor's.
#
#   bench/static.sh [BUILD-DIR] [RUNS]       build/linux, 2000 pairs
# Needs valgrind and gcc (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(readlink -f "${1:-build/linux}")
runs=${2:-2000}
scripts/install_deps.sh valgrind gcc
dynamic=$build/pairvex
static=$build/static/pairvex
work=$(mktemp -d /tmp/pairvex-bench-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
gcc -O2 -static -o "$work/floor" bench/floor.c
gcc -O2 -o "$work/paired" bench/paired.c
printf 12345 >"$work/a"
printf 123456 >"$work/b"

# The programs exit with their verdict: not a failure here.
instructions() {
    { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "== instructions (callgrind), a size comparison =="
s=$(instructions "$static" "$work/a" "$work/b")
d=$(instructions "$dynamic" "$work/a" "$work/b")
f=$(instructions "$work/floor" "$work/a" "$work/b")
printf '%-26s %10s\n' "static pairvex" "$s" "dynamic pairvex" "$d" "static floor" "$f"
awk -v s="$s" -v d="$d" -v f="$f" 'BEGIN {
    printf "static / dynamic = %.3f (goal <= 0.3)   static / floor = %.3f (goal <= 1.1)\n", s / d, s / f }'

echo "== wall time, median of $runs paired runs =="
read -r ts td ratio < <("$work/paired" "$runs" "$static" "$work/a" "$work/b" -- "$dynamic" "$work/a" "$work/b")
printf '%-26s %8s us\n' "static pairvex" "$ts" "dynamic pairvex" "$td"
echo "static / dynamic = $ratio"
read -r ts tf ratio < <("$work/paired" "$runs" "$static" "$work/a" "$work/b" -- "$work/floor" "$work/a" "$work/b")
printf '%-26s %8s us\n' "static floor" "$tf"
echo "static / floor = $ratio"
