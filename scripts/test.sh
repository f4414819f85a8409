#!/usr/bin/env bash
# Builds the programs and runs every test: unit tests, platform tests, the
# black-box table and the terminal tests, natively and, for the Windows
# builds, under Wine; the unit, platform and black-box tests and the
# calendar check of the arm64 build under qemu; the Linux tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer; the packages; static
# analysis; and a short run of each fuzz target (fuzz/run.sh for longer
# runs).
#
#   scripts/test.sh            everything
#   scripts/test.sh --quick    the Linux build and its unit, platform and
#                              black-box tests (the pager's on both
#                              screens): the edit-and-test loop
#
# The Windows tests run on the 32-bit build (the 64-bit build gets the
# black-box tables): natively where this machine runs 32-bit programs, under
# user-mode emulation (tests/emulate32.sh) where its kernel refuses them,
# and on the 64-bit build where the emulation is refused too or
# PAIRVEX_NO_EMULATION=1 is set.  PAIRVEX_WIN64_ONLY=1 takes the 64-bit path
# on any machine.  Every Windows test that did not run is named.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
if [ "${1:-}" = --quick ]; then
    scripts/build.sh linux
    cd build/linux
    exec ctest --output-on-failure -R '^(unit_tests|pager_terminal_tests|platform_tests|blackbox)$'
fi
scripts/build.sh
# Wine keeps its server's socket in a folder it makes in TMPDIR and never
# removes: the tests' temporary files go to the build folder, not /tmp.
export TMPDIR=$PWD/build/tmp
mkdir -p "$TMPDIR"
export WINEDEBUG=-all
# A new Wine prefix must not stop to offer Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The tests' own prefix, made by the 64-bit loader: it runs both builds.
own_prefix=$PWD/build/wine-prefix
export WINEPREFIX=${WINEPREFIX:-$own_prefix}
# prepare_prefix [RUNNER...] LOADER: makes the Wine prefix WINEPREFIX
# once, with the loader given.  In the tests' own prefixes the consoles have
# windows, as a user's console has, on no screen: Wine's display driver
# that needs no display.
prepare_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "== creating the Wine prefix $WINEPREFIX"
        "$@" wineboot -i </dev/null >/dev/null 2>&1 || true
        "${@:1:$#-1}" wineserver -w
    fi
    if [ "${WINEPREFIX#"$PWD"/build/}" != "$WINEPREFIX" ] &&
        ! grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
        "$@" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
        "${@:1:$#-1}" wineserver -w
    fi
}
prepare_prefix /usr/lib/wine/wine64
if grep -q '^#arch=win32' "$WINEPREFIX/system.reg" 2>/dev/null; then
    echo "$WINEPREFIX is a 32-bit Wine prefix, which cannot run the 64-bit build;"
    echo "unset WINEPREFIX to use the tests' own prefix"
    exit 1
fi

# Where the 32-bit build runs: natively, under user-mode emulation
# (tests/emulate32.sh), or not at all.
win32_runner=()
if [ "${PAIRVEX_WIN64_ONLY:-0}" = 1 ]; then
    cannot_run_32="PAIRVEX_WIN64_ONLY=1 is set"
elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
    cannot_run_32=""
    echo "== this machine runs 32-bit programs: the 32-bit build runs natively"
elif [ "${PAIRVEX_NO_EMULATION:-0}" = 1 ]; then
    cannot_run_32="this machine cannot run 32-bit programs, and PAIRVEX_NO_EMULATION=1 is set"
elif why=$(tests/emulate32.sh --check); then
    cannot_run_32=""
    win32_runner=(tests/emulate32.sh)
    echo "== this machine cannot run 32-bit programs: the 32-bit build runs under" \
        "user-mode emulation (qemu-i386 in a namespace of its own)"
else
    cannot_run_32="this machine cannot run 32-bit programs, and emulation is refused: $why"
fi

# not_run_lines BUILD-DIR: what the skipped entries of the last ctest run
# said they did not run, and why.
not_run_lines() {
    grep -h '^not run: ' "$1/Testing/Temporary/LastTest.log" 2>/dev/null | sed "s|^|$1: |" || true
}

