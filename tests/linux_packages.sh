#!/usr/bin/env bash
# The Linux packages beside the .deb, as their users install them: each
# build's "packages" target is run, then
# - SHA256SUMS lists the .deb, the RPM and the tarball, and checks;
# - the static tarball holds its files, owned by root; its program has no
#   interpreter and no dynamic section, opens no file but the names it
#   compares and the zone (strace), and runs in a private user and
#   mount namespace chrooted into a folder that holds only it and the
#   fixtures (and, for arm64, the emulator): verdicts, the help to a file
#   and a missing name give the bytes and exit codes of the build's
#   dynamically linked program;
# - its install.sh, as a user who is not root, installs into a prefix of
#   its own exactly the files the tarball's README lists, where it lists
#   them (the program runs, the man page renders, the completion loads),
#   refuses a prefix it cannot write, and --uninstall removes exactly
#   those files, leaving the user's own in the same folders; as root, in
#   a namespace whose /usr/local is an empty tmpfs, it installs into
#   /usr/local by default;
# - the RPM: its architecture, files (rpm -qpl, and what rpm2cpio
#   unpacks), Requires (the libraries the program links against, the
#   newest C library version it takes) and Provides; the unpacked program
#   runs and its man page renders; installed and erased with rpm --root
#   into an empty root with its own database, which it leaves with no file
#   but the database; and rpmlint finds nothing but the warnings that the
#   README explains.
#   tests/linux_packages.sh README.md BUILD-DIR...   (build/linux, build/arm64)
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
. "$here/test_lib.sh"
readme=$(readlink -f "$1")
shift
work=$(mktemp -d /tmp/pairvex-linux-pkg-XXXXXX)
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
    local prog=$unpacked/pairvex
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
    # shared library.
    if [ -z "$runner" ]; then
        local opened
        opened=$(cd "$work" && for args in "a b /date /v" "a b /time" "/?" "a"; do
            env -i LANG=C.UTF-8 LC_ALL=C.UTF-8 strace -qq -e trace=%file -o "$work/trace" "$prog" $args \
                >/dev/null 2>&1
            grep -v '^execve(' "$work/trace"; done |
            sed -n 's/^[a-z0-9_]*([^"]*"\([^"]*\)".*/\1/p' | sort -u | grep -vxE 'a|b|/etc/localtime|/proc/self/exe')
        [ -z "$opened" ] && ok "$arch: the static program opens only the names it compares and the zone" ||
            fail "$arch: the static program also opens" "$(echo $opened)"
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
}

# The files that the tarball's README says install.sh copies, as paths
# under the prefix, one a line, sorted.
readme_paths() {  # UNPACKED
    sed -n 's|^    PREFIX/\([^ ]*\) .*|\1|p' "$1/README.txt" | sort
}

check_install() {  # UNPACKED
    local unpacked=$1 home=$work/$arch-home prefix listed installed out
    mkdir "$home"
    [ "$(id -u)" = 0 ] && chown nobody:nogroup "$home"
    prefix=$home/.local
    listed=$(readme_paths "$unpacked")
    [ "$(echo "$listed" | grep -c .)" = 3 ] && ok "$arch: the tarball's README lists three files" ||
        fail "$arch: the tarball's README lists" "$listed"
    out=$(as_user PREFIX="$prefix" "$unpacked/install.sh" 2>&1) &&
        ok "$arch: install.sh into a prefix of the user's own" || fail "$arch: install.sh" "$out"
    installed=$(cd "$prefix" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
    [ -n "$listed" ] && [ "$installed" = "$listed" ] &&
        ok "$arch: install.sh copied exactly the README's files" ||
        fail "$arch: install.sh copied" "$(echo $installed) (the README lists $(echo $listed))"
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
    out=$(as_user PREFIX="$prefix" "$unpacked/install.sh" 2>&1) && [ "$(cd "$prefix" && find . -type f | wc -l)" = 3 ] &&
        ok "$arch: install.sh again replaces the files" || fail "$arch: install.sh again" "$out"

    if [ "$(id -u)" = 0 ]; then
        # A prefix the user cannot write: refused, nothing written there.
        local locked=$work/$arch-locked
        mkdir -p "$locked/bin"
        out=$(as_user PREFIX="$locked" "$unpacked/install.sh" 2>&1)
        local rc=$?
        [ $rc = 1 ] && [ -z "$(find "$locked" -type f)" ] && echo "$out" | grep -q 'PREFIX=\$HOME/.local' &&
            ok "$arch: install.sh refuses a prefix the user cannot write, and says what to do" ||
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
    left=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
    [ "$left" = "bin/mine share/bash-completion/completions/mine share/man/man1/mine.1 " ] &&
        ok "$arch: --uninstall removed exactly the installed files, the user's own stay" ||
        fail "$arch: --uninstall left" "$left"
    [ "$(echo "$out" | grep -c '^removed ')" = 3 ] && ok "$arch: --uninstall names the three files it removed" ||
        fail "$arch: --uninstall said" "$out"
    as_user PREFIX="$prefix" "$unpacked/install.sh" --uninstall >/dev/null 2>&1 &&
        ok "$arch: --uninstall again is no error" || fail "$arch: --uninstall again"
}

# The explained rpmlint warnings: the tags named in the README's paragraph
# about them ("rpmlint warns"), as `tag` in backquotes.
explained_tags() {
    awk '/rpmlint warns/ { on = 1 } on && /^$/ { exit } on' "$readme" | grep -o '`[a-z][a-z0-9-]*`' | tr -d '`' | sort -u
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
    out=$(rpm "${db[@]}" -e --nodeps pairvex 2>&1) && ok "$arch: rpm --root -e" || fail "$arch: rpm --root -e" "$out"
    out=$(cd "$root" && find . ! -type d ! -path './var/lib/rpm/*' | sed 's|^\.||')
    [ -z "$out" ] && ok "$arch: the root holds no file but its database again" ||
        fail "$arch: rpm --root -e left" "$out"

    # rpmlint: nothing but what the README explains.
    local findings unexplained
    findings=$(rpmlint "$rpm" 2>&1 | grep -E '^[^ ]+: [EW]: ')
    unexplained=$(echo "$findings" | while read -r _ _ tag _; do
        [ -z "$tag" ] || explained_tags | grep -qx "$tag" || echo "$tag"; done)
    [ -z "$unexplained" ] &&
        ok "$arch: rpmlint finds only what the README explains:$(echo "$findings" | awk '{printf " %s", $3}')" ||
        fail "$arch: rpmlint, not explained in the README" "$(echo $unexplained)"
}

version=""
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
done
finish
