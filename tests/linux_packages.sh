#!/usr/bin/env bash
# The Linux packages beside the .deb, as their users install them: each
# build's "packages" target is run, then
# - SHA256SUMS lists the .deb, the RPM and the tarball, and checks;
# - the static tarball holds its files, owned by root; its program has no
#   interpreter and no dynamic section, opens no file but the names it
#   compares and the zone (strace, which must trace each run to its end),
#   and runs in a private user and mount namespace chrooted into a folder
#   that holds only it and the fixtures (and, for arm64, the emulator):
#   verdicts, the help to a file and a missing name give the bytes and
#   exit codes of the build's dynamically linked program;
# - its install.sh, as a user who is not root, installs into a prefix of
#   its own exactly the files the tarball's README lists, where it lists
#   them, with a record of their checksums (the program runs, the man page
#   renders, the completion loads), refuses a prefix it cannot write, and
#   --uninstall removes exactly those files, leaving the user's own in the
#   same folders; as root, in a namespace whose /usr/local is an empty
#   tmpfs, it installs into /usr/local by default;
# - a table of install.sh's other cases, each in a prefix of its own: the
#   README's forms of --prefix, a prefix that is not absolute, a file of
#   the user's, one changed since, a folder, a file where a folder should
#   be and symbolic links at the targets (refused, nothing changed;
#   --force), a prefix it may write only in part, a full disk, a rename
#   refused halfway (undone, the system's reason shown), an upgrade, and a
#   root where dpkg --root installed the .deb (its files never touched);
#   its exit codes as its --help and README.txt explain them;
# - the RPM: its architecture, files (rpm -qpl, and what rpm2cpio
#   unpacks), Requires (the libraries the program links against, the
#   newest C library version it takes) and Provides; the unpacked program
#   runs and its man page renders; installed and erased with rpm --root
#   into an empty root with its own database, which it leaves with no file
#   but the database, and whose files install.sh leaves alone; and rpmlint
#   finds nothing but what the README explains, its errors and exit code
#   as the README gives them;
# - each file the tarball carries, changed, reaches the tarball and
#   SHA256SUMS when the packages target runs again (in overlays of a mount
#   namespace: the tree and the build stay as they are).
#   tests/linux_packages.sh README.md BUILD-DIR...   (build/linux, build/arm64)
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/test_lib.sh"
readme=$(readlink -f "$1")
shift
work=$(mktemp -d /tmp/pairvex-linux-pkg-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # the user who installs must reach the unpacked tarball
printf 12 >"$work/a"
printf 1 >"$work/b"
touch -d '2024-03-01 12:00:00 UTC' "$work/a"
touch -d '2021-07-15 08:30:00 UTC' "$work/b"

# as_user COMMAND...: the command as a user who is not root (nobody, when
# the tests run as root), with a clean environment.
if [ "$(id -u)" = 0 ]; then
    as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin "$@"; }
else
    as_user() { env -i PATH=/usr/bin:/bin "$@"; }
fi

# same_run DIR ARGS...: the static program in the empty root DIR, with
# ARGS, gives the exit code and bytes that the dynamic program gives in
# DIR; the help goes to a file.
same_run() {
    local dir=$1
    shift
    (cd "$dir" && run_on "$runner" "$dynamic" "$@" >"$work/want.out" 2>"$work/want.err")
    local want=$?
    unshare --user --map-root-user --mount chroot "$dir" $in_root_runner /pairvex "$@" \
        >"$work/got.out" 2>"$work/got.err"
    local got=$?
    if [ "$got" = "$want" ] && cmp -s "$work/got.out" "$work/want.out" && cmp -s "$work/got.err" "$work/want.err"
    then
        ok "$arch: in an empty root, pairvex $* (exit $got)"
    else
        fail "$arch: in an empty root, pairvex $*" "exit $got (want $want): $(head -c 200 "$work/got.out" "$work/got.err")"
    fi
}

# traced WANT-EXIT ARGS...: the static program ($prog) run by strace in
# $work with ARGS, its calls on file names added to $work/calls; fails
# (and says so) unless strace ran it to its end with the exit code WANT.
traced() {
    local want=$1 rc strace
    shift
    rm -f "$work/trace"
    strace=$(command -v strace) || { fail "$arch: strace traces the static program" "no strace"; return 1; }
    (cd "$work" && env -i LANG=C.UTF-8 LC_ALL=C.UTF-8 "$strace" -q -e trace=%file -o "$work/trace" "$prog" "$@" \
        >/dev/null 2>"$work/strace.err")
    rc=$?
    if [ "$rc" = "$want" ] && grep -q '^execve(.*) = 0$' "$work/trace" 2>/dev/null &&
        grep -qx "+++ exited with $want +++" "$work/trace"; then
        grep -v '^execve(' "$work/trace" >>"$work/calls"
        return 0
    fi
    fail "$arch: strace traces pairvex $* to its end" \
        "exit $rc (the program's: $want): $(cat "$work/strace.err" "$work/trace" 2>&1 | head -c 300)"
    return 1
}

