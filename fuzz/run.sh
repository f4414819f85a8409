#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting
# from the seeds in fuzz/corpus.  A crash fails the run and leaves its input
# in build/fuzz.
#   fuzz/run.sh [SECONDS-PER-TARGET]     (default 120)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
out=build/fuzz
mkdir -p "$out"
flags=(-std=c++17 -O1 -g -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
clang++ "${flags[@]}" -o "$out/fuzz_walk" fuzz/fuzz_walk.cpp compare/command_line.cpp \
    compare/compare_files.cpp console/console.cpp console/screen.cpp fileinfo/fileinfo.cpp \
    fileinfo/seconds.cpp fileinfo/text.cpp help/help_lines.cpp help/pager.cpp \
    platform/out-printf.cpp platform/platform-fake.cpp
clang++ "${flags[@]}" -o "$out/fuzz_text" fuzz/fuzz_text.cpp fileinfo/text.cpp console/console.cpp \
    platform/out-printf.cpp platform/platform-fake.cpp
clang++ "${flags[@]}" -o "$out/fuzz_keys" fuzz/fuzz_keys.cpp platform/key-decoder.cpp \
    platform/terminal-posix.cpp

status=0
for target in walk text keys; do
    corpus=$(mktemp -d)
    cp fuzz/corpus/$target/* "$corpus"/
    log="$out/$target.log"
    if (cd "$out" && ./fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
            -timeout=10 "$corpus") >"$log" 2>&1; then
        result=ok
    else
        result="FAILED (see $log)"
        status=1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz_$target: ${execs:-?} executions in ${seconds} s, $cov, corpus $(ls "$corpus" | wc -l): $result"
    rm -rf "$corpus"
done
exit $status
