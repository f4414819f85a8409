#!/bin/sh
# Installs Pairvex from this folder under a prefix (/usr/local, or PREFIX,
# or --prefix): the program, its man page and its bash completion, and a
# record of them, PREFIX/share/pairvex/installed (each file's SHA-256 and
# path under the prefix, as sha256sum writes them).  With --uninstall it
# removes the files of that record that are still as it installed them.
#
#   ./install.sh [--prefix DIR | --prefix=DIR] [--force]
#   ./install.sh [--prefix DIR | --prefix=DIR] --uninstall
#
# DIR is an absolute path: $HOME/.local, not ~/.local after --prefix=,
# where the shell does not expand ~.  It checks every file before it
# changes anything.  A file at a target that it did not install (a file of
# the user's, one changed since, a symbolic link) is refused, and replaced
# only with --force (a link itself, never where it points); a folder in the
# way and a file of a package (dpkg, rpm) are refused, with --force too.
# When the system refuses a step (a folder it may not write, a full disk)
# it undoes what it did and shows the system's reason.  --uninstall leaves,
# and names with the reason, a file changed since it was installed, a
# symbolic link and a file of a package; the folders stay.
#
# Exit status:
#   0  installed; or uninstalled: every file of the record removed, or gone
#   1  the system refused a step, for the reason shown; an install changed
#      nothing, an uninstall kept in the record what it could not remove
#   2  a wrong argument, or a prefix that is not an absolute path
#   3  a file at a target is not its own: an install refused and changed
#      nothing; an uninstall left those files and removed its own

# shellcheck disable=SC2317  # the steps are called through each
set -fu  # no pattern is expanded: a prefix may hold any character
umask 022  # folders it makes are readable by all, whatever the caller's umask
me=install.sh
record=share/pairvex/installed
# Each file of this folder, where it goes under the prefix, and its mode;
# the record last ("-": made here).  The one list every step reads.
files='pairvex bin/pairvex 755
pairvex.1 share/man/man1/pairvex.1 644
pairvex.bash share/bash-completion/completions/pairvex 644'
nl='
'

complain() { printf '%s: %s\n' "$me" "$*" >&2; }
usage_error() { complain "$1"; exit 2; }

prefix=${PREFIX:-/usr/local}
uninstall=0 force=0
while [ $# -gt 0 ]; do
    case $1 in
        --prefix) [ $# -gt 1 ] || usage_error "--prefix needs a folder"
                  prefix=$2; shift ;;
        --prefix=*) prefix=${1#--prefix=} ;;
        --force) force=1 ;;
        --uninstall) uninstall=1 ;;
        -h|--help) sed -n '1d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) usage_error "unknown argument $1 (try --help)" ;;
    esac
    shift
done
[ "$force" = 0 ] || [ "$uninstall" = 0 ] ||
    usage_error "--force is for installing: --uninstall removes only the files it installed"
# shellcheck disable=SC2088  # a ~ written literally is what is refused
case $prefix in
    /*) ;;
    '') usage_error "the prefix is empty" ;;
    '~' | '~/'*) usage_error "the prefix must be an absolute path, not $prefix (the shell expands ~ only at the start of a word): use --prefix=${HOME:-/home/you}${prefix#'~'}" ;;
    '~'*) usage_error "the prefix must be an absolute path, not $prefix (the shell did not expand ~): write the folder out in full" ;;
    *) usage_error "the prefix must be an absolute path, not $prefix: use --prefix=$(pwd)/${prefix#./}" ;;
esac
while :; do case $prefix in */) prefix=${prefix%/} ;; *) break ;; esac; done
shown=${prefix:-/}
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd) || exit 1
command -v sha256sum >/dev/null 2>&1 || { complain "needs sha256sum (coreutils or busybox)"; exit 1; }

# each FUNCTION: calls FUNCTION SOURCE TARGET MODE for every file, then
# for the record (SOURCE "-"), in that order; false at the first false.
each() {
    e_fn=$1
    e_old=$IFS
    IFS=$nl
    for e_line in $files "- $record 644"; do
        IFS=$e_old
        # shellcheck disable=SC2086  # three words, split on purpose
        $e_fn $e_line || { IFS=$e_old; return 1; }
        IFS=$nl
    done
    IFS=$e_old
}

