#!/usr/bin/env bash
# The Windows build on names outside the ANSI code page and on long paths,
# under Wine in a UTF-8 locale: exit code and the exact bytes of redirected
# standard output, which are in the ANSI code page (Windows-1252 for this
# locale) with "?" for each character it lacks.
#
#   tests/blackbox_unicode.sh PROGRAM.exe RUNNER WIDE_ARGS.exe
#   (RUNNER: tests/wine_run.sh; WIDE_ARGS.exe: tests/wide_args.cpp, which
#   gives the program a lone surrogate, written "\uD800", that no name
#   typed here can hold)
set -u
. "$(dirname "$0")/test_lib.sh"
prog=$(readlink -f "$1")
runner=$(readlink -f "$2")
wide_args=$(readlink -f "$3")
export WINEDEBUG=-all LC_ALL=C.UTF-8 TZ=UTC0
work=$(mktemp -d /tmp/pairvex-unicode-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
CRLF=1  # every "\n" arrives as "\r\n"

# check NAME CODE EXPECTED ARGS...: EXPECTED is printf %b text.
check() {
    local name=$1 code=$2 expected=$3
    shift 3
    expect_output "$name" "$code" "$expected" "$runner" "$prog" "$@"
}

# check_wide RUNNER NAME CODE EXPECTED ARGS...: check, with the program run
# by RUNNER through wide_args.exe, where "\uXXXX" in ARGS is that UTF-16 unit.
prog_win=Z:$(printf '%s' "$prog" | tr / '\\')
check_wide() {
    local through=$1 name=$2 code=$3 expected=$4
    shift 4
    expect_output "$name" "$code" "$expected" "$through" "$wide_args" "$prog_win" "$@"
}

# A path as printf %b text.
lit() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }

# The Windows name of a path under the work directory, through drive Z:.
winpath() { printf 'Z:%s\\%s' "$(pwd -P | tr / '\\')" "$(printf '%s' "$1" | tr / '\\')"; }

# mkpath LENGTH [PREFIX-LENGTH]: makes directories of up to 100 characters
# and prints a relative path to a new file "f.txt" (11 bytes) in the
# deepest, LENGTH - PREFIX-LENGTH characters long, so that the path is
# LENGTH characters long with a prefix of that many in front.
mkpath() {
    local rest=$(($1 - ${2:-0} - 5)) dir="" part
    while [ "$rest" -gt 0 ]; do
        # Leave no single character over: a name needs one and its slash.
        part=$(( rest == 102 ? 99 : rest > 101 ? 100 : rest - 1 ))
        dir+=$(printf "%${part}s" "" | tr ' ' "$(( ${#dir} % 9 + 1 ))")/
        rest=$((rest - part - 1))
    done
    mkdir -p "$dir" && printf 'eleven byte' >"${dir}f.txt" && touch -d '2024-03-06 12:00:00 UTC' "${dir}f.txt"
    printf '%s' "${dir}f.txt"
}

stamp() { touch -d "$1" "$2"; }
printf 1234567 >отчёт.txt; stamp '2024-03-05 17:00:00 UTC' отчёт.txt
printf 12345 >b.txt; stamp '2024-03-05 18:00:00 UTC' b.txt
printf 123 >報告.txt; stamp '2024-03-05 18:00:00 UTC' 報告.txt
printf 123456789 >😀.txt; stamp '2024-03-05 18:00:00 UTC' 😀.txt
printf 12 >café.txt; stamp '2024-03-05 18:00:00 UTC' café.txt
printf 1234 >Łódź.txt
# What the old lookup found for "?????.txt": a name of five ASCII letters.
printf 123456 >aaaaa.txt; stamp '2024-01-01 00:00:00 UTC' aaaaa.txt
t_cyr=$(date -u -d '2024-03-05 17:00:00' +%s)
t_b=$(date -u -d '2024-03-05 18:00:00' +%s)
t_f=$(date -u -d '2024-03-06 12:00:00' +%s)

check "Cyrillic" 1 '1' отчёт.txt b.txt
check "Cyrillic, verbose" 1 'File ?????.txt (7) is larger than b.txt (5) (1)\n' отчёт.txt b.txt /v
check "Cyrillic, its own time" 2 "Debug: Compare t1:$t_cyr  t2:$t_b\n2" отчёт.txt b.txt /debug /datetime
check "CJK" 2 '2' 報告.txt b.txt
check "CJK, verbose" 2 'File ??.txt (3) is smaller than b.txt (5) (2)\n' 報告.txt b.txt /V
check "emoji" 1 '1' 😀.txt b.txt
# Outside the first plane: two UTF-16 units, each "?" in the code page.
check "emoji, verbose" 1 'File ??.txt (9) is larger than b.txt (5) (1)\n' 😀.txt b.txt /v
check "emoji, both names" 0 'File ??.txt and ??.txt are the same size (9) (0)\n' 😀.txt 😀.txt /v
check "e acute in Windows-1252" 2 'File caf\xe9.txt (2) is smaller than b.txt (5) (2)\n' café.txt b.txt /v
check "e acute, second name" 0 'File b.txt and caf\xe9.txt have the same date and time (0)\n' b.txt café.txt /datetime /v
# No best fit: a character the code page lacks is "?", never a look-alike
# ("L" for "Ł", "z" for "ź").
check "no best fit" 2 'File ?\xf3d?.txt (4) is smaller than b.txt (5) (2)\n' Łódź.txt b.txt /v
check "Cyrillic name missing" 3 'File ???.txt not found\n' нет.txt b.txt /v
check "Cyrillic name missing, second" 3 'File ???.txt not found\n' b.txt нет.txt
check "Unicode name matched by a pattern" 2 "Debug: Compare t1:$t_cyr  t2:$t_b\n2" 'от*' b.txt /debug /datetime
check "Unicode pattern has size 0" 2 'File ??* (0) is smaller than b.txt (5) (2)\n' 'от*' b.txt /v
check "? stands for a character" 0 'File ?????.txt and b.txt have the same date (0)\n' 'от?ё?.txt' b.txt /date /v
# Longer than the piece the sentence is converted in (4,096 units), with
# an emoji across the end of the first: "File " and 4,090 letters take
# units 0 to 4,094, the emoji 4,095 and 4,096.
long=$(printf 'ж%.0s' $(seq 1 4090))😀$(printf 'ж%.0s' $(seq 1 1000))
check "sentence of more than one piece" 3 "File $(printf '?%.0s' $(seq 1 5092)) not found\n" "$long" b.txt
check_wide "$runner" "lone surrogate" 3 'File a?.txt not found\n' 'a\ud800.txt' b.txt /v

