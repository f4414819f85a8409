#!/usr/bin/env bash
# Builds the Debian packages (amd64 and arm64), with the RPMs and the static
# tarballs beside them (checked by tests/linux_packages.sh), and the two
# Windows zips, and checks them without installing anything: each package is unpacked into a
# temporary root, its program run (the arm64 one under qemu), its man page
# rendered and its bash completion driven from there, and lintian reads
# it; each zip holds Pairvex.exe and a README with CRLF line ends.  The
# Windows installer, made in the 32-bit build, is installed and uninstalled
# under Wine in prefixes of its own (tests/installer_wine.sh); so are the
# Windows Installer packages, made there too (tests/msi_wine.sh).
#   tests/packages.sh BUILD-LINUX BUILD-ARM64 BUILD-WIN32 BUILD-WIN64
# PAIRVEX_RUN_WIN32=0: the machine cannot run 32-bit programs, so the
# 32-bit zip's program is checked but not run (and says so).
# PAIRVEX_WIN32_RUNNER: the command that runs 32-bit programs here
# (tests/emulate32.sh), with its Wine prefix in PAIRVEX_WIN32_PREFIX.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_loader.sh"
. "$here/test_lib.sh"
linux=$(readlink -f "$1") arm64=$(readlink -f "$2") win32=$(readlink -f "$3") win64=$(readlink -f "$4")
work=$(mktemp -d /tmp/pairvex-pkg-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT

rm -f "$linux"/pairvex_*.deb "$arm64"/pairvex_*.deb "$win32"/Pairvex-*.zip "$win64"/Pairvex-*.zip \
    "$win32"/Pairvex-*-setup.exe "$win32"/Pairvex-*.msi "$win32"/SHA256SUMS
# The Linux builds' packages target makes the .debs, with the RPMs and the
# static tarballs, which tests/linux_packages.sh checks as it makes them.
bash "$here/linux_packages.sh" "$here/../README.md" "$linux" "$arm64" | sed 's/^/  linux packages: /'
[ "${PIPESTATUS[0]}" = 0 ] && ok "the RPMs and the static tarballs" || fail "the RPMs and the static tarballs"
(cd "$win32" && cpack -G ZIP >/dev/null) || fail "cpack ZIP (win32)"
(cd "$win64" && cpack -G ZIP >/dev/null) || fail "cpack ZIP (win64)"
cmake --build "$win32" --target installer >/dev/null || fail "the installer (win32 build)"
cmake --build "$win32" --target msi >/dev/null || fail "the MSIs (win32 build)"
ls -l "$linux"/pairvex_*.deb "$arm64"/pairvex_*.deb "$win32"/Pairvex-*.zip "$win64"/Pairvex-*.zip \
    "$win32"/Pairvex-*-setup.exe "$win32"/Pairvex-*.msi |
    awk '{print "     " $5 " bytes  " $9}'

# ---- the Debian packages ----------------------------------------------------
printf 12 >"$work/a"
printf 1 >"$work/b"
check_deb() {  # DEB ARCH [RUNNER]
    local deb=$1 arch=$2 runner=${3:-} root="$work/root-$2" out
    dpkg-deb -x "$deb" "$root" || fail "$arch: dpkg-deb -x"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] && ok "$arch: the package's architecture" ||
        fail "$arch: architecture $(dpkg-deb -f "$deb" Architecture)"
    for f in usr/bin/pairvex usr/share/man/man1/pairvex.1.gz usr/share/bash-completion/completions/pairvex \
             usr/share/doc/pairvex/copyright usr/share/doc/pairvex/changelog.gz; do
        [ -f "$root/$f" ] && ok "$arch: package holds /$f" || fail "$arch: package lacks /$f"
    done
    out=$(cd / && $runner "$root/usr/bin/pairvex" "$work/a" "$work/b" /v)
    [ "$out" = "File $work/a (2) is larger than $work/b (1) (1)" ] && ok "$arch: packaged pairvex runs" ||
        fail "$arch: packaged pairvex: $out"
    MANWIDTH=80 man -l "$root/usr/share/man/man1/pairvex.1.gz" 2>/dev/null | grep -q 'EXIT STATUS' &&
        ok "$arch: packaged man page renders" || fail "$arch: packaged man page"
    bash "$here/completion.sh" "$root" | sed "s/^/  $arch completion: /"
    [ "${PIPESTATUS[0]}" = 0 ] && ok "$arch: packaged bash completion" || fail "$arch: packaged bash completion"
    # Every tag lintian knows of, pedantic ones included; none may remain.
    local findings
    findings=$(lintian --no-cfg -EvIL +pedantic "$deb" 2>&1 | grep -E '^[EWIPX]: ')
    [ -z "$findings" ] && ok "$arch: lintian: no findings" || fail "$arch: lintian: $findings"
}
check_deb "$(ls "$linux"/pairvex_*_amd64.deb)" amd64
check_deb "$(ls "$arm64"/pairvex_*_arm64.deb)" arm64 "$here/qemu_run.sh"

