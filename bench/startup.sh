#!/usr/bin/env bash
# Start-up cost of one comparison, side by side with the floor (a static C
# program making the same six stat calls) and coreutils `test a -nt b`.
# Wildcard lookups on large trees are in bench/wildcards.sh.
#
#   bench/startup.sh [build/linux/pairvex]
# Needs valgrind and hyperfine (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(readlink -f "${1:-build/linux/pairvex}")
scripts/install_deps.sh valgrind hyperfine gcc
work=$(mktemp -d /tmp/pairvex-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
gcc -O2 -static -o "$work/floor" bench/floor.c
printf 12345 >"$work/a"
printf 123456 >"$work/b"
testbin=$(command -v test)  # coreutils /usr/bin/test, not the shell builtin
case $testbin in /*) ;; *) testbin=/usr/bin/test ;; esac

# The programs under test exit with their verdict: not a failure here.
instructions() {
    { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "== instructions (callgrind), Size mode =="
p=$(instructions "$prog" "$work/a" "$work/b")
f=$(instructions "$work/floor" "$work/a" "$work/b")
t=$(instructions "$testbin" "$work/a" -nt "$work/b")
printf '%-28s %10s\n' "pairvex a b" "$p" "floor (static C)" "$f" "coreutils test a -nt b" "$t"
awk -v p="$p" -v f="$f" -v t="$t" 'BEGIN { printf "pairvex / floor = %.2f   pairvex / test = %.2f\n", p / f, p / t }'

echo "== wall time (hyperfine) =="
hyperfine -N -i --warmup 50 --runs 2000 --style basic \
    "$prog $work/a $work/b" "$work/floor $work/a $work/b" "$testbin $work/a -nt $work/b" 2>&1 |
    grep -E 'Benchmark|Time \(mean'