check_tarball() {  # BUILD TARBALL
    local build=$1 tarball=$2 folder unpacked
    folder=$(basename "$tarball" .tar.gz)
    local names
    names=$(tar -tzf "$tarball" | sort | tr '\n' ' ')
    local want="$folder/ $folder/LICENSE $folder/README.txt $folder/install.sh $folder/pairvex $folder/pairvex.1 $folder/pairvex.bash "
    [ "$names" = "$want" ] && ok "$arch: tarball holds its six files in $folder/" ||
        fail "$arch: tarball holds" "$names"
    tar -tvzf "$tarball" | awk '$2 != "0/0" { bad = 1 } END { exit bad }' &&
        ok "$arch: tarball's entries are owned by root" || fail "$arch: tarball's owners" "$(tar -tvzf "$tarball")"
    mkdir "$work/$arch"
    tar -xzf "$tarball" -C "$work/$arch"
    unpacked=$work/$arch/$folder
    prog=$unpacked/pairvex
    [ -x "$prog" ] && [ -x "$unpacked/install.sh" ] && ok "$arch: pairvex and install.sh are executable" ||
        fail "$arch: pairvex and install.sh are executable"
    if readelf -l "$prog" | grep -q INTERP || readelf -d "$prog" | grep -q 'Dynamic section'; then
        fail "$arch: tarball's pairvex is statically linked" "$(readelf -d "$prog" | head -5)"
    else
        ok "$arch: tarball's pairvex is statically linked (no interpreter, no dynamic section)"
    fi

    # What it opens or looks at in a UTF-8 locale, traced (natively): the
    # names it compares, the zone (/etc/localtime) and its own path, which
    # the C library asks for; no user database, locale, character set or
    # shared library.  Each run must be traced to its end (strace runs the
    # program and reports its exit code), and the names it compares must
    # be in the trace: a trace that strace could not take fails the row.
    if [ -z "$runner" ]; then
        : >"$work/calls"
        if traced 1 a b /date /v && traced 1 a b /time && traced 0 '/?' && traced 3 a; then
            local looked opened
            looked=$(sed -n 's/^[a-z0-9_]*([^"]*"\([^"]*\)".*/\1/p' "$work/calls" | sort -u)
            opened=$(echo "$looked" | grep -vxE 'a|b|/etc/localtime|/proc/self/exe|')
            if ! echo "$looked" | grep -qx a || ! echo "$looked" | grep -qx b; then
                fail "$arch: the trace shows the compared names a and b" "$(echo $looked)"
            elif [ -n "$opened" ]; then
                fail "$arch: the static program also opens" "$(echo $opened)"
            else
                ok "$arch: the static program opens only the names it compares and the zone (traced: $(echo $looked))"
            fi
        fi
    else
        echo "skip $arch: what the static program opens is traced on the machine's own architecture only"
    fi

    # An empty root: the program, the fixtures, and for arm64 the emulator.
    local root=$work/$arch-root
    mkdir "$root"
    cp "$prog" "$root/pairvex"
    cp -p "$work/a" "$work/b" "$root/"
    in_root_runner=""
    if [ -n "$runner" ]; then
        cp "$(command -v qemu-aarch64-static)" "$root/qemu"
        in_root_runner=/qemu
    fi
    same_run "$root" a b /v
    same_run "$root" b a
    same_run "$root" a b /date /v
    same_run "$root" b a /datetime /v
    same_run "$root" a a /all /v
    same_run "$root" a missing /v
    same_run "$root" '*' b /size /v
    same_run "$root" /?
    [ "$(grep -c '' "$work/got.out")" = 36 ] && ok "$arch: in an empty root, the help to a file is 36 lines" ||
        fail "$arch: in an empty root, the help to a file" "$(grep -c '' "$work/got.out") lines"
    same_run "$root" a
    same_run "$root" --version
    [ "$(grep -c '' "$work/got.out")" = 1 ] || fail "$arch: --version wrote one line"
    (cd "$root" && ls -A | sort | tr '\n' ' ') | grep -qx "a b pairvex ${in_root_runner:+qemu }" &&
        ok "$arch: the empty root holds only the program and the fixtures" ||
        fail "$arch: the empty root holds" "$(ls -A "$root")"

    check_install "$unpacked"
    # The behaviours of install.sh do not depend on the architecture:
    # their table runs once.
    if [ -z "$table_done" ]; then
        install_table "$unpacked"
        check_exit_codes "$unpacked"
        table_done=1
    fi
    tarball_unpacked=$unpacked
}

# The files that the tarball's README says install.sh writes, as paths
# under the prefix, one a line, sorted: the three and the record.
readme_paths() {  # UNPACKED
    sed -n 's|^    PREFIX/\([^ ]*\) .*|\1|p' "$1/README.txt" | sort
}

# The record of an install under PREFIX names exactly the README's files
# and holds their checksums.
record_holds() {  # PREFIX
    local record=$1/share/pairvex/installed
    [ -f "$record" ] && [ "$( (awk '{print $2}' "$record"; echo share/pairvex/installed) | sort)" = "$listed" ] &&
        (cd "$1" && sha256sum --quiet -c share/pairvex/installed >/dev/null 2>&1)
}