# run_ctest BUILD-DIR [PATTERN]: the build's tests, or those matching
# PATTERN; the others are named as not run, and so is each test that a
# skipped entry names (its "not run: " lines).
run_ctest() {
    local dir=$1 pattern=${2:-}
    if [ -z "$pattern" ]; then
        (cd "$dir" && ctest -j2 --output-on-failure)
        not_run_lines "$dir"
        return
    fi
    (cd "$dir" && ctest -j2 --output-on-failure -R "$pattern")
    not_run_lines "$dir"
    local skipped
    skipped=$(cd "$dir" && ctest -N -E "$pattern" | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
    echo "not run on $dir: ${skipped:-(none)}"
}

# warm_server: the tests' own prefix keeps one Wine server from test to
# test (it would end 3 seconds after each program), until the
# "wineserver -k" after them.
warm_server() {
    if [ "$WINEPREFIX" = "$own_prefix" ]; then wineserver -p; fi
}

echo "== Linux"
run_ctest build/linux
if [ -z "$cannot_run_32" ]; then
    echo "== Windows: the black-box tables on the x86-64 build"
    warm_server
    run_ctest build/win64 '^(blackbox|blackbox_unicode|system_dlls_only|version_resource)$'
    [ "$WINEPREFIX" = "$own_prefix" ] && { wineserver -k 2>/dev/null || true; }
    echo "== Windows: every test on the 32-bit build"
    if [ ${#win32_runner[@]} -gt 0 ]; then
        # A prefix of its own, whose server runs in the namespace and ends
        # with the tests.
        export PAIRVEX_WIN32_RUNNER=$PWD/${win32_runner[0]}
        export PAIRVEX_WIN32_PREFIX=$PWD/build/wine-prefix-emulated
        (
            export WINEPREFIX=$PAIRVEX_WIN32_PREFIX
            prepare_prefix "${win32_runner[@]}" /usr/lib/wine/wine
            trap '"${win32_runner[@]}" wineserver -k 2>/dev/null || true' EXIT
            # One warm server for every test, ended with them.
            "${win32_runner[@]}" bash -c 'cd build/win32 && wineserver -p &&
                { ctest -j2 --output-on-failure; rc=$?; wineserver -k; exit $rc; }'
        )
    else
        warm_server
        run_ctest build/win32
    fi
    export PAIRVEX_RUN_WIN32=1
else
    echo "$cannot_run_32: Windows tests ran on the x86-64 build;" \
        "the 32-bit build was built and its imports and version resource checked, not run"
    echo "== Windows: every test on the x86-64 build"
    warm_server
    run_ctest build/win64
    run_ctest build/win32 '^(system_dlls_only|version_resource)$'
    export PAIRVEX_RUN_WIN32=0
fi
# The tests' own Wine server ends with them; another prefix's is the user's.
[ "$WINEPREFIX" = "$own_prefix" ] && { wineserver -k 2>/dev/null || true; }

echo "== Linux on arm64, under user-mode emulation (qemu)"
# The terminal tests drive the program in tmux, and the race test needs
# thousands of quick runs: they run on the native build.
run_ctest build/arm64 '^(unit_tests|pager_terminal_tests|platform_tests|platform_tests_of_job_control|blackbox|calendar_peer|blackbox_static|calendar_peer_static)$'

echo "== sanitizers"
cmake -S . -B build/asan -DPAIRVEX_SANITIZE=ON -DPAIRVEX_WERROR=ON >/dev/null
cmake --build build/asan -j"$(nproc)"
run_ctest build/asan

echo "== packages"
tests/packages.sh build/linux build/arm64 build/win32 build/win64
# The emulated programs' Wine server ends with them.
[ -n "${PAIRVEX_WIN32_RUNNER:-}" ] &&
    { WINEPREFIX=$PAIRVEX_WIN32_PREFIX "$PAIRVEX_WIN32_RUNNER" wineserver -k 2>/dev/null || true; }
[ "$WINEPREFIX" = "$own_prefix" ] && { wineserver -k 2>/dev/null || true; }

echo "== static analysis"
scripts/static_analysis.sh

echo "== fuzzing"
fuzz/run.sh "${PAIRVEX_FUZZ_SECONDS:-20}"
