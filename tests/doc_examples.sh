#!/usr/bin/env bash
# Every example of the documents, taken from the documents themselves and
# run exactly as printed, in a fixture directory, against the built
# program: it must print what it means to and nothing else.
#
# The examples are the code blocks of a Markdown or text document (lines
# indented by four spaces after a blank line, or fenced with ```) and the
# .EX/.EE blocks of a man page.  A block is one of:
#   - a transcript: lines "$ COMMAND", each followed by the lines it prints
#     (standard output and standard error, as a terminal shows them).  The
#     commands run in one bash, in an empty directory, in order, with the
#     program as pairvex on the PATH (and at any relative path ending in
#     /pairvex that they name, build/linux/pairvex); what they print must
#     be those lines exactly.
#   - a shell script: a block that runs pairvex as a command (at a line's
#     start, after ; & | ( ` or a keyword such as if).  It runs under bash and
#     under sh in four fixtures made from the names it gives pairvex
#     (file1 and file2 below; a variable such as "$a" holds "a file"): file1
#     the same as file2, newer and larger, older and smaller, missing.  Its
#     standard error must stay empty and its standard output be the line of
#     the echo that the verdict leads to ("N)" in a case, "if [ $? -eq N ]",
#     "if pairvex ..." for 0, "*)" for the rest), or nothing when none does;
#     and every echo must be reached in one of the fixtures (but one for
#     exit code 255, which none of them gives).
#   - a batch file: a block that runs Pairvex or Pairvex.exe as a command
#     (at a line's start, in a FOR /F set, after DO).  It runs
#     under Wine's cmd, with the Windows build in the fixtures above; an
#     ECHO after ":LABEL" is what the codes that the first true "IF
#     ERRORLEVEL N GOTO LABEL" takes there lead to, an ECHO before any
#     label what the other codes do.
#   - anything else (setting up with scripts/install_deps.sh or
#     scripts/build.sh, installing, a synopsis with [alternatives]):
#     no example of use, named as such and not run.
# The Linux build runs the transcripts and shell scripts, the Windows
# build the batch files; each names the blocks that the other runs.
#
#   tests/doc_examples.sh PROGRAM DOCUMENT...    (KEEP=1 keeps the work
#                                                 directory, in /tmp)
set -u
. "$(dirname "$0")/wine_loader.sh"
. "$(dirname "$0")/test_lib.sh"
prog=$(readlink -f "$1")
shift
windows=0
case $prog in *.exe) windows=1 ;; esac
export WINEDEBUG=-all
work=$(mktemp -d /tmp/pairvex-examples-XXXXXX) || exit 1
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir "$work/blocks" "$work/bin"
ln -s "$prog" "$work/bin/pairvex"

# ---- the blocks -------------------------------------------------------------