check_install() {  # UNPACKED
    local unpacked=$1 home=$work/$arch-home prefix installed out
    mkdir "$home"
    [ "$(id -u)" = 0 ] && chown nobody:nogroup "$home"
    prefix=$home/.local
    listed=$(readme_paths "$unpacked")
    [ "$(echo "$listed" | grep -c .)" = 4 ] && echo "$listed" | grep -qx share/pairvex/installed &&
        ok "$arch: the tarball's README lists three files and the record" ||
        fail "$arch: the tarball's README lists" "$listed"
    out=$(as_user PREFIX="$prefix" "$unpacked/install.sh" 2>&1) &&
        ok "$arch: install.sh into a prefix of the user's own" || fail "$arch: install.sh" "$out"
    installed=$(cd "$prefix" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
    [ -n "$listed" ] && [ "$installed" = "$listed" ] &&
        ok "$arch: install.sh wrote exactly the README's files" ||
        fail "$arch: install.sh wrote" "$(echo $installed) (the README lists $(echo $listed))"
    record_holds "$prefix" && ok "$arch: the record names each file with its checksum" ||
        fail "$arch: the record" "$(cat "$prefix/share/pairvex/installed" 2>&1)"
    [ "$(id -u)" != 0 ] || [ -z "$(find "$home" ! -user nobody)" ] &&
        ok "$arch: every file installed is the user's" || fail "$arch: files of another user in $home"
    cmp -s "$prefix/bin/pairvex" "$unpacked/pairvex" && [ -x "$prefix/bin/pairvex" ] &&
        ok "$arch: the installed program is the tarball's, executable" || fail "$arch: the installed program"
    out=$(cd "$work" && as_user $runner "$prefix/bin/pairvex" a b /v)
    [ "$out" = "File a (2) is larger than b (1) (1)" ] && ok "$arch: the installed program runs" ||
        fail "$arch: the installed program" "$out"
    MANWIDTH=80 man -l "$prefix/share/man/man1/pairvex.1" 2>/dev/null | grep -q 'EXIT STATUS' &&
        ok "$arch: man -l renders the installed man page" || fail "$arch: the installed man page"
    out=$(as_user bash --norc -c '. "$1" && complete -p pairvex' - \
        "$prefix/share/bash-completion/completions/pairvex" 2>&1)
    case $out in
        "complete -F "*" pairvex") ok "$arch: the installed completion loads" ;;
        *) fail "$arch: the installed completion" "$out" ;;
    esac
    out=$(as_user PREFIX="$prefix" "$unpacked/install.sh" 2>&1) &&
        [ "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)" = "$listed" ] &&
        ok "$arch: install.sh again replaces its own files" || fail "$arch: install.sh again" "$out"

    if [ "$(id -u)" = 0 ]; then
        # A prefix the user cannot write: refused, nothing written there.
        local locked=$work/$arch-locked
        mkdir -p "$locked/bin"
        out=$(as_user PREFIX="$locked" "$unpacked/install.sh" 2>&1)
        local rc=$?
        [ $rc = 1 ] && [ -z "$(find "$locked" -type f)" ] && echo "$out" | grep -q 'PREFIX=\$HOME/.local' &&
            echo "$out" | grep -q 'Permission denied' &&
            ok "$arch: install.sh refuses a prefix the user cannot write, says why and what to do" ||
            fail "$arch: install.sh into a prefix the user cannot write" "exit $rc: $out"
        # No prefix: /usr/local, here an empty tmpfs of a namespace's own
        # that anyone may write, and the user who installs can write no
        # other folder of the system (a wrong default fails, harmlessly).
        out=$(unshare --mount --propagation private sh -c \
            'mount -t tmpfs -o mode=0777 none /usr/local &&
             setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin "$1" >/dev/null &&
             cd /usr/local && find . -type f | sed "s|^\./||" | sort' \
            - "$unpacked/install.sh" 2>&1)
        [ -n "$listed" ] && [ "$out" = "$listed" ] && ok "$arch: install.sh installs into /usr/local by default" ||
            fail "$arch: install.sh without a prefix" "$out"
    fi

    # The user's own files in the same folders stay when it uninstalls.
    local mine="bin/mine share/man/man1/mine.1 share/bash-completion/completions/mine"
    local f
    for f in $mine; do as_user sh -c 'echo mine >"$1"' - "$prefix/$f"; done
    out=$(as_user PREFIX="$prefix" "$unpacked/install.sh" --uninstall 2>&1) &&
        ok "$arch: install.sh --uninstall" || fail "$arch: install.sh --uninstall" "$out"
    local left
    left=$(cd "$prefix" && find . | sed 's|^\./||' | sort | tr '\n' ' ')
    [ "$left" = ". bin bin/mine share share/bash-completion share/bash-completion/completions share/bash-completion/completions/mine share/man share/man/man1 share/man/man1/mine.1 " ] &&
        ok "$arch: --uninstall removed exactly the installed files and the record, the user's own stay" ||
        fail "$arch: --uninstall left" "$left"
    [ "$(echo "$out" | grep -c '^removed ')" = 3 ] && ok "$arch: --uninstall names the three files it removed" ||
        fail "$arch: --uninstall said" "$out"
    as_user PREFIX="$prefix" "$unpacked/install.sh" --uninstall >/dev/null 2>&1 &&
        ok "$arch: --uninstall again is no error" || fail "$arch: --uninstall again"
}