# The names beside TARGET (a path under the prefix) that a run of this
# script uses: path, folder, the copy being installed, the previous file.
names() {
    path=$prefix/$1
    dir=${path%/*}
    temporary=$dir/.${path##*/}.new$$
    backup=$dir/.${path##*/}.old$$
}

# hash_of FILE: prints FILE's SHA-256.
hash_of() {
    h_sum=$(sha256sum <"$1") || return 1
    printf '%s\n' "${h_sum%% *}"
}

# recorded_hash TARGET: prints the SHA-256 that the record holds for
# TARGET, nothing when it holds none.
recorded_hash() {
    [ -f "$prefix/$record" ] || return 0
    awk -v t="$1" 'length($1) == 64 && substr($0, 67) == t { print $1; exit }' "$prefix/$record"
}

# find_owners: notes in owners, as "TARGET OWNER" lines, the package (and
# its manager) that owns each target, by the database of dpkg or rpm in
# every folder above it that holds one (the system's at /, a root of dpkg
# --root or rpm --root), for the target as written and as its folder
# resolves (/bin is /usr/bin on many systems).  Asked once a run, each
# database once: dpkg reads its whole list of files for each question.
owners=""
find_owners() {
    f_spellings=$(each spellings)
    # Each folder above a spelling, written with its last /: / is a root too.
    f_roots=$(printf '%s\n' "$f_spellings" | while read -r _ f_path; do
        while [ -n "$f_path" ]; do f_path=${f_path%/*}; printf '%s/\n' "$f_path"; done
    done | sort -u)
    f_old=$IFS
    IFS=$nl
    for f_root in $f_roots; do
        IFS=$f_old
        if [ -d "${f_root}var/lib/dpkg/info" ] && command -v dpkg-query >/dev/null 2>&1; then
            f_found=$(under_root "$f_root" | { set --; while read -r f_in; do set -- "$@" "$f_in"; done
                dpkg-query --admindir="${f_root}var/lib/dpkg" -S "$@" 2>/dev/null; })
            owned_by dpkg
        fi
        for f_db in var/lib/rpm usr/lib/sysimage/rpm; do
            if [ ! -d "$f_root$f_db" ] || ! command -v rpm >/dev/null 2>&1; then continue; fi
            f_found=$(under_root "$f_root" | while read -r f_in; do
                f_owner=$(rpm --root "$f_root" --dbpath "/$f_db" -qf --qf '%{NAME}\n' "$f_in" 2>/dev/null) &&
                    printf '%s: %s\n' "${f_owner%%"$nl"*}" "$f_in"
            done)
            owned_by rpm
        done
        IFS=$nl
    done
    IFS=$f_old
}

spellings() {  # SOURCE TARGET MODE: "TARGET PATH", as written, and as its folder resolves
    names "$2"
    printf '%s %s\n' "$2" "$path"
    s_real=$(cd "$dir" 2>/dev/null && pwd -P) || return 0
    [ "${s_real%/}/${path##*/}" = "$path" ] || printf '%s %s\n' "$2" "${s_real%/}/${path##*/}"
}

under_root() {  # ROOT/: each spelling under ROOT, as a path in that root
    printf '%s\n' "$f_spellings" | while read -r _ u_path; do
        case $u_path in "$1"*) printf '/%s\n' "${u_path#"$1"}" ;; esac
    done
}

owned_by() {  # MANAGER: notes the owners in f_found ("PACKAGE: PATH" lines) of the spellings under f_root
    o_old=$IFS
    IFS=$nl
    for o_spelling in $f_spellings; do
        o_target=${o_spelling%% *} o_path=${o_spelling#* }
        case $o_path in "$f_root"*) ;; *) continue ;; esac
        for o_line in $f_found; do
            case $o_line in
                "diversion by "*) ;;
                *": /${o_path#"$f_root"}") owners="$owners$o_target ${o_line%%: *} ($1)$nl" ;;
            esac
        done
    done
    IFS=$o_old
}

# package_of TARGET: prints the package that owns TARGET and succeeds.
package_of() {
    p_owner=$(printf '%s' "$owners" | awk -v t="$1" '$1 == t { sub(/^[^ ]* /, ""); print; exit }')
    [ -n "$p_owner" ] && echo "$p_owner"
}