# ---- the Windows zips -------------------------------------------------------
check_zip() {  # ZIP RUN(0/1) NAME [RUNNER [PREFIX]]
    local zip=$1 run=$2 name=$3 dir="$work/$3" runner=${4:-} prefix=${5:-${WINEPREFIX:-}}
    mkdir "$dir"
    (cd "$dir" && cmake -E tar xf "$zip")
    [ -f "$dir/Pairvex.exe" ] && ok "$name zip holds Pairvex.exe" || fail "$name zip lacks Pairvex.exe"
    if [ "$run" = 1 ]; then
        printf 1 >"$dir/a"
        local loader out
        loader=$(wine_loader "$dir/Pairvex.exe")
        out=$(cd "$dir" && WINEDEBUG=-all WINEPREFIX=$prefix $runner "$loader" Pairvex.exe a README.txt </dev/null 2>/dev/null)
        [ "$out" = 2 ] && ok "$name zipped Pairvex.exe runs" || fail "$name zipped Pairvex.exe: '$out'"
    else
        echo "not run: $name zipped Pairvex.exe (this machine cannot run 32-bit programs)"
    fi
    if [ -f "$dir/README.txt" ]; then
        local lines crlf
        lines=$(grep -c '' "$dir/README.txt")
        crlf=$(grep -c $'\r$' "$dir/README.txt")
        [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] && ok "$name README.txt has CRLF line ends ($lines lines)" ||
            fail "$name README.txt: $crlf of $lines lines end in CRLF"
    else
        fail "$name zip lacks README.txt"
    fi
}
check_zip "$(ls "$win32"/Pairvex-*-win32.zip)" "${PAIRVEX_RUN_WIN32:-1}" win32 \
    "${PAIRVEX_WIN32_RUNNER:-}" "${PAIRVEX_WIN32_PREFIX:-${WINEPREFIX:-}}"
check_zip "$(ls "$win64"/Pairvex-*-win64.zip)" 1 win64

# ---- the Windows installer --------------------------------------------------
# Its own summary, or "not run" where no 32-bit program can run (77).
bash "$here/installer_wine.sh" "$win32" | sed 's/^/  installer: /'
case ${PIPESTATUS[0]} in
    0) ok "the installer under Wine" ;;
    77) ;;
    *) fail "the installer under Wine" ;;
esac
(cd "$win32" && sha256sum -c --quiet SHA256SUMS) && ok "the Windows packages' SHA256SUMS" ||
    fail "the Windows packages' SHA256SUMS"
[ "$(wc -l <"$win32/SHA256SUMS")" = 3 ] && ok "SHA256SUMS lists the installer and both MSIs" ||
    fail "SHA256SUMS" "$(cat "$win32/SHA256SUMS")"

# ---- the Windows Installer packages -----------------------------------------
bash "$here/msi_wine.sh" "$win32" | sed 's/^/  msi: /'
[ "${PIPESTATUS[0]}" = 0 ] && ok "the MSIs under Wine" || fail "the MSIs under Wine"
finish