# snapshot DIR...: every entry under each DIR, with its type, mode, owner,
# link and checksum, one a line: what "nothing changed" compares.
snapshot() {
    local d
    for d in "$@"; do
        (cd "$d" && find . -printf '%p %y %m %u %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
    done
}

# row NAME WANT-EXIT PATTERN COMMAND...: ok when COMMAND exits WANT-EXIT
# and its output (standard output and error, kept in $out) has a line
# that matches PATTERN (grep -E; "" for any).
row() {
    local name=$1 want=$2 pattern=$3 rc
    shift 3
    out=$("$@" 2>&1)
    rc=$?
    if [ "$rc" = "$want" ] && { [ -z "$pattern" ] || printf '%s\n' "$out" | grep -qE -- "$pattern"; }; then
        ok "install.sh: $name (exit $rc)"
    else
        fail "install.sh: $name" "exit $rc (want $want): $out"
    fi
}

# same NAME BEFORE AFTER: ok when the two snapshots are the same.
same() {
    [ "$2" = "$3" ] && ok "install.sh: $1" || fail "install.sh: $1" "$(diff <(echo "$2") <(echo "$3") | head -20)"
}

# The table of install.sh's refusals, failures and records, each row in
# a prefix of its own, as a user who is not root (the rows that need root
# to set up say so when they cannot run).
install_table() {  # UNPACKED
    local unpacked=$1 t=$work/table p before
    local u=$unpacked/install.sh
    mkdir "$t"
    [ "$(id -u)" = 0 ] && chown nobody:nogroup "$t"
    as_user mkdir "$t/mine" "$t/cwd" "$t/home"
    as_user sh -c 'echo mine >"$1/prog"; mkdir "$1/folder"' - "$t/mine"
    fresh() { p=$t/$1; as_user mkdir -p "$p"; }

    # The README's forms of the prefix.
    fresh eq
    row "--prefix=DIR" 0 "^installed $p/bin/pairvex\$" as_user "$u" --prefix="$p"
    record_holds "$p" && ok "install.sh: --prefix=DIR: the record there" || fail "install.sh: --prefix=DIR: no record"
    fresh space
    row "--prefix DIR" 0 "^installed $p/share/man/man1/pairvex.1\$" as_user "$u" --prefix "$p"
    record_holds "$p" && ok "install.sh: --prefix DIR: the record there" || fail "install.sh: --prefix DIR: no record"
    row "--prefix DIR/: the same prefix, again" 0 "^installed $p/bin/pairvex\$" as_user "$u" --prefix "$p/"
    # A prefix that is not absolute: refused, the expanded form shown,
    # nothing made in the current folder.
    row "--prefix=~/.local: refused, the expanded form shown" 2 "use --prefix=$t/home/\\.local\$" \
        as_user HOME="$t/home" sh -c 'cd "$1" && exec "$2" "--prefix=~/.local"' - "$t/cwd" "$u"
    row "a relative prefix: refused, the absolute form shown" 2 "use --prefix=$t/cwd/rel\$" \
        as_user sh -c 'cd "$1" && exec "$2" --prefix=./rel' - "$t/cwd" "$u"
    [ -z "$(ls -A "$t/cwd")" ] && ok "install.sh: nothing made in the current folder" ||
        fail "install.sh: made in the current folder" "$(ls -A "$t/cwd")"
    row "--force --uninstall: refused" 2 "--force is for installing" as_user "$u" --prefix="$p" --force --uninstall

    # A file of the user's at a target: refused, nothing changed; --force
    # replaces it, and the record then holds it.
    fresh own
    as_user sh -c 'mkdir "$1/bin" && echo mine >"$1/bin/pairvex"' - "$p"
    before=$(snapshot "$p")
    row "a file of the user's at bin/pairvex: refused" 3 "^install.sh: $p/bin/pairvex: it is not a file it installed" \
        as_user "$u" --prefix="$p"
    same "a file of the user's at bin/pairvex: nothing changed" "$before" "$(snapshot "$p")"
    row "--force over the user's file" 0 "" as_user "$u" --prefix="$p" --force
    cmp -s "$p/bin/pairvex" "$unpacked/pairvex" && record_holds "$p" &&
        ok "install.sh: --force: the program in place, in the record" || fail "install.sh: --force over the user's file"

    # A file changed since it was installed: no longer its own.
    fresh changed
    as_user "$u" --prefix="$p" >/dev/null
    as_user sh -c 'echo edited >>"$1"' - "$p/share/man/man1/pairvex.1"
    before=$(snapshot "$p")
    row "a man page edited since: install refused" 3 "pairvex.1: it has changed since it was installed" \
        as_user "$u" --prefix="$p"
    same "a man page edited since: nothing changed" "$before" "$(snapshot "$p")"
    row "a man page edited since: --uninstall leaves it, and says why" 3 \
        "^install.sh: left $p/share/man/man1/pairvex.1: it has changed since it was installed\$" \
        as_user "$u" --prefix="$p" --uninstall
    [ "$(cd "$p" && find . -type f)" = ./share/man/man1/pairvex.1 ] && tail -1 "$p/share/man/man1/pairvex.1" | grep -qx edited &&
        ok "install.sh: --uninstall removed its own files and the record, the edited man page stays" ||
        fail "install.sh: --uninstall with an edited man page left" "$(cd "$p" && find . -type f)"

    # Folders in the way, with --force too.
    fresh folder
    as_user mkdir -p "$p/bin/pairvex"
    as_user sh -c 'mkdir "$1/share" && echo file >"$1/share/man"' - "$p"
    before=$(snapshot "$p")
    row "a folder at bin/pairvex: refused" 3 "^install.sh: $p/bin/pairvex: a folder is in the way\$" as_user "$u" --prefix="$p"
    row "a file where share/man should be a folder: refused, with --force too" 3 \
        "^install.sh: $p/share/man/man1/pairvex.1: $p/share/man is in the way: it is not a folder\$" \
        as_user "$u" --prefix="$p" --force
    same "folders in the way: nothing changed" "$before" "$(snapshot "$p")"

    # Symbolic links at the targets: to a file of the user's, to a folder,
    # and one that leads nowhere.  Refused; --force replaces each link by
    # the file, and what a link led to stays as it was.
    fresh links
    as_user sh -c 'mkdir -p "$1/bin" "$1/share/man/man1" "$1/share/bash-completion/completions" &&
        ln -s "$2/prog" "$1/bin/pairvex" && ln -s "$2/folder" "$1/share/man/man1/pairvex.1" &&
        ln -s "$1/nowhere" "$1/share/bash-completion/completions/pairvex"' - "$p" "$t/mine"
    before=$(snapshot "$p" "$t/mine")
    row "symbolic links at the targets: refused" 3 "^install.sh: $p/bin/pairvex: it is a symbolic link \\(to $t/mine/prog\\)" \
        as_user "$u" --prefix="$p"
    [ "$(echo "$out" | grep -c 'symbolic link')" = 3 ] && ok "install.sh: each link named" || fail "install.sh: links named" "$out"
    same "symbolic links at the targets: nothing changed" "$before" "$(snapshot "$p" "$t/mine")"
    before=$(snapshot "$t/mine")
    row "--force over the links" 0 "" as_user "$u" --prefix="$p" --force
    [ -f "$p/bin/pairvex" ] && [ ! -L "$p/bin/pairvex" ] && [ -f "$p/share/man/man1/pairvex.1" ] &&
        [ ! -L "$p/share/man/man1/pairvex.1" ] && [ ! -L "$p/share/bash-completion/completions/pairvex" ] &&
        record_holds "$p" && ok "install.sh: --force: each link replaced by its file, in the record" ||
        fail "install.sh: --force over the links" "$(ls -lR "$p")"
    same "--force over the links: what they led to is untouched" "$before" "$(snapshot "$t/mine")"
    row "--uninstall after --force: removes the files it put there" 0 "^removed $p/bin/pairvex\$" \
        as_user "$u" --prefix="$p" --uninstall
    # A link put in place of the installed program is left, and named.
    fresh link-later
    as_user "$u" --prefix="$p" >/dev/null
    as_user sh -c 'rm "$1/bin/pairvex" && ln -s "$2/prog" "$1/bin/pairvex"' - "$p" "$t/mine"
    row "a link put where it installed the program: --uninstall leaves it" 3 \
        "^install.sh: left $p/bin/pairvex: it is a symbolic link \\(to $t/mine/prog\\)" as_user "$u" --prefix="$p" --uninstall
    [ -L "$p/bin/pairvex" ] && [ "$(cat "$t/mine/prog")" = mine ] && [ ! -e "$p/share/man/man1/pairvex.1" ] &&
        ok "install.sh: the link and its file stay, its own files are gone" || fail "install.sh: the link left" "$(ls -lR "$p")"

    # Files at the targets and no record (an install by hand): left.
    fresh unrecorded
    as_user sh -c 'mkdir -p "$1/bin" && cp "$2/pairvex" "$1/bin/pairvex"' - "$p" "$unpacked"
    before=$(snapshot "$p")
    row "no record: --uninstall removes nothing, and says why" 3 "^install.sh: left $p/bin/pairvex: no record says" \
        as_user "$u" --prefix="$p" --uninstall
    same "no record: nothing removed" "$before" "$(snapshot "$p")"

    # An upgrade: an earlier install of other files is its own; a rename
    # that the system refuses halfway (the third) gives the earlier files
    # back, the record too.
    as_user sh -c 'cp -a "$1" "$2/older" && echo older >>"$2/older/pairvex.1" && echo "# older" >>"$2/older/pairvex.bash" && mkdir "$2/shim"' \
        - "$unpacked" "$t"
    cat >"$t/shim/mv" <<'SHIM'
#!/bin/sh
# mv, refusing to put the completion in place.
for last; do :; done
case $last in */completions/pairvex) echo "mv: cannot move to '$last': Input/output error" >&2; exit 1 ;; esac
exec /bin/mv "$@"
SHIM
    chmod 755 "$t/shim/mv"
    fresh upgrade
    row "an earlier version's install" 0 "" as_user "$t/older/install.sh" --prefix="$p"
    before=$(snapshot "$p")
    row "a rename refused halfway: undone, the system's reason shown" 1 "Input/output error" \
        as_user PATH="$t/shim:/usr/bin:/bin" "$u" --prefix="$p"
    same "a rename refused halfway: the earlier install as it was" "$before" "$(snapshot "$p")"
    row "the upgrade over the earlier version's files" 0 "" as_user "$u" --prefix="$p"
    cmp -s "$p/share/man/man1/pairvex.1" "$unpacked/pairvex.1" && record_holds "$p" &&
        ok "install.sh: upgraded: the new files, in the record" || fail "install.sh: the upgrade"

    # A tarball unpacked with umask 077: what it installs is readable by all.
    as_user sh -c 'cp -a "$1" "$2/private" && chmod 700 "$2/private/pairvex" &&
        chmod 600 "$2/private/pairvex.1" "$2/private/pairvex.bash"' - "$unpacked" "$t"
    fresh modes
    row "from a folder unpacked with umask 077" 0 "" as_user "$t/private/install.sh" --prefix="$p"
    out=$(cd "$p" && stat -c '%a %n' bin/pairvex share/man/man1/pairvex.1 share/bash-completion/completions/pairvex \
        share/pairvex/installed | tr '\n' ' ')
    [ "$out" = "755 bin/pairvex 644 share/man/man1/pairvex.1 644 share/bash-completion/completions/pairvex 644 share/pairvex/installed " ] &&
        ok "install.sh: the program 755, the other files 644" || fail "install.sh: the modes" "$out"

    if [ "$(id -u)" != 0 ]; then
        echo "skip install.sh: the rows of folders owned by root, a full disk and dpkg --root need root to set up"
        return
    fi
    # A prefix whose share folder is root's: refused before anything is
    # written, the system's reason shown.
    fresh partial
    mkdir "$p/share"
    before=$(snapshot "$p")
    row "a prefix whose share folder the user cannot write: refused" 1 "Permission denied" as_user "$u" --prefix="$p"
    echo "$out" | grep -q 'PREFIX=\$HOME/.local' && ok "install.sh: it says what to do" || fail "install.sh: no advice" "$out"
    same "a share folder the user cannot write: nothing changed (no bin/pairvex)" "$before" "$(snapshot "$p")"
    # A full disk: a tmpfs that holds the program but not the man page.
    local size
    size=$(( ($(stat -c %s "$unpacked/pairvex") / 4096 + 1) * 4096 ))
    out=$(unshare --mount --propagation private sh -c \
        'mount -t tmpfs -o "size=$3,mode=0777" none "$1" &&
         setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin "$2" --prefix="$1/p" 2>&1
         echo "exit $?"; cd "$1" && find . -mindepth 1' - "$t/cwd" "$u" "$size" 2>&1)
    [ "$(echo "$out" | tail -1)" = "exit 1" ] && echo "$out" | grep -q 'No space left on device' &&
        ok "install.sh: a full disk: exit 1, the system's reason, nothing left on it" ||
        fail "install.sh: a full disk" "$out"
    # --uninstall where it may not remove one of its files: nothing removed.
    fresh locked-man
    as_user "$u" --prefix="$p" >/dev/null
    chown root "$p/share/man/man1"
    before=$(snapshot "$p")
    row "--uninstall, a folder the user cannot write: refused" 1 "Permission denied" as_user "$u" --prefix="$p" --uninstall
    same "--uninstall, a folder the user cannot write: nothing removed" "$before" "$(snapshot "$p")"

    # A root where dpkg installed the .deb (dpkg --root); its usr folder
    # the user's, so that only the package's ownership stops install.sh.
    local r=$t/dpkg-root
    mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
    touch "$r/var/lib/dpkg/status"
    out=$(dpkg --root="$r" --force-depends --force-architecture -i "$deb" 2>&1) || fail "dpkg --root -i" "$out"
    chown -R nobody:nogroup "$r/usr"
    before=$(snapshot "$r/usr")
    row "--prefix=ROOT/usr where the .deb is installed: refused" 3 \
        "^install.sh: $r/usr/bin/pairvex: it belongs to the package pairvex \\(dpkg\\)\$" as_user "$u" --prefix="$r/usr"
    row "--prefix=ROOT/usr where the .deb is installed: refused with --force too" 3 \
        "share/bash-completion/completions/pairvex: it belongs to the package pairvex \\(dpkg\\)\$" \
        as_user "$u" --prefix="$r/usr" --force
    row "PREFIX=ROOT/usr --uninstall where the .deb is installed: the package's files left" 3 \
        "^install.sh: left $r/usr/bin/pairvex: it belongs to the package pairvex \\(dpkg\\)\$" \
        as_user PREFIX="$r/usr" "$u" --uninstall
    same "where the .deb is installed: nothing changed" "$before" "$(snapshot "$r/usr")"
    out=$(dpkg --root="$r" --verify pairvex 2>&1) && [ -z "$out" ] && ok "install.sh: dpkg --verify finds the package whole" ||
        fail "install.sh: dpkg --verify" "$out"
    # Installed first, then the .deb over it: the completion, the same
    # bytes as recorded, is the package's now, and stays.
    r=$t/dpkg-later
    mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" "$r/usr"
    touch "$r/var/lib/dpkg/status"
    chown nobody:nogroup "$r/usr"
    row "into a root whose dpkg knows no pairvex" 0 "" as_user "$u" --prefix="$r/usr"
    out=$(dpkg --root="$r" --force-depends --force-architecture -i "$deb" 2>&1) || fail "dpkg --root -i" "$out"
    chown -R nobody:nogroup "$r/usr"
    row "--uninstall after the .deb came over it: the package's files left" 3 \
        "^install.sh: left $r/usr/share/bash-completion/completions/pairvex: it belongs to the package pairvex \\(dpkg\\)\$" \
        as_user "$u" --prefix="$r/usr" --uninstall
    [ ! -e "$r/usr/share/man/man1/pairvex.1" ] && out=$(dpkg --root="$r" --verify pairvex 2>&1) && [ -z "$out" ] &&
        ok "install.sh: its own man page removed, the package whole" || fail "install.sh: after the .deb" "$out"
    # A file that the system's own dpkg owns: in a mount namespace, the
    # system's database is that of a root where a package of the test's
    # owns /usr/local/bin/pairvex, and /usr/local a tmpfs that holds it.
    r=$t/dpkg-system
    mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" "$t/local-deb/DEBIAN" "$t/local-deb/usr/local/bin"
    touch "$r/var/lib/dpkg/status"
    printf 'Package: pairvex-local\nVersion: 1\nArchitecture: all\nMaintainer: Pairvex tests <tests@example.org>\nDescription: a program of the system at /usr/local/bin/pairvex\n' \
        >"$t/local-deb/DEBIAN/control"
    echo "the system's" >"$t/local-deb/usr/local/bin/pairvex"
    out=$(dpkg-deb -b --root-owner-group "$t/local-deb" "$t/local.deb" 2>&1 &&
        dpkg --root="$r" -i "$t/local.deb" 2>&1) || fail "install.sh: a package at /usr/local" "$out"
    out=$(unshare --mount --propagation private sh -c \
        'mount --bind "$1/var/lib/dpkg" /var/lib/dpkg && mount -t tmpfs -o mode=0755 none /usr/local &&
         cp -a "$1/usr/local/." /usr/local/ && chown -R nobody:nogroup /usr/local &&
         setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin "$2" --force 2>&1
         echo "exit $?"; cmp -s "$1/usr/local/bin/pairvex" /usr/local/bin/pairvex && echo untouched' - "$r" "$u" 2>&1)
    printf '%s\n' "$out" | grep -qx "install.sh: /usr/local/bin/pairvex: it belongs to the package pairvex-local (dpkg)" &&
        printf '%s\n' "$out" | grep -qx 'exit 3' && printf '%s\n' "$out" | grep -qx untouched &&
        ! printf '%s\n' "$out" | grep -q '^installed' &&
        ok "install.sh: a file of a package of the system's own dpkg: refused with --force too, untouched" ||
        fail "install.sh: a file of a package of the system's own dpkg" "$out"
}

# install.sh's exit codes: each code it exits with is explained in its
# --help and in the tarball's README.txt.
check_exit_codes() {  # UNPACKED
    local code codes help readme
    codes=$(grep -o 'exit [0-9]' "$1/install.sh" | cut -c6 | sort -u | tr '\n' ' ')
    help=$("$1/install.sh" --help)
    readme=$(sed -n '/^Installing/,/^Using it/p' "$1/README.txt")
    for code in $codes; do
        echo "$help" | grep -qE "^  $code  [a-z]" && echo "$readme" | grep -qE "^ +$code  +[a-z]" ||
            { fail "install.sh's exit code $code is explained in --help and README.txt"; return; }
    done
    [ "$codes" = "0 1 2 3 " ] && ok "install.sh's exit codes ($codes) are explained in --help and README.txt" ||
        fail "install.sh exits with" "$codes"
}

# The README's paragraph about rpmlint's findings ("The packages are not
# signed"), joined into one line.
rpmlint_paragraph() {
    awk '/^The packages are not signed/ { on = 1 } on && /^$/ { exit } on' "$readme" | tr '\n' ' '
}
# The explained rpmlint findings: the tags named in that paragraph, as
# `tag` in backquotes.
explained_tags() {
    rpmlint_paragraph | grep -o '`[a-z][a-z0-9-]*`' | tr -d '`' | sort -u
}
# The findings it calls errors: "`tag` (an error".
error_tags() {
    rpmlint_paragraph | grep -o '`[a-z][a-z0-9-]*` (an error' | cut -d'`' -f2 | sort -u
}

check_rpm() {  # RPM DEB-ARCH RPM-ARCH
    local rpm=$1 rpm_arch=$3 out want
    [ "$(rpm -qp --qf '%{NAME} %{VERSION} %{ARCH}' "$rpm" 2>/dev/null)" = "pairvex $version $rpm_arch" ] &&
        ok "$arch: the RPM's name, version and architecture" ||
        fail "$arch: the RPM is" "$(rpm -qp --qf '%{NAME} %{VERSION} %{ARCH}' "$rpm")"
    want="/usr/bin/pairvex /usr/share/bash-completion/completions/pairvex /usr/share/licenses/pairvex
/usr/share/licenses/pairvex/LICENSE /usr/share/man/man1/pairvex.1.gz"
    out=$(rpm -qpl "$rpm" 2>/dev/null | sort | tr '\n' ' ')
    [ "$out" = "$(echo $want) " ] && ok "$arch: rpm -qpl lists the program, man page, completion and licence" ||
        fail "$arch: rpm -qpl" "$out"
    local unpacked=$work/$arch-rpm
    mkdir "$unpacked"
    (cd "$unpacked" && rpm2cpio "$rpm" | cpio -idm --quiet) || fail "$arch: rpm2cpio | cpio"
    local held
    held=$(cd "$unpacked" && find . -type f | sed 's|^\.||' | sort | tr '\n' ' ')
    [ "$held" = "$(rpm -qpl "$rpm" 2>/dev/null | sort | while read -r f; do [ -d "$unpacked$f" ] || echo "$f"; done |
        tr '\n' ' ')" ] && ok "$arch: the RPM holds what rpm -qpl lists" || fail "$arch: the RPM holds" "$held"
    out=$(cd "$work" && run_on "$runner" "$unpacked/usr/bin/pairvex" a b /date /v)
    [ "$out" = "File a as a newer date than b (1)" ] && ok "$arch: the RPM's program runs" ||
        fail "$arch: the RPM's program" "$out"
    MANWIDTH=80 man -l "$unpacked/usr/share/man/man1/pairvex.1.gz" 2>/dev/null | grep -q 'EXIT STATUS' &&
        ok "$arch: the RPM's man page renders" || fail "$arch: the RPM's man page"
    cmp -s "$unpacked/usr/share/licenses/pairvex/LICENSE" "$here/../doc/copyright" &&
        ok "$arch: the RPM's licence" || fail "$arch: the RPM's licence"
    rpm -qp --changelog "$rpm" 2>/dev/null | head -1 | grep -q -- "- $version-1\$" &&
        ok "$arch: the RPM's changelog names this version" || fail "$arch: the RPM's changelog"

    # Requires: each library the program links against, and the newest
    # version of the C library it takes; nothing else but rpm's own.
    local requires needed lib newest
    requires=$(rpm -qp --requires "$rpm" 2>/dev/null)
    needed=$(readelf -d "$unpacked/usr/bin/pairvex" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$needed" ] || fail "$arch: the RPM's program links against no library"
    for lib in $needed; do
        echo "$requires" | grep -qxF "$lib()(64bit)" && ok "$arch: the RPM requires $lib" ||
            fail "$arch: the RPM does not require $lib()(64bit)" "$(echo $requires)"
    done
    newest=$(readelf -V "$unpacked/usr/bin/pairvex" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -1)
    echo "$requires" | grep -qxF "libc.so.6($newest)(64bit)" &&
        ok "$arch: the RPM requires the C library's $newest" ||
        fail "$arch: the RPM does not require libc.so.6($newest)(64bit)" "$(echo $requires)"
    out=$(echo "$requires" | grep -v '^rpmlib(' | grep -v '^rtld(GNU_HASH)$' |
        while read -r r; do echo " $needed " | tr '\n' ' ' | grep -qF " ${r%%(*} " || echo "$r"; done)
    [ -z "$out" ] && ok "$arch: the RPM requires nothing the program does not link against" ||
        fail "$arch: the RPM also requires" "$out"
    out=$(rpm -qp --provides "$rpm" 2>/dev/null | sort | tr '\n' ' ')
    local isa=x86-64
    [ "$rpm_arch" = aarch64 ] && isa=aarch-64
    [ "$out" = "pairvex = $version-1 pairvex($isa) = $version-1 " ] &&
        ok "$arch: the RPM provides pairvex and pairvex($isa)" || fail "$arch: the RPM provides" "$out"

    # Installed and erased in an empty root with its own database.
    local root=$work/$arch-rpmroot db=(--root "$work/$arch-rpmroot" --dbpath /var/lib/rpm)
    mkdir "$root"
    rpm "${db[@]}" --initdb || fail "$arch: rpm --initdb"
    # Debian's rpm installs only when told that dpkg does not own the root.
    local debian=()
    rpm --help 2>/dev/null | grep -q -- --force-debian && debian=(--force-debian)
    out=$(rpm "${db[@]}" -i --nodeps --ignorearch "${debian[@]}" "$rpm" 2>&1) &&
        ok "$arch: rpm --root -i" || fail "$arch: rpm --root -i" "$out"
    out=$(cd "$root" && find . ! -type d ! -path './var/lib/rpm/*' | sed 's|^\.||' | sort | tr '\n' ' ')
    [ "$out" = "$held" ] && ok "$arch: rpm --root -i installed the RPM's files" ||
        fail "$arch: rpm --root -i installed" "$out"
    [ "$(rpm "${db[@]}" -q --qf '%{NAME}-%{VERSION}' pairvex 2>&1)" = "pairvex-$version" ] &&
        ok "$arch: the root's database knows pairvex" || fail "$arch: rpm --root -q pairvex"
    # install.sh leaves the RPM's files alone, with --force too.
    local before
    before=$(snapshot "$root/usr")
    row "$arch: --force where the RPM is installed (rpm --root): refused" 3 \
        "^install.sh: $root/usr/bin/pairvex: it belongs to the package pairvex \\(rpm\\)\$" \
        "$tarball_unpacked/install.sh" --prefix="$root/usr" --force
    row "$arch: --uninstall where the RPM is installed: its files left" 3 \
        "^install.sh: left $root/usr/share/bash-completion/completions/pairvex: it belongs to the package pairvex \\(rpm\\)\$" \
        "$tarball_unpacked/install.sh" --prefix="$root/usr" --uninstall
    same "$arch: where the RPM is installed: nothing changed" "$before" "$(snapshot "$root/usr")"
    out=$(rpm "${db[@]}" -V --nodeps pairvex 2>&1) && ok "$arch: rpm -V finds the package whole" || fail "$arch: rpm -V" "$out"
    out=$(rpm "${db[@]}" -e --nodeps pairvex 2>&1) && ok "$arch: rpm --root -e" || fail "$arch: rpm --root -e" "$out"
    out=$(cd "$root" && find . ! -type d ! -path './var/lib/rpm/*' | sed 's|^\.||')
    [ -z "$out" ] && ok "$arch: the root holds no file but its database again" ||
        fail "$arch: rpm --root -e left" "$out"

    # rpmlint: nothing but what the README explains; the errors it
    # reports are the ones the README calls errors, with the exit code it
    # gives (64 with an error).
    local findings unexplained lint_rc errors
    findings=$(rpmlint "$rpm" 2>&1)
    lint_rc=$?
    findings=$(echo "$findings" | grep -E '^[^ ]+: [EW]: ')
    errors=$(echo "$findings" | awk '$2 == "E:" { print $3 }' | sort -u)
    [ "$errors" = "$(error_tags)" ] && rpmlint_paragraph | grep -q "exits with $lint_rc," &&
        ok "$arch: rpmlint's errors (${errors:-none}) and exit code ($lint_rc) are the README's" ||
        fail "$arch: rpmlint's errors and exit code, as the README says" \
            "errors: $(echo $errors), exit $lint_rc; the README calls errors: $(error_tags | tr "\n" " ")"
    unexplained=$(echo "$findings" | while read -r _ _ tag _; do
        [ -z "$tag" ] || explained_tags | grep -qx "$tag" || echo "$tag"; done)
    [ -z "$unexplained" ] &&
        ok "$arch: rpmlint finds only what the README explains:$(echo "$findings" | awk '{printf " %s", $3}')" ||
        fail "$arch: rpmlint, not explained in the README" "$(echo $unexplained)"
}

# A changed input of the tarball reaches it and SHA256SUMS (a DEPENDS
# list that misses one keeps the old tarball): each file that the tarball
# carries is changed in turn, and the packages target run again, in a
# mount namespace whose sources and build are overlays on a tmpfs, so that
# the tree and the build stay as they are.
check_rebuild() {  # BUILD
    local build=$1 src tarball pair input member line out
    src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    tarball=$(ls "$build"/pairvex-*-linux-*.tar.gz)
    local ns=(unshare --mount --propagation private)
    [ "$(id -u)" = 0 ] || ns=(unshare --user --map-root-user --mount --propagation private)
    mkdir "$work/scratch"
    for pair in doc/install.sh:install.sh completion/pairvex.bash:pairvex.bash doc/copyright:LICENSE \
                doc/readme_linux.txt.in:README.txt doc/pairvex.1.in:pairvex.1; do
        input=${pair%%:*} member=${pair##*:}
        case $input in
            *.1.in) line=".\\\" changed for the rebuild of $member" ;;
            *) line="# changed for the rebuild of $member" ;;
        esac
        out=$("${ns[@]}" bash -c '
            src=$1 build=$2 scratch=$3 input=$4 line=$5 tarball=$6 member=$7
            overlay() {  # FOLDER NAME
                mkdir "$scratch/$2" "$scratch/$2.work" &&
                    mount -t overlay overlay -o "lowerdir=$1,upperdir=$scratch/$2,workdir=$scratch/$2.work" "$1"
            }
            mount -t tmpfs none "$scratch" && overlay "$src" source || exit 1
            case $build/ in "$src"/*) ;; *) overlay "$build" build || exit 1 ;; esac
            echo "$line" >>"$src/$input"
            cmake --build "$build" --target packages >"$scratch/log" 2>&1 || { tail -5 "$scratch/log"; exit 1; }
            tar -xzOf "$tarball" "$(basename "$tarball" .tar.gz)/$member" | grep -qxF -- "$line" ||
                { echo "the tarball holds the old $member"; exit 1; }
            cd "$build" && sha256sum --quiet -c SHA256SUMS
        ' - "$src" "$build" "$work/scratch" "$input" "$line" "$tarball" "$member" 2>&1) &&
            ok "a changed $input reaches the tarball and SHA256SUMS" ||
            fail "a changed $input reaches the tarball and SHA256SUMS" "$out"
    done
}

version="" table_done="" rebuild_done=""
for build in "$@"; do
    build=$(readlink -f "$build")
    cmake --build "$build" --target packages >"$work/packages.log" 2>&1 ||
        { fail "the packages of $build" "$(tail -5 "$work/packages.log")"; continue; }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    tarball=$(ls "$build"/pairvex-*-linux-*.tar.gz)
    case $tarball in
        # The runner copied where the user who installs can run it,
        # wherever the clone sits.
        *-arm64.tar.gz) arch=arm64 rpm_arch=aarch64 runner=$work/qemu_run.sh
                        cp "$here/qemu_run.sh" "$runner" ;;
        *) arch=amd64 rpm_arch=x86_64 runner="" ;;
    esac
    dynamic=$build/pairvex
    rpm=$build/pairvex-$version-1.$rpm_arch.rpm
    deb=$build/pairvex_${version}_$arch.deb
    (cd "$build" && sha256sum --quiet -c SHA256SUMS) && ok "$arch: SHA256SUMS checks" || fail "$arch: SHA256SUMS"
    [ "$(awk '{print $2}' "$build/SHA256SUMS" | sort | tr '\n' ' ')" = \
        "$(printf '%s\n' "${tarball##*/}" "${rpm##*/}" "${deb##*/}" | sort | tr '\n' ' ')" ] &&
        ok "$arch: SHA256SUMS lists the tarball, the RPM and the .deb" ||
        fail "$arch: SHA256SUMS lists" "$(cat "$build/SHA256SUMS")"
    check_tarball "$build" "$tarball"
    check_rpm "$rpm" "$arch" "$rpm_arch"
    if [ -z "$rebuild_done" ]; then
        check_rebuild "$build"
        rebuild_done=1
    fi
done
finish
