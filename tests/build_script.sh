#!/usr/bin/env bash
# scripts/build.sh with each choice of builds: it succeeds and configures,
# builds and packs exactly what the README says, each build in its own
# folder with its own toolchain, the Linux packages in each Linux build,
# and the Windows installer and the MSIs only with both Windows builds,
# after both.
# cmake and the compilers are stand-ins that note how they were called,
# so nothing is built and no build folder is touched.
#   tests/build_script.sh SOURCE-DIR
set -u
. "$(dirname "$0")/test_lib.sh"
src=$(cd "$1" && pwd)
# The stand-ins go into a folder of the test's own, or nowhere: without
# it they would land wherever "$work/bin" then points.
work=$(mktemp -d "${TMPDIR:-/tmp}/pairvex-build-script-XXXXXX") && [ -n "$work" ] || {
    echo "FAIL build_script.sh: no temporary folder in ${TMPDIR:-/tmp}"
    exit 1
}
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# cmake notes each call; a configure and a build by one line each.
cat >"$work/bin/cmake" <<'SHIM'
#!/usr/bin/env bash
dir="" toolchain="" target="" mode=""
while [ $# -gt 0 ]; do
    case $1 in
    -B) dir=$2; mode=configure; shift ;;
    --build) dir=$2; mode=build; shift ;;
    --target) target=$2; shift ;;
    -DCMAKE_TOOLCHAIN_FILE=*) toolchain=${1#*=} ;;
    esac
    shift
done
echo "$mode $dir${toolchain:+ $toolchain}${target:+ --target $target}" >>"$CALLS"
SHIM
chmod +x "$work/bin/cmake"
for tool in make g++ i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix aarch64-linux-gnu-g++ \
    makensis wixl msibuild msiinfo rpmbuild; do
    printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

linux="configure build/linux|build build/linux|build build/linux --target packages"
win32="configure build/win32 cmake/mingw_i686.cmake|build build/win32"
win64="configure build/win64 cmake/mingw_x86_64.cmake|build build/win64"
arm64="configure build/arm64 cmake/linux_aarch64.cmake|build build/arm64|build build/arm64 --target packages"
installer="build build/win32 --target installer"
msi="build build/win32 --target msi"

# check NAME "ARGS" "CALLS|..." (the calls in any order, each once; the
# installer's and the MSIs', when there, last)
check() {
    local name=$1 args=$2 want=$3 rc
    : >"$work/calls"
    # shellcheck disable=SC2086
    (cd "$src" && PATH="$work/bin:$PATH" CALLS="$work/calls" scripts/build.sh $args) \
        >"$work/out" 2>&1
    rc=$?
    if [ $rc != 0 ]; then
        fail "$name: scripts/build.sh $args" "exit $rc: $(head -3 "$work/out" | tr '\n' '|')"
        return
    fi
    tr '|' '\n' <<<"$want" | sort >"$work/want"
    if ! sort "$work/calls" | cmp -s - "$work/want"; then
        fail "$name: scripts/build.sh $args" \
            "$(sort "$work/calls" | diff "$work/want" - | grep '^[<>]' | tr '\n' '|')"
        return
    fi
    if grep -q -x -F "$installer" "$work/calls" &&
        [ "$(tail -2 "$work/calls" | sort | tr '\n' '|')" != "$(printf '%s\n' "$installer" "$msi" | sort | tr '\n' '|')" ]; then
        fail "$name: scripts/build.sh $args" "the installer and the MSIs are not made after both Windows builds"
        return
    fi
    ok "$name: scripts/build.sh${args:+ $args}"
}

check "every build, the packages, the installer and the MSIs" "" "$linux|$win32|$win64|$arm64|$installer|$msi"
check "Linux alone, with its packages" "linux" "$linux"
check "32-bit Windows alone: no installer" "win32" "$win32"
check "64-bit Windows alone: no installer" "win64" "$win64"
check "both Windows builds, then the installer and the MSIs" "win64 win32" "$win64|$win32|$installer|$msi"
check "arm64 alone, with its packages" "arm64" "$arm64"
check "arm64 and 32-bit Windows" "arm64 win32" "$arm64|$win32"
# A build that does not exist is refused, and nothing is built.
: >"$work/calls"
(cd "$src" && PATH="$work/bin:$PATH" CALLS="$work/calls" scripts/build.sh win16) >"$work/out" 2>&1
rc=$?
if [ $rc != 0 ] && [ ! -s "$work/calls" ] && grep -q 'no build called win16' "$work/out"; then
    ok "an unknown build refused: exit $rc"
else
    fail "an unknown build refused" "exit $rc, $(grep -c '' "$work/calls") cmake calls"
fi
finish build_script