# Where the ANSI code page is UTF-8 (Wine gives a language without one of
# its own, such as Hindi, UTF-8), the bytes are the names' own.  Wine takes
# the code page from the locale's name and the characters from its data, so
# the C.UTF-8 data goes by that name.
if [ -d /usr/lib/locale/C.utf8 ]; then
    mkdir -p "$work/locale" && ln -s /usr/lib/locale/C.utf8 "$work/locale/hi_IN.UTF-8"
    wine_runner=$runner
    in_utf8_code_page() { LOCPATH="$work/locale" LC_ALL=hi_IN.UTF-8 "$wine_runner" "$@"; }
    runner=in_utf8_code_page check "UTF-8 code page" 1 'File 😀.txt (9) is larger than отчёт.txt (7) (1)\n' 😀.txt отчёт.txt /v
    # Three bytes a unit: more than the pieces converted to a code page hold.
    cjk=$(printf '報%.0s' $(seq 1 3000))
    runner=in_utf8_code_page check "UTF-8 code page, long CJK name" 3 "File $cjk not found\n" "$cjk" b.txt
    # A lone surrogate is no UTF-8 character: U+FFFD, as in the output of
    # any other program; a pair around it stays the one character it is.
    check_wide in_utf8_code_page "UTF-8 code page, lone surrogate" 3 'File a\xef\xbf\xbd.txt not found\n' 'a\ud800.txt' b.txt /v
    check_wide in_utf8_code_page "UTF-8 code page, pair and lone surrogates" 3 \
        'File \xef\xbf\xbd\xf0\x9f\x98\x80\xef\xbf\xbd not found\n' b.txt '\ude00\ud83d\ude00\ud83d' /v
else
    echo "skipped: UTF-8 code page (no /usr/lib/locale/C.utf8)"
fi

rel300=$(mkpath 300)
rel1000=$(mkpath 1000)
prefix=$(winpath '')
abs300=$(winpath "$(mkpath 300 ${#prefix})")
abs1000=$(winpath "$(mkpath 1000 ${#prefix})")
[ ${#rel300} = 300 ] && [ ${#rel1000} = 1000 ] && [ ${#abs300} = 300 ] && [ ${#abs1000} = 1000 ] ||
    fail "path lengths" "${#rel300} ${#rel1000} ${#abs300} ${#abs1000}"
check "relative path of 300" 1 "File $rel300 (11) is larger than b.txt (5) (1)\n" "$rel300" b.txt /v
check "relative path of 1,000" 2 "File b.txt (5) is smaller than $rel1000 (11) (2)\n" b.txt "$rel1000" /v
check "absolute path of 300" 1 "File $(lit "$abs300") (11) is larger than b.txt (5) (1)\n" "$abs300" b.txt /v
check "absolute path of 1,000" 0 "File $(lit "$abs1000") and $rel1000 have the same date, time and size (0)\n" "$abs1000" "$rel1000" /all /v
check "long relative path with . and .." 0 '0' "./${rel1000%%/*}/../$rel1000" "$rel1000" /all
check "wildcard in the last component" 2 "Debug: Compare t1:$t_f  t2:$t_b\ncompare /ALL\n2" "${rel1000%f.txt}f*" b.txt /all /debug
check "wildcard in the last component, absolute" 0 "File $(lit "${abs1000%f.txt}")?.txt and $(lit "$abs1000") have the same date and time (0)\n" "${abs1000%f.txt}?.txt" "$abs1000" /datetime /v
check "wildcard before \\. in a long path" 2 '2' "${rel1000%f.txt}f*\\." b.txt
check "wildcard in a directory component" 3 "File 1*/${rel1000#*/} not found\n" "1*/${rel1000#*/}" b.txt
check "long path not found" 3 "File ${rel1000%f.txt}g.txt not found\n" "${rel1000%f.txt}g.txt" b.txt
# Directories of Cyrillic letters, 100 to a name: a path of over 300
# characters and over 600 bytes of UTF-8.
cyr=$(printf 'ж%.0s' $(seq 1 100))
mkdir -p "$cyr/$cyr/$cyr" && printf 1234 >"$cyr/$cyr/$cyr/я.txt"
q=$(printf '?%.0s' $(seq 1 100))
check "long path of Cyrillic names" 2 "File $q\\\\$q\\\\$q\\\\?.txt (4) is smaller than b.txt (5) (2)\n" "$cyr\\$cyr\\$cyr\\я.txt" b.txt /v

finish blackbox_unicode
