#!/usr/bin/env bash
# The resources of the Windows program, read back from the built file with
# windres: the version resource with the one version of CMakeLists.txt,
# and the application manifest.
#   tests/version_resource.sh WINDRES Pairvex.exe VERSION SHORT-VERSION
#   (VERSION as 1.0.0, SHORT-VERSION as the program names itself, 1.00)
set -u
windres=$1 prog=$2 version=$3 short=$4
. "$(dirname "$0")/test_lib.sh"
rc=$("$windres" -i "$prog" -O rc 2>&1) || { echo "$rc"; fail "windres reads the program's resources"; exit 1; }
has() {  # NAME FIXED-TEXT: a line of the resources is exactly the text
    if printf '%s\n' "$rc" | grep -q -x -F -- "$2"; then ok "$1"; else fail "$1"; fi
}
IFS=. read -r major minor patch <<<"$version"
numbers="$major, $minor, $patch, 0"

has "one version resource" "1 VERSIONINFO"
has "file version $numbers" " FILEVERSION $numbers"
has "product version $numbers" " PRODUCTVERSION $numbers"
has "an application" " FILETYPE 0x1"
has "U.S. English, Unicode" '    BLOCK "040904B0"'
has "product name" '      VALUE "ProductName", "Pairvex"'
has "file description" '      VALUE "FileDescription", "Pairvex - compares two files by date, time or size"'
has "file version text" "      VALUE \"FileVersion\", \"$version\""
has "product version text" "      VALUE \"ProductVersion\", \"$short\""
has "original file name" '      VALUE "OriginalFilename", "Pairvex.exe"'
has "translation" '    VALUE "Translation", 0x409, 1200'

# The manifest: resource 1 of type 24, with its text as windres quotes it.
has "the process's manifest" "1 24 /* RT_MANIFEST */"
manifest=$(printf '%s\n' "$rc" | sed -n '/^1 24 /,/^END/p')
for os in "35138b9a-5d96-4fbd-8e2d-a2440225f93a Windows 7" \
          "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 Windows 8" \
          "1f676c76-80e1-4239-95bb-83d0f6d0da78 Windows 8.1" \
          "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a Windows 10 and 11"; do
    if printf '%s' "$manifest" | grep -q -F "<supportedOS Id=\"\"{${os%% *}}\"\"/>"; then
        ok "supported: ${os#* }"
    else
        fail "supported: ${os#* }"
    fi
done
if printf '%s' "$manifest" | grep -q -F '<longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true</longPathAware>'; then
    ok "long paths"
else
    fail "long paths"
fi
# Windows starts no program whose manifest is not well-formed XML.
if command -v xmllint >/dev/null; then
    xml=$(printf '%s\n' "$manifest" | sed -n 's/^  "\(.*\)\\n"$/\1/p' | sed 's/""/"/g')
    if printf '%s\n' "$xml" | xmllint --noout - 2>/dev/null; then ok "well-formed manifest"; else fail "well-formed manifest"; fi
else
    echo "not checked: well-formed manifest (no xmllint)"
fi
[ $failed = 0 ] || printf '%s\n' "$rc"
finish
