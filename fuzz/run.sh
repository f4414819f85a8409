#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for a bounded
# time, starting from the seeds in fuzz/corpus.  A crash fails the run and
# leaves its input in build/fuzz.
#   fuzz/run.sh [SECONDS-PER-TARGET]     (default 120)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
out=build/fuzz
targets=(walk text keys names layout)
CC=clang CXX=clang++ cmake -S . -B "$out" -DPAIRVEX_FUZZ=ON -DPAIRVEX_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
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
