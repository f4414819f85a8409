#!/usr/bin/env bash
# Fetches qemu-user 8.1 or later (from Debian's bookworm-backports suite)
# and unpacks it into build/tools/qemu-user, for tests/emulate32.sh on a
# machine that cannot run 32-bit programs.  Nothing is installed: a private
# apt list, built from the host's own Debian sources entry, serves this one
# download, and the system's sources and packages stay as they are.
#   scripts/fetch_qemu_i386.sh
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$PWD/build/tools/qemu-user
tests/emulate32.sh --check >/dev/null 2>&1 && exit 0
[ -x "$dest/usr/bin/qemu-i386" ] && exit 0

# The host's Debian archive (not its security archive), from either form
# of the apt sources.
archive=$({ sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null
            sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\)[[:space:]].*/\2/p' \
                /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
          } | tr ' ' '\n' | grep -v -i security | grep -m1 . || true)
[ -n "$archive" ] || { echo "fetch_qemu_i386.sh: no Debian archive in the apt sources" >&2; exit 1; }

apt=$PWD/build/tools/apt
rm -rf "$apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm-backports main" \
    >"$apt/sources.list"
options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
         -o APT::Architectures::=amd64 -o APT::Sandbox::User=root -qq)
echo "== fetching qemu-user from bookworm-backports into $dest"
apt-get "${options[@]}" update
(cd "$apt" && apt-get "${options[@]}" download qemu-user/bookworm-backports)
rm -rf "$dest"
dpkg-deb -x "$apt"/qemu-user_*.deb "$dest"
rm -rf "$apt"