# extract DOCUMENT: each block into blocks/N (its text) and blocks/N.where
# ("DOCUMENT:LINE").
extract() {
    local doc=$1 name
    name=$(basename "$doc")
    case $doc in
    *.1 | *.1.in)
        # Between .EX and .EE, the man page's escapes read as the
        # characters they print.
        awk -v name="$name" -v out="$work/blocks" '
            function flush() { if (n) { file = out "/" sprintf("%s-%04d", name, start); printf "%s", text > file; close(file); print name ":" start > (file ".where"); close(file ".where") } n = 0; text = "" }
            /^\.EE/ { flush(); on = 0; next }
            on { if ($0 ~ /^[.'"'"']/) { print "a request inside an example: " $0 > "/dev/stderr"; exit 1 }
                 line = $0
                 gsub(/\\-/, "-", line); gsub(/\\\(aq/, "'"'"'", line); gsub(/\\\(dq/, "\"", line)
                 gsub(/\\\(ga/, "`", line); gsub(/\\&/, "", line); gsub(/\\e/, "\\", line)
                 if (line ~ /\\/) { print "an escape this test cannot read: " $0 > "/dev/stderr"; exit 1 }
                 if (!n) start = NR; n++; text = text line "\n"; next }
            /^\.EX/ { on = 1; n = 0; text = "" }' "$doc" || fail "$name: the examples could not be read"
        ;;
    *)
        # Indented blocks after a blank line, and fenced ones; a text
        # document's CR LF line ends read as LF.
        tr -d '\r' <"$doc" | awk -v name="$name" -v out="$work/blocks" '
            function flush() { sub(/\n+$/, "", text); if (text != "") { file = out "/" sprintf("%s-%04d", name, start); print text > file; close(file); print name ":" start > (file ".where"); close(file ".where") } text = ""; inblock = 0 }
            fence { if ($0 ~ /^```/) { flush(); fence = 0 } else text = text $0 "\n"; prev = ""; next }
            /^```/ { flush(); fence = 1; start = NR + 1; next }
            /^    / && (inblock || prev ~ /^[ \t]*$/) { if (!inblock) start = NR; inblock = 1; text = text substr($0, 5) "\n"; prev = $0; next }
            /^[ \t]*$/ && inblock { text = text "\n"; prev = $0; next }
            { if (inblock) flush(); prev = $0 }
            END { flush() }' || fail "$name: the examples could not be read"
        ;;
    esac
}
declare -A doc_dir  # a document's name: the folder it stands in
for doc in "$@"; do
    [ -f "$doc" ] || { fail "no document $doc"; continue; }
    doc_dir[$(basename "$doc")]=$(cd "$(dirname "$doc")" && pwd)
    extract "$doc"
done

# Where a command begins: a line's start, after ; & | ( or `, or after a
# keyword of the shell; in a batch file a line's start (after @), after
# ( & | or the ( and quote of FOR /F's set, or after DO.
shell_command='(^|[;&|(`]|(^|[[:space:]])(if|then|do|else|elif|while|until|!))[[:space:]]*'
batch_command="(^@?|[(&|]'?|[[:space:]][Dd][Oo])[[:space:]]*"
# The program as a command: pairvex or a path that ends in /pairvex;
# Pairvex or Pairvex.exe.  Its arguments run up to a redirection, a pipe,
# a ";" or the end of the command substitution or FOR /F set around it.
shell_call="$shell_command([^[:space:];&|()]*/)?pairvex(([[:space:]]+([^;&|)<>\`]*))|[;)\`]|\$)"
batch_call="${batch_command}Pairvex(\\.exe)?(([[:space:]]+([^')<>|]*))|\$)"

# Whether the block runs the program as a command, comments aside.
runs_program() {  # FILE WHICH (shell or batch)
    local line re=$shell_call
    [ "$2" = batch ] && re=$batch_call
    while IFS= read -r line; do
        line=${line%%[[:space:]]#*}
        [[ $line =~ $re ]] && return 0
    done <"$1"
    return 1
}

kind_of() {  # FILE
    if head -1 "$1" | grep -q '^\$ '; then
        echo transcript
    elif grep -q -E '\[[^]]*\|[^]]*\]' "$1"; then
        echo synopsis
    elif grep -q -E '(^|[;&|[:space:]])scripts/(install_deps|build)\.sh' "$1"; then
        # Setting up: it builds the program before it runs it.
        echo instructions
    elif runs_program "$1" shell; then
        echo shell
    elif runs_program "$1" batch; then
        echo batch
    else
        echo instructions
    fi
}

# ---- the fixtures -----------------------------------------------------------

# The second file of every pair, and the first in each fixture.
second_size=10 second_time='2024-03-05 12:00:00'
scenario_size=(10 20 5) scenario_time=('2024-03-05 12:00:00' '2024-03-07 14:00:00' '2024-03-03 10:00:00')
scenario_name=("the same" "newer and larger" "older and smaller" "missing")

make_file() {  # NAME SIZE TIME
    mkdir -p "$(dirname "$1")"
    head -c "$2" /dev/zero >"$1"
    TZ=UTC0 touch -d "$3" "$1"
}

# The variables a block reads and does not set, each holding "NAME file".
block_variables() {  # FILE
    local v
    for v in $(grep -o -E '\$\{?[A-Za-z_][A-Za-z0-9_]*' "$1" | tr -d '${' | sort -u); do
        grep -q -E "(^|[;[:space:]])$v=" "$1" || echo "$v"
    done
}

# The names of the files that each call of the program in the block
# compares, two a line, separated by a tab, with the variables filled in.
compared_names() {  # FILE WHICH
    local which=$2 line args word names
    while IFS= read -r line; do
        if [ "$which" = shell ]; then
            [[ $line =~ $shell_call ]] || continue
            args=${BASH_REMATCH[7]}  # the groups of $shell_command come first
        else
            [[ $line =~ $batch_call ]] || continue
            args=${BASH_REMATCH[5]}
        fi
        names=()
        eval "set -- $args"
        for word; do
            case $word in
            -* | /[?]) continue ;;
            /*)
                # Linux takes an unknown /word for a path; here every
                # switch of the program is one.
                case ${word,,} in
                /date | /time | /datetime | /size | /all | /v | /crlf | /debug | /h) continue ;;
                esac
                [ "$which" = batch ] && continue
                ;;
            esac
            names+=("$word")
        done
        [ ${#names[@]} -ge 2 ] && printf '%s\t%s\n' "${names[0]}" "${names[1]}"
    done <"$1"
}

# make_scenario DIR S NAMES-FILE: the fixture S (0 to 3) of the pairs.
make_scenario() {
    local dir=$1 s=$2 first second
    mkdir -p "$dir"
    while IFS=$'\t' read -r first second; do
        case $first$second in /* | *..*) fail "an absolute name or one outside the fixture: $first $second"; continue ;; esac
        (cd "$dir" && make_file "$second" "$second_size" "$second_time")
        if [ "$s" -lt 3 ]; then
            (cd "$dir" && make_file "$first" "${scenario_size[s]}" "${scenario_time[s]}")
        fi
    done <"$3"
}

# ---- what an echo means -------------------------------------------------------

# The echoes of a shell script, one a line: "VERDICT<tab>TEXT", VERDICT the
# exit code that leads to it (0 to 3, or * for the rest), ? when the script
# does not say.  TEXT is the echo's output with the variables filled in.
if_line='(^|[[:space:]])if[[:space:]](.*)'
echo_command='(^|[[:space:];)])echo[[:space:]]+([^;]*)'
case_arm='^[[:space:]]*([0-9]+|[*])[)]'
status_test='-eq[[:space:]]+([0-9]+)'
program_test='^([^!]*[[:space:]])?pairvex[[:space:]]'
shell_echoes() {  # FILE
    local line condition="" verdict args text
    while IFS= read -r line; do
        [[ $line =~ $if_line ]] && condition=${BASH_REMATCH[2]}
        [[ $line =~ $echo_command ]] || continue
        args=${BASH_REMATCH[2]}
        if [[ $line =~ $case_arm ]]; then
            verdict=${BASH_REMATCH[1]}
        elif [[ $condition =~ $status_test ]]; then
            verdict=${BASH_REMATCH[1]}
        elif [[ $condition =~ $program_test ]]; then
            verdict=0
        else
            verdict='?'
        fi
        text=$(eval "echo $args")
        printf '%s\t%s\n' "$verdict" "$text"
    done <"$1"
}

# The ECHO lines of a batch file, as shell_echoes gives them, VERDICT a
# list of exit codes: an ECHO after ":LABEL" is reached by the codes whose
# first true "IF ERRORLEVEL N GOTO LABEL" (N or more) goes there, one
# before any label by the codes that no such line takes.  "@ECHO OFF" is
# no output; an ECHO of a variable's value (%...%) says no verdict.
batch_echoes() {  # FILE
    local line label="" verdicts code n target
    local -A goes_to
    for code in 0 1 2 3 255; do
        goes_to[$code]=""
        while read -r n target; do
            if [ "$code" -ge "$n" ]; then goes_to[$code]=${target,,}; break; fi
        done < <(tr -d '\r' <"$1" | sed -n -E 's/^[[:space:]]*IF ERRORLEVEL ([0-9]+) GOTO :?([A-Za-z0-9_]+)[[:space:]]*$/\1 \2/Ip')
    done
    while IFS= read -r line; do
        if [[ $line =~ ^:([A-Za-z0-9_]+) ]]; then
            label=${BASH_REMATCH[1],,}
            continue
        fi
        [[ $line =~ ^@?[Ee][Cc][Hh][Oo][[:space:]]+(.*)$ ]] || continue
        [[ ${BASH_REMATCH[1],,} = off ]] && continue
        verdicts=""
        for code in 0 1 2 3 255; do
            [ "${goes_to[$code]}" = "$label" ] && verdicts+="${verdicts:+,}$code"
        done
        [[ $line == *%* || -z $verdicts ]] && verdicts='?'
        printf '%s\t%s\n' "$verdicts" "${BASH_REMATCH[1]}"
    done < <(tr -d '\r' <"$1")
}

# want_output ECHOES S: what the script means to print in fixture S, or
# "?" when its echoes do not say.
want_output() {
    local echoes=$1 s=$2
    if cut -f1 "$echoes" | grep -q -x '?'; then
        echo '?'
        return
    fi
    if cut -f1 "$echoes" | tr ',' '\n' | grep -q -x "$s"; then
        awk -F'\t' -v s="$s" '{ n = split($1, v, ","); for (i = 1; i <= n; i++) if (v[i] == s) print $2 }' "$echoes"
    else
        awk -F'\t' '$1 == "*" { print $2 }' "$echoes"
    fi
}

# check_script NAME RUN...: runs the block in the four fixtures (the names
# in names, the echoes in echoes), RUN with the fixture's directory as its
# last argument.
check_script() {
    local name=$1 s dir want got verdict
    shift
    : >"$work/reached"
    for s in 0 1 2 3; do
        dir="$work/run/$s"
        rm -rf "$work/run"
        make_scenario "$dir" "$s" "$work/names"
        "$@" "$dir" >"$work/out" 2>"$work/err"
        tr -d '\r' <"$work/out" >"$work/out.lf"
        if [ -s "$work/err" ]; then
            fail "$name, file1 ${scenario_name[s]}: standard error" "$(head -3 "$work/err")"
            continue
        fi
        want=$(want_output "$work/echoes" "$s")
        got=$(cat "$work/out.lf")
        if [ "$want" = '?' ]; then
            # Nothing, or one line of one of its echoes.
            if [ -z "$got" ] || { [ "$(grep -c '' "$work/out.lf")" = 1 ] &&
                   cut -f2 "$work/echoes" | grep -q -x -F -- "$got"; }; then
                ok "$name, file1 ${scenario_name[s]}: '$got'"
            else
                fail "$name, file1 ${scenario_name[s]}" "printed '$got'"
            fi
        elif [ "$got" = "$want" ] && { [ -z "$got" ] || [ "$(tail -c1 "$work/out.lf" | od -An -c | tr -d ' ')" = '\n' ]; }; then
            ok "$name, file1 ${scenario_name[s]}: '$got'"
        else
            fail "$name, file1 ${scenario_name[s]}" "printed '$(od -c "$work/out" | head -3 | tr '\n' ' ')' (want '$want')"
        fi
        [ -n "$got" ] && printf '%s\n' "$got" >>"$work/reached"
    done
    # Every echo for a verdict that a fixture can give (255 none can).
    while IFS=$'\t' read -r verdict want; do
        [[ ,$verdict, =~ ,([0-3]|\*|\?), ]] || continue
        grep -q -x -F -- "$want" "$work/reached" || fail "$name: the echo '$want' is never reached"
    done <"$work/echoes"
}

# ---- running them -------------------------------------------------------------

# The environment of every run: the program on the PATH as pairvex, the
# zone UTC.
clean_env() {
    env -i PATH="$work/bin:$PATH" HOME="$work" TZ=UTC0 LC_ALL=C.UTF-8 "$@"
}

# Relative paths to the program in a command (build/linux/pairvex) lead to
# the program under test in the fixture.
link_program_paths() {  # FILE DIR
    local path
    for path in $(grep -o -E '(^|[[:space:]])[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/pairvex([[:space:]]|$)' "$1" |
                  tr -d '[:space:]' | sort -u); do
        mkdir -p "$2/$(dirname "$path")"
        ln -sf "$prog" "$2/$path"
    done
}

run_transcript() {  # NAME FILE
    local name=$1 block=$2 dir="$work/transcript"
    rm -rf "$dir"
    mkdir "$dir"
    sed -n 's/^\$ //p' "$block" >"$work/commands"
    grep -v '^\$ ' "$block" >"$work/want"
    link_program_paths "$work/commands" "$dir"
    (cd "$dir" && clean_env bash --norc --noprofile "$work/commands" >"$work/got" 2>&1 </dev/null)
    if cmp -s "$work/got" "$work/want"; then
        ok "$name: prints what it shows ($(grep -c '' "$work/commands") commands)"
    else
        fail "$name: prints otherwise" "$(diff "$work/want" "$work/got" | head -8 | tr '\n' '|')"
    fi
}

# A set-up command that builds the program and then runs it ends with
# status 0 on a working build, so that a script with "set -e" reads the
# set-up as done: its last step is run as printed, in the document's
# folder's files.  A set-up that builds and then runs something else is a
# failure, and so is a README.md that has no such set-up (counted in
# setup_steps, by document).
declare -A setup_steps
run_setup_step() {  # NAME BLOCK
    local name=$1 block=$2 dir="$work/setup" step rc
    grep -q -E '(^|[;&|[:space:]])scripts/build\.sh' "$block" || return
    step=$(grep -E '(^|[;&|[:space:]])scripts/build\.sh.*&&' "$block" | tail -1 | sed 's/.*&&[[:space:]]*//')
    case $step in
    */pairvex* | pairvex*) ;;
    "") return ;;  # builds only: nothing to run
    *) fail "$name: the set-up's last step does not run the program" "$step"; return ;;
    esac
    setup_steps[${name%%:*}]=$((${setup_steps[${name%%:*}]:-0} + 1))
    rm -rf "$dir"
    mkdir "$dir"
    # The files it names, from the document's folder.
    for f in "${doc_dir[${name%%:*}]}"/*; do
        [ -f "$f" ] && ln -s "$f" "$dir/"
    done
    printf '%s\n' "$step" >"$work/commands"
    link_program_paths "$work/commands" "$dir"
    (cd "$dir" && clean_env bash --norc --noprofile "$work/commands" >"$work/got" 2>&1 </dev/null)
    rc=$?
    if [ $rc = 0 ] && [ -s "$work/got" ]; then
        ok "$name: the set-up's last step ends with 0: $(head -1 "$work/got")"
    else
        fail "$name: the set-up's last step ($step)" "exit $rc, printed '$(head -2 "$work/got" | tr '\n' '|')'"
    fi
}

run_shell() {  # SHELL BLOCK DIR
    (cd "$3" && clean_env "${names_env[@]}" "$1" -c "$(cat "$2")" </dev/null)
}

run_batch() {  # BLOCK DIR
    local loader
    loader=$(wine_loader "$prog") || return 1
    cp "$prog" "$2/Pairvex.exe"
    sed 's/$/\r/' "$1" >"$2/example.bat"
    (cd "$2" && "$loader" cmd /c example.bat </dev/null >"$work/wine.out" 2>"$work/wine.err")
    cat "$work/wine.out"
    grep -v -e '^[0-9a-f]*:fixme:' -e '^[0-9a-f]*:err:' "$work/wine.err" >&2
}

total=0
for block in "$work"/blocks/*; do
    case $block in *.where) continue ;; esac
    where=$(cat "$block.where")
    # Named by its first line that holds the program, or its first.
    first=$(grep -m1 -i 'pairvex' "$block" || head -1 "$block")
    name="$where ($first)"
    kind=$(kind_of "$block")
    total=$((total + 1))
    case $kind in
    instructions | synopsis)
        echo "not an example of use, $kind: $name"
        [ $windows = 0 ] && [ $kind = instructions ] && run_setup_step "$where" "$block"
        ;;
    transcript)
        if [ $windows = 1 ]; then echo "run by the Linux build: $name"; continue; fi
        run_transcript "$name" "$block"
        ;;
    shell)
        if [ $windows = 1 ]; then echo "run by the Linux build: $name"; continue; fi
        names_env=()
        for v in $(block_variables "$block"); do names_env+=("$v=$v file"); done
        # With the variables filled in, for the names and the echoes.
        (for v in "${names_env[@]}"; do export "${v%%=*}=${v#*=}"; done
         compared_names "$block" shell >"$work/names"
         shell_echoes "$block" >"$work/echoes")
        [ -s "$work/names" ] || { fail "$name: no two names given to pairvex"; continue; }
        for sh in bash sh; do
            check_script "$name, $sh" run_shell "$sh" "$block"
        done
        ;;
    batch)
        if [ $windows = 0 ]; then echo "run by the Windows build: $name"; continue; fi
        compared_names "$block" batch >"$work/names"
        batch_echoes "$block" >"$work/echoes"
        [ -s "$work/names" ] || { fail "$name: no two names given to Pairvex"; continue; }
        check_script "$name, cmd" run_batch "$block"
        ;;
    esac
done
[ "$total" -gt 0 ] || fail "no code blocks found in $*"
# The README's set-up line, which builds the program and runs it, is there
# to be checked: a README without it fails rather than skips the check.
if [ $windows = 0 ] && [ -n "${doc_dir[README.md]:-}" ]; then
    if [ "${setup_steps[README.md]:-0}" -gt 0 ]; then
        ok "README.md: its set-up line builds the program and runs it"
    else
        fail "README.md: no set-up line that runs scripts/build.sh and then the program"
    fi
fi
finish
