#!/usr/bin/env bash
# Start-up cost of one comparison, side by side with the floor (a C program
# making the same two stat calls, one a file, linked statically and, like
# pairvex, with the shared C library) and coreutils `test a -nt b`.
# Wildcard lookups on large trees are in bench/wildcards.sh.
#
#   bench/startup.sh [build/linux/pairvex]
# Needs valgrind and hyperfine (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(readlink -f "${1:-build/linux/pairvex}")
scripts/install_deps.sh valgrind hyperfine gcc
work=$(mktemp -d /tmp/pairvex-bench-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
gcc -O2 -static -o "$work/floor" bench/floor.c
gcc -O2 -Wl,-z,relro -Wl,-z,now -o "$work/floor-shared" bench/floor.c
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
d=$(instructions "$work/floor-shared" "$work/a" "$work/b")
t=$(instructions "$testbin" "$work/a" -nt "$work/b")
printf '%-28s %10s\n' "pairvex a b" "$p" "floor (static C)" "$f" "floor (shared C library)" "$d" \
    "coreutils test a -nt b" "$t"
awk -v p="$p" -v d="$d" -v t="$t" \
    'BEGIN { printf "pairvex / shared floor = %.2f   pairvex / test = %.2f\n", p / d, p / t }'

echo "== wall time (hyperfine) =="
hyperfine -N -i --warmup 50 --runs 2000 --style basic \
    "$prog $work/a $work/b" "$work/floor $work/a $work/b" "$work/floor-shared $work/a $work/b" \
    "$testbin $work/a -nt $work/b" 2>&1 |
    grep -E 'Benchmark|Time \(mean'
