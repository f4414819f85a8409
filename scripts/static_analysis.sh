#!/usr/bin/env bash
# clang-tidy (.clang-tidy) and cppcheck over the program's own code, for
# both builds; tests, test tools and the fake platform are left out.  The
# files are those that the builds compile, read from the
# compile_commands.json that scripts/build.sh leaves in build/linux and
# build/win32.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# own_files BUILD-DIR: the program's own sources that the build compiles.
own_files() {
    sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$1/compile_commands.json" | sort -u |
        sed -n "s|^$root/||p" | grep -E '^(compare|console|fileinfo|help|platform|rules)/' |
        grep -v -E '_test\.cpp$|^platform/fake/'
}

# One file per clang-tidy run, as many at once as there are cores; any
# finding is an error (WarningsAsErrors) and fails the run.
tidy() {  # BUILD-DIR EXTRA-ARG FILE...
    local dir=$1 extra=$2 out rc=0
    shift 2
    out=$(mktemp)
    printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} \
        clang-tidy -p "$dir" --quiet ${extra:+"--extra-arg=$extra"} {} >"$out" 2>&1 || rc=1
    grep -v -E '^[0-9]+ warnings? generated' "$out"
    rm -f "$out"
    return $rc
}

mapfile -t linux < <(own_files build/linux)
# The Windows build's own files beyond those that Linux already covers.
mapfile -t win32 < <(own_files build/win32 | grep '^platform/win32/')
[ ${#linux[@]} -gt 0 ] && [ ${#win32[@]} -gt 0 ] || { echo "no compile_commands.json in build/"; exit 1; }

status=0
tidy build/linux "" "${linux[@]}" || status=1
tidy build/win32 --target=i686-w64-mingw32 "${win32[@]}" || status=1
cppcheck --quiet --enable=warning,performance,portability,style --inline-suppr --error-exitcode=1 \
    --std=c++17 -I . -I build/linux "${linux[@]}" "${win32[@]}" || status=1
[ $status = 0 ] && echo "static analysis: clean (${#linux[@]} + ${#win32[@]} files)"
exit $status
