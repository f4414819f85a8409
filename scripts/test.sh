#!/usr/bin/env bash
# Builds both programs and runs every test: unit tests, platform tests and
# the black-box table, natively and, for the Windows build, under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export WINEDEBUG=-all
(cd build/linux && ctest --output-on-failure)
(cd build/win32 && ctest --output-on-failure)
