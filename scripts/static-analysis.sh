#!/usr/bin/env bash
# clang-tidy (.clang-tidy) and cppcheck over the program's own code, for
# both builds; tests and the fake platform are left out.  Needs the
# compile_commands.json files that scripts/build.sh leaves in build/.
set -uo pipefail
cd "$(dirname "$0")/.."
own=(compare/command_line.cpp compare/compare_files.cpp compare/main.cpp
     console/console.cpp console/screen.cpp
     fileinfo/fileinfo.cpp fileinfo/seconds.cpp fileinfo/text.cpp
     help/help_lines.cpp help/pager.cpp platform/key-decoder.cpp platform/out-printf.cpp)
posix=(platform/console-posix.cpp platform/files-posix.cpp platform/keyboard-posix.cpp
       platform/output-posix.cpp platform/terminal-posix.cpp)
win32=(platform/console-win32.cpp platform/files-win32.cpp platform/keyboard-win32.cpp
       platform/output-win32.cpp)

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

status=0
tidy build/linux "" "${own[@]}" "${posix[@]}" || status=1
tidy build/win32 --target=i686-w64-mingw32 "${win32[@]}" || status=1
cppcheck --quiet --enable=warning,performance,portability,style --inline-suppr --error-exitcode=1 \
    --std=c++17 -I . "${own[@]}" "${posix[@]}" "${win32[@]}" || status=1
[ $status = 0 ] && echo "static analysis: clean"
exit $status