# refusal SOURCE TARGET MODE: prints why TARGET may not be written and
# succeeds; fails, printing nothing, when it may be.
refusal() {
    names "$2"
    r_dir=$dir
    while [ -n "$r_dir" ] && [ ! -d "$r_dir" ]; do
        if [ -e "$r_dir" ] || [ -L "$r_dir" ]; then
            echo "$r_dir is in the way: it is not a folder"
            return 0
        fi
        r_dir=${r_dir%/*}
    done
    [ -e "$path" ] || [ -L "$path" ] || return 1
    if [ -d "$path" ] && [ ! -L "$path" ]; then echo "a folder is in the way"; return 0; fi
    if r_owner=$(package_of "$2"); then echo "it belongs to the package $r_owner"; return 0; fi
    if [ ! -L "$path" ] && [ ! -f "$path" ]; then echo "it is not a regular file"; return 0; fi
    [ "$force" = 0 ] || return 1
    if [ -L "$path" ]; then
        echo "it is a symbolic link (to $(readlink "$path")), not a file it installed (--force replaces the link)"
        return 0
    fi
    [ "$1" != - ] || return 1  # a record of its own is rewritten
    r_want=$(recorded_hash "$2")
    if [ -z "$r_want" ]; then echo "it is not a file it installed (--force replaces it)"; return 0; fi
    r_have=$(hash_of "$path" 2>&1) || { echo "it cannot be read: $r_have"; return 0; }
    [ "$r_have" = "$r_want" ] || { echo "it has changed since it was installed (--force replaces it)"; return 0; }
    return 1
}

refused=0
check() {  # SOURCE TARGET MODE
    if c_why=$(refusal "$@"); then
        names "$2"
        complain "$path: $c_why"
        refused=1
    fi
    return 0
}

# The system refused a step: its message, and when it was a permission,
# what to do.
system_refused() {  # MESSAGE
    complain "${1#"$me: "}"
    case $1 in
        *"Permission denied"* | *"Operation not permitted"* | *"Read-only file system"*)
            [ "$(id -u)" = 0 ] || {
                complain "run it as root for $shown, or choose a prefix of your own:"
                echo "  PREFIX=\$HOME/.local $0$([ "$uninstall" = 0 ] || echo ' --uninstall')" >&2
            } ;;
    esac
}

made=""          # the folders this run made, one a line, in the order made
renamed=" "      # the targets this run has put in place
record_lines=""  # the record being written

# make_folders DIR: makes DIR and the folders above it that are missing,
# noting each in made.
make_folders() {
    [ -n "$1" ] && [ ! -d "$1" ] || return 0
    make_folders "${1%/*}" || return 1
    m_out=$(mkdir "$1" 2>&1) || { system_refused "$m_out"; return 1; }
    made="$1$nl$made"
}

# stage SOURCE TARGET MODE: puts the new file beside TARGET under a name
# of this run's, and keeps what TARGET holds now beside it too, so that
# every byte is written before any target changes.
stage() {
    names "$2"
    make_folders "$dir" || return 1
    if [ "$1" = - ]; then
        s_out=$( { printf '%s' "$record_lines" >"$temporary"; } 2>&1) || { system_refused "$s_out"; return 1; }
    else
        s_out=$(cp "$here/$1" "$temporary" 2>&1) || { system_refused "$s_out"; return 1; }
        s_sum=$(hash_of "$temporary") || return 1
        record_lines="$record_lines$s_sum  $2$nl"
    fi
    s_out=$(chmod "$3" "$temporary" 2>&1) || { system_refused "$s_out"; return 1; }
    if [ -L "$path" ]; then
        s_out=$(cp -P "$path" "$backup" 2>&1) || { system_refused "$s_out"; return 1; }
    elif [ -e "$path" ]; then
        s_out=$(ln "$path" "$backup" 2>/dev/null || cp -p "$path" "$backup" 2>&1) ||
            { system_refused "$s_out"; return 1; }
    fi
}

# put SOURCE TARGET MODE: renames the staged file over TARGET; a link
# there goes first, so that the file never lands where the link points.
put() {
    names "$2"
    [ ! -L "$path" ] || rm -f "$path"
    p_out=$(mv -f "$temporary" "$path" 2>&1) || { system_refused "$p_out"; return 1; }
    renamed="$renamed$2 "
}

# undo SOURCE TARGET MODE: gives TARGET back what it held before this run
# and removes the run's files beside it.
undo() {
    names "$2"
    case $renamed in
        *" $2 "*) if [ -e "$backup" ] || [ -L "$backup" ]; then mv -f "$backup" "$path"; else rm -f "$path"; fi ;;
    esac
    rm -f "$temporary" "$backup"
}

# Undoes the whole run: every target as before, the folders it made gone.
undo_all() {
    each undo
    u_old=$IFS
    IFS=$nl
    for u_dir in $made; do rmdir "$u_dir" 2>/dev/null; done
    IFS=$u_old
}

forget_backup() {  # SOURCE TARGET MODE
    names "$2"
    rm -f "$backup"
}

tell_installed() {  # SOURCE TARGET MODE
    [ "$1" = - ] || echo "installed $prefix/$2"
}

install_all() {
    for i_source in pairvex pairvex.1 pairvex.bash; do
        [ -f "$here/$i_source" ] || { complain "$here/$i_source is missing: unpack the whole tarball"; exit 1; }
    done
    find_owners
    each check
    [ $refused = 0 ] || { complain "nothing was installed"; exit 3; }
    trap 'undo_all; exit 1' HUP INT TERM
    if ! each stage || ! each put; then
        undo_all
        complain "nothing was installed"
        exit 1
    fi
    trap - HUP INT TERM
    each forget_backup
    each tell_installed
    case :$PATH: in
        *:"$prefix/bin":*) ;;
        *) echo "$me: $prefix/bin is not on your PATH; add it to use pairvex by name" ;;
    esac
    exit 0
}

# verdict SOURCE TARGET MODE: for --uninstall, whether TARGET is to be
# removed ("remove"), is gone ("gone"), or is left, and why ("left: ...").
verdict() {
    names "$2"
    if [ ! -e "$path" ] && [ ! -L "$path" ]; then echo gone; return; fi
    if [ -L "$path" ]; then echo "left: it is a symbolic link (to $(readlink "$path")), not the file it installed"; return; fi
    if [ ! -f "$path" ]; then echo "left: it is not the file it installed, but a folder or a special file"; return; fi
    if v_owner=$(package_of "$2"); then echo "left: it belongs to the package $v_owner"; return; fi
    v_want=$(recorded_hash "$2")
    if [ -z "$v_want" ]; then echo "left: the record holds no line for it"; return; fi
    v_have=$(hash_of "$path" 2>&1) || { echo "left: it cannot be read: $v_have"; return; }
    [ "$v_have" = "$v_want" ] || { echo "left: it has changed since it was installed"; return; }
    echo remove
}

left=0 unremoved=0 kept=""
# Checks that the folder of each file to remove may be written, by making
# and removing a file of its own there, before anything is removed.
may_remove() {  # SOURCE TARGET MODE
    [ "$1" != - ] || return 0
    names "$2"
    [ "$(verdict "$@")" = remove ] || return 0
    probe=$dir/.pairvex.probe$$
    w_out=$(touch "$probe" 2>&1) || { system_refused "$w_out"; unremoved=1; return 0; }
    rm -f "$probe"
}

remove_one() {  # SOURCE TARGET MODE
    [ "$1" != - ] || return 0
    names "$2"
    d_verdict=$(verdict "$@")
    case $d_verdict in
        gone) ;;
        remove)
            if d_out=$(rm -f "$path" 2>&1) && [ ! -e "$path" ]; then
                echo "removed $path"
            else
                system_refused "${d_out:-cannot remove $path}"
                kept="$kept$(recorded_hash "$2")  $2$nl"
                unremoved=1
            fi ;;
        *) complain "left $path: ${d_verdict#left: }"; left=1 ;;
    esac
}

# Without a record: names each file at a target, with why it stays.
unrecorded() {  # SOURCE TARGET MODE
    [ "$1" != - ] || return 0
    names "$2"
    [ -e "$path" ] || [ -L "$path" ] || return 0
    if n_owner=$(package_of "$2"); then
        complain "left $path: it belongs to the package $n_owner"
    else
        complain "left $path: no record says that $me installed it ($prefix/$record is missing)"
    fi
    left=1
}

uninstall_all() {
    find_owners
    if [ ! -e "$prefix/$record" ] && [ ! -L "$prefix/$record" ]; then
        each unrecorded
        [ $left = 1 ] && exit 3
        echo "$me: nothing of Pairvex's is installed under $shown"
        exit 0
    fi
    if [ -L "$prefix/$record" ] || [ ! -f "$prefix/$record" ]; then
        complain "$prefix/$record is not a record of $me: nothing was removed"
        exit 3
    fi
    u_out=$(cat "$prefix/$record" 2>&1 >/dev/null) || { system_refused "$u_out"; exit 1; }
    each may_remove
    [ $unremoved = 0 ] || { complain "nothing was removed"; exit 1; }
    # The record's folder is written too: the record goes, or keeps what stays.
    names "$record"
    u_out=$(touch "$dir/.pairvex.probe$$" 2>&1) || { system_refused "$u_out"; complain "nothing was removed"; exit 1; }
    rm -f "$dir/.pairvex.probe$$"
    each remove_one
    names "$record"
    if [ -z "$kept" ]; then
        rm -f "$path"
        rmdir "$dir" 2>/dev/null
    else
        printf '%s' "$kept" >"$temporary" && mv -f "$temporary" "$path"
    fi
    [ $unremoved = 0 ] || exit 1
    [ $left = 0 ] || exit 3
    exit 0
}

if [ $uninstall = 1 ]; then uninstall_all; else install_all; fi
