#!/usr/bin/env bash
# Builds the Debian package and the Windows zip and checks them: the
# package installs a working pairvex and man page and removes them again;
# the zip holds Pairvex.exe and a README with CRLF line ends.
#   tests/packages.sh BUILD-LINUX BUILD-WIN32
set -u
linux=$(readlink -f "$1") win32=$(readlink -f "$2")
work=$(mktemp -d /tmp/pairvex-pkg-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
ok() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failed=1; }

(cd "$linux" && cpack -G DEB >/dev/null) || fail "cpack DEB"
(cd "$win32" && cpack -G ZIP >/dev/null) || fail "cpack ZIP"
deb=$(ls "$linux"/pairvex_*.deb 2>/dev/null | head -1)
zip="$win32/Pairvex-1.00-win32.zip"
ls -l "$deb" "$zip" | awk '{print "     " $5 " bytes  " $9}'

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/pairvex ./usr/share/man/man1/pairvex.1.gz; do
    grep -q " $f\$" <<<"$contents" && ok "package holds $f" || fail "package lacks $f"
done

if [ "$(id -u)" = 0 ] && ! dpkg -s pairvex >/dev/null 2>&1; then
    dpkg -i "$deb" >/dev/null || fail "dpkg -i"
    printf 12 >"$work/a"
    printf 1 >"$work/b"
    out=$(cd / && pairvex "$work/a" "$work/b" /v)
    [ "$out" = "File $work/a (2) is larger than $work/b (1) (1)" ] && ok "installed pairvex runs" ||
        fail "installed pairvex: $out"
    man -w pairvex >/dev/null 2>&1 && ok "man pairvex finds the page" || fail "man -w pairvex"
    MANWIDTH=80 man -P cat pairvex 2>/dev/null | grep -q 'EXIT STATUS' && ok "man pairvex renders" ||
        fail "man pairvex"
    dpkg -r pairvex >/dev/null || fail "dpkg -r"
    [ ! -e /usr/bin/pairvex ] && [ ! -e /usr/share/man/man1/pairvex.1.gz ] && ok "dpkg -r removes both" ||
        fail "files left after dpkg -r"
else
    echo "skip installing the package (not root, or pairvex already installed)"
fi

mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
[ -f "$work/zip/Pairvex.exe" ] && ok "zip holds Pairvex.exe" || fail "zip lacks Pairvex.exe"
printf 1 >"$work/zip/a"
out=$(cd "$work/zip" && WINEDEBUG=-all wine Pairvex.exe a README.txt </dev/null 2>/dev/null)
[ "$out" = 2 ] && ok "zipped Pairvex.exe runs" || fail "zipped Pairvex.exe: '$out'"
if [ -f "$work/zip/README.txt" ]; then
    lines=$(grep -c '' "$work/zip/README.txt")
    crlf=$(grep -c $'\r$' "$work/zip/README.txt")
    [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] && ok "README.txt has CRLF line ends ($lines lines)" ||
        fail "README.txt: $crlf of $lines lines end in CRLF"
else
    fail "zip lacks README.txt"
fi
exit $failed
