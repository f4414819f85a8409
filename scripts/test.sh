#!/usr/bin/env bash
# Builds both programs and runs every test: unit tests, platform tests, the
# black-box table and the terminal tests, natively and, for the Windows
# build, under Wine; the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the packages; static analysis; and a short
# run of each fuzz target (fuzz/run.sh for longer runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export WINEDEBUG=-all
# A new Wine prefix must not stop to offer Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
(cd build/linux && ctest --output-on-failure)
(cd build/win32 && ctest --output-on-failure)

echo "== sanitizers"
cmake -S . -B build/asan -DPAIRVEX_SANITIZE=ON -DPAIRVEX_WERROR=ON >/dev/null
cmake --build build/asan -j"$(nproc)"
(cd build/asan && ctest --output-on-failure)

echo "== packages"
tests/packages.sh build/linux build/win32

echo "== static analysis"
scripts/static-analysis.sh

echo "== fuzzing"
fuzz/run.sh "${PAIRVEX_FUZZ_SECONDS:-20}"
