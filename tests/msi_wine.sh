#!/usr/bin/env bash
# The Windows Installer packages under Wine's 64-bit msiexec, run as an
# administrator's deployment runs them (msiexec /i ... /qn, msiexec /x
# {ProductCode} /qn), in a prefix of its own, each exit code read whole
# through a batch file (start /wait, then %ERRORLEVEL%):
#  - the built tables (msiinfo): every action in its place and with its
#    condition, the custom actions' types (deferred, in the system's
#    context, one for rollback), the remembered folder written and read
#    back (Registry, AppSearch, RegLocator), the files, the upgrade rows,
#    no Environment table, and pathedit.exe in the Binary table;
#  - the x64 package: install, the files byte for byte, the installed
#    apps' values, the Path entry and its record; the uninstall by product
#    code with the .msi moved away, after which Path is byte for byte as
#    before (reg export) and nothing of the package is left; /x again: 1605;
#    a folder of the administrator's (INSTALLDIR=), remembered by a major
#    upgrade from an older version built here, with one product and one
#    Path entry after it; the older version refused over the newer;
#  - the machine's Path: none, short, 4,096 and 32,000 characters, REG_SZ and
#    REG_EXPAND_SZ, an entry naming the folder already (spelt otherwise, or
#    through a reference), which stays after the uninstall, and a Path too
#    long for the folder (refused, nothing changed);
#  - a failure after Path was changed (a folder where Pairvex.exe goes)
#    rolls the entry back;
#  - the setup program for all users and the MSI refuse each other;
#  - the x86 package, where 32-bit programs run (natively or under
#    tests/emulate32.sh), installed and uninstalled; where they cannot,
#    its tables only, and the output says so.
#   tests/msi_wine.sh BUILD-WIN32 [SECTION...]
# SECTION: tables, x64, upgrade, path, rollback, setup, x86; all by default.
# BUILD-WIN32 holds Pairvex-VERSION-x64.msi and -x86.msi, what they were
# made of (msi-stage/, see cmake/windows_msi.cmake), and the setup program.
# Its prefix is kept in the build tree (BUILD-WIN32/msi-prefix.new, made
# once by wineboot); each run works in a copy, removed at the end.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/test_lib.sh"
. "$here/wine_registry.sh"
build=$(cd "$1" && pwd)
shift
sections=" ${*:-tables x64 upgrade path rollback setup x86} "
section() { [[ $sections == *" $1 "* ]]; }
x64_msi=$(ls "$build"/Pairvex-*-x64.msi 2>/dev/null | head -1)
x86_msi=$(ls "$build"/Pairvex-*-x86.msi 2>/dev/null | head -1)
stage=$build/msi-stage
setup=$(ls "$build"/Pairvex-*-setup.exe 2>/dev/null | head -1)
if [ ! -f "$x64_msi" ] || [ ! -f "$x86_msi" ] || [ ! -d "$stage" ]; then
    echo "msi_wine.sh: no MSIs in $build: cmake --build $build --target msi" >&2
    exit 1
fi
short=${x64_msi##*/Pairvex-}
short=${short%-x64.msi}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine32=/usr/lib/wine/wine wine64=/usr/lib/wine/wine64
if [ "${PAIRVEX_WIN64_ONLY:-0}" = 1 ]; then
    run32=none why32="PAIRVEX_WIN64_ONLY=1 is set"
elif "$wine32" --version >/dev/null 2>&1; then
    run32=() why32=""
elif [ "${PAIRVEX_NO_EMULATION:-0}" = 1 ]; then
    run32=none why32="this machine runs no 32-bit program, and PAIRVEX_NO_EMULATION=1 is set"
elif why32=$(bash "$here/emulate32.sh" --check 2>&1); then
    run32=(bash "$here/emulate32.sh") why32=""
else
    run32=none why32="this machine runs no 32-bit program, natively or emulated: $why32"
fi
can32() { [ "${run32[*]}" != none ]; }

work=$(mktemp -d /tmp/pairvex-msi-XXXXXX)
export WINEPREFIX=$build/msi-prefix
cleanup() {
    wineserver -k 2>/dev/null
    rm -rf "$work" "$WINEPREFIX"
}
trap cleanup EXIT
cd "$work" || exit 1
winwork="Z:${work//\//\\}"

# ---- Wine -------------------------------------------------------------------
# Output to files: the wine server outlives the program.  Wine itself can
# fail to start a program on a busy machine; it says so in lines of its own,
# and the program never ran: such a run is tried again, twice.
wine_lines='^(wine: |wine client error|wineserver: )'
wine_try() {  # COMMAND...
    local attempt rc
    for attempt in 1 2 3; do
        timeout -k 5 600 "$@" </dev/null >w.out 2>w.err
        rc=$?
        [ $rc != 0 ] && [ ! -s w.out ] && grep -q -E "$wine_lines" w.err || return $rc
        echo "   Wine failed to run $(printf "%.100s" "$*") (attempt $attempt): $(grep -m1 -E "$wine_lines" w.err)"
        sleep 1
    done
    return $rc
}
wcon() { wine_try "$wine64" "$@"; }  # reg, cmd: the prefix's own 64-bit programs
unix_path() {  # C:\x\y -> the file in the prefix
    local p=${1//\\//}
    echo "$WINEPREFIX/drive_c/${p#[Cc]:/}"
}

# The prefix, made once with the 32-bit loader at hand where there is one
# (so that it gets its 32-bit half), then copied for this run.
new=$build/msi-prefix.new
if [ ! -f "$new/system.reg" ]; then
    echo "   making the prefix (once): $new"
    rm -rf "$new" "$new.tmp"
    if can32; then
        WINEPREFIX=$new.tmp WINEARCH=win64 timeout -k 5 900 "${run32[@]}" bash -c "
            $wine32 wineboot -i && $wine32 reg add 'HKCU\\Software\\Wine\\Drivers' /v Graphics /d null /f
            wineserver -k" </dev/null >prefix.log 2>&1
    else
        WINEPREFIX=$new.tmp WINEARCH=win64 timeout -k 5 900 bash -c "
            $wine64 wineboot -i && $wine64 reg add 'HKCU\\Software\\Wine\\Drivers' /v Graphics /d null /f
            wineserver -k" </dev/null >prefix.log 2>&1
    fi
    if grep -q '^"Graphics"="null"' "$new.tmp/user.reg" 2>/dev/null; then
        mv "$new.tmp" "$new"
    else
        fail "wineboot makes a prefix" "$(tail -3 prefix.log)"
        finish
    fi
fi
rm -rf "$WINEPREFIX"
# Linked, not copied (a prefix is over a gigabyte), but for the registry.
cp -al "$new" "$WINEPREFIX" && cp --remove-destination "$new"/*.reg "$WINEPREFIX"/ ||
    { fail "a copy of the prefix"; finish; }

# ---- msiexec ----------------------------------------------------------------
# msi ARGS...: msiexec with ARGS (Windows paths, no %) and /qn and a log
# (log.txt), through a batch file that writes its exit code, whole, to
# rc.txt: msiexec's exit code reaches Linux only modulo 256.  The code in
# mrc.  MSI_RUNNER: the 32-bit emulation, for the x86 package.
msi() {
    printf '@start "" /wait C:\\windows\\system32\\msiexec.exe %s /qn /l*v "%s\\log.txt"\r\n@echo %%ERRORLEVEL%%>"%s\\rc.txt"\r\n' \
        "$*" "$winwork" "$winwork" >msi.cmd
    rm -f rc.txt log.txt
    wine_try ${MSI_RUNNER:-} "$wine64" cmd /c "$winwork\\msi.cmd"
    mrc=$(tr -d '\r\n ' <rc.txt 2>/dev/null)
    mrc=${mrc:-none}
}
# The log as UTF-8 lines, whichever of ANSI and UTF-16 Wine wrote.
log_lines() {
    if head -c2 log.txt 2>/dev/null | grep -q $'\xff\xfe'; then iconv -f UTF-16 -t UTF-8 log.txt; else cat log.txt; fi |
        tr -d '\r'
}
product_code() {  # MSI: its ProductCode
    msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'
}

# ---- the registry -----------------------------------------------------------
env_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
wow_uninstall_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
record_key='HKLM\Software\Pairvex'
export_key() {  # KEY FILE: the key as reg export writes it, every byte of its values
    rm -f "$2"
    if ! wcon reg export "$1" "$winwork\\$2" /y || [ ! -f "$2" ]; then
        fail "reg export $1" "$(cat w.out w.err)"
        echo "(not exported)" >"$2"
    fi
}
path_in() { value_in "$1" Path; }  # FILE: "TYPE VALUE" of the Path value in an export, or "none"
set_path() {  # TYPE VALUE: the machine's Path value (of any length), or none
    wcon reg delete "$env_key" /v Path /f
    [ "$1" = none ] && return
    reg_file "$env_key" Path "$1" "$2" >import.reg
    wcon reg import "$winwork\\import.reg" || fail "reg import of Path (${#2} characters)" "$(cat w.out w.err)"
}
expect_value() {  # NAME KEY VALUE-NAME TYPE DATA: reg query shows the value
    wcon reg query "$2" /v "$3"
    local line want="    $3    $4    $5"
    line=$(tr -d '\r' <w.out | grep -i -m1 "^    $3    ")
    if [ "$line" = "$want" ]; then ok "$1"; else fail "$1" "'$line' (want '$want')"; fi
}
has_key() { wcon reg query "$1"; }
expect_no_key() {  # NAME KEY
    if has_key "$2"; then fail "$1" "$(tr -d '\r' <w.out | head -3)"; else ok "$1"; fi
}
expect_path() {  # NAME FILE WANT: the Path value in an export
    local got
    got=$(path_in "$2")
    if [ "$got" = "$3" ]; then ok "$1"; else fail "$1" "'$(printf %.300s "$got")'"; fi
}
expect_same() {  # NAME BEFORE AFTER: two exports, byte for byte
    if cmp -s "$2" "$3"; then ok "$1"; else fail "$1" "'$(path_in "$3" | head -c 300)'"; fi
}
expect_files() {  # NAME FOLDER ARCH [README]: Pairvex.exe and README.txt, byte for byte
    local d
    d=$(unix_path "$2")
    if cmp -s "$d/Pairvex.exe" "$stage/$3/Pairvex.exe" && cmp -s "$d/README.txt" "${4:-$stage/$3/README.txt}" &&
        [ "$(ls "$d" | wc -l)" = 2 ]; then
        ok "$1"
    else
        fail "$1" "$(ls -l "$d" 2>&1)"
    fi
}
expect_gone() {  # NAME FOLDER
    if [ ! -e "$(unix_path "$2")" ]; then ok "$1"; else fail "$1" "$(ls -la "$(unix_path "$2")" 2>&1)"; fi
}
# Nothing of the package: no files, no entry of the installed apps, no
# record or remembered folder.
expect_nothing() {  # NAME FOLDER PRODUCT-CODE
    expect_gone "$1: no folder" "$2"
    expect_no_key "$1: no entry of the installed apps" "$uninstall_key\\$3"
    expect_no_key "$1: no record and no remembered folder" "$record_key"
}

# ---- the built tables --------------------------------------------------------
# table MSI TABLE: its rows, without the three header lines.
table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
# seq_of MSI ACTION: the action's sequence number, or none.
seq_of() { table "$1" InstallExecuteSequence | awk -F'\t' -v a="$2" '$1 == a {print $3; f = 1} END {if (!f) print "none"}'; }
cond_of() { table "$1" InstallExecuteSequence | awk -F'\t' -v a="$2" '$1 == a {print $2}'; }
check_tables() {  # ARCH MSI
    local arch=$1 pkg=$2 name="$1 tables" a b c
    # Each pair: the first runs before the second.
    while read -r a b; do
        local sa sb
        sa=$(seq_of "$pkg" "$a") sb=$(seq_of "$pkg" "$b")
        if [ "$sa" != none ] && [ "$sb" != none ] && [ "$sa" -lt "$sb" ]; then ok "$name: $a ($sa) before $b ($sb)"
        else fail "$name: $a ($sa) before $b ($sb)"; fi
    done <<EOF
FindRelatedProducts LaunchConditions
AppSearch LaunchConditions
LaunchConditions CostInitialize
CostFinalize SetInstallLocation
SetInstallLocation RegisterProduct
InstallValidate RemoveExistingProducts
RemoveExistingProducts InstallInitialize
InstallInitialize UndoAddFolderToPath
UndoAddFolderToPath AddFolderToPath
AddFolderToPath ProcessComponents
AddFolderToPath InstallFiles
AddFolderToPath WriteRegistryValues
InstallFiles RemoveFolderFromPath
PublishProduct RemoveFolderFromPath
RemoveFolderFromPath InstallFinalize
EOF
    while IFS='|' read -r a c; do
        [ "$(cond_of "$pkg" "$a")" = "$c" ] && ok "$name: $a runs when $c" ||
            fail "$name: $a's condition" "'$(cond_of "$pkg" "$a")' (want '$c')"
    done <<'EOF'
UndoAddFolderToPath|NOT Installed
AddFolderToPath|NOT Installed
RemoveFolderFromPath|REMOVE="ALL"
EOF
    # Type: 2, a program of the Binary table; 1024 deferred; 2048 in the
    # system's context; 256 rollback only; never 64 (its exit code ignored).
    local e='"SYSTEM\CurrentControlSet\Control\Session Manager\Environment"'
    while IFS='|' read -r a c; do
        local row
        row=$(table "$pkg" CustomAction | awk -F'\t' -v a="$a" '$1 == a')
        [ "$row" = "$c" ] && ok "$name: custom action $a" || fail "$name: custom action $a" "'$row'"
    done <<EOF
AddFolderToPath|AddFolderToPath	3074	PathEdit	record-add HKLM $e "[INSTALLDIR]\\" "Software\\Pairvex"	
UndoAddFolderToPath|UndoAddFolderToPath	3330	PathEdit	record-remove HKLM $e "Software\\Pairvex"	
RemoveFolderFromPath|RemoveFolderFromPath	3074	PathEdit	record-remove HKLM $e "Software\\Pairvex"	
SetInstallLocation|SetInstallLocation	51	ARPINSTALLLOCATION	[INSTALLDIR]	
EOF
    # The remembered folder: written where the search reads it back, in the
    # package's own registry view (16: the 64-bit one).
    local view=2
    [ "$arch" = x64 ] && view=18
    [ "$(table "$pkg" Registry | cut -f2-5)" = $'2\tSoftware\\Pairvex\tInstallDir\t[INSTALLDIR]' ] &&
        ok "$name: the folder remembered (Registry)" || fail "$name: Registry" "$(table "$pkg" Registry)"
    [ "$(table "$pkg" AppSearch | sort | tr '\n' ' ')" = "INSTALLDIR	RememberedFolder SETUPFOLDER	SetupInstall " ] &&
        ok "$name: AppSearch reads the folder back, and the setup program's" || fail "$name: AppSearch" "$(table "$pkg" AppSearch)"
    [ "$(table "$pkg" RegLocator | sort | tr '\n' '|')" = "RememberedFolder	2	Software\\Pairvex	InstallDir	$view|SetupInstall	2	Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pairvex	InstallLocation	18|" ] &&
        ok "$name: RegLocator, in the views written" || fail "$name: RegLocator" "$(table "$pkg" RegLocator)"
    [ "$(table "$pkg" File | cut -f1,3 | sort | tr '\n' ' ')" = "PairvexExe	Pairvex.exe ReadmeTxt	README.txt " ] &&
        ok "$name: the files" || fail "$name: File" "$(table "$pkg" File)"
    local upgrade
    upgrade=$(table "$pkg" Upgrade | cut -f2,3,5,7 | sort | tr '\n' '|')
    [ "$upgrade" = "0.0.0	$version	256	OLDERFOUND|$version		258	NEWERFOUND|" ] &&
        ok "$name: an older version upgraded, this one or a newer refused" || fail "$name: Upgrade" "$upgrade"
    if msiinfo tables "$pkg" | grep -q -x Environment; then fail "$name: an Environment table"
    else ok "$name: no Environment table"; fi
    local template attrs
    template=$(msiinfo suminfo "$pkg" | sed -n 's/^Template: //p')
    attrs=$(table "$pkg" Component | cut -f4 | sort -u | tr '\n' ' ')
    if [ "$arch" = x64 ]; then
        [ "$template" = "x64;1033" ] && [ "$attrs" = "256 260 " ] && ok "$name: 64-bit (x64, components 64-bit)" ||
            fail "$name: 64-bit" "$template, $attrs"
        [ "$(table "$pkg" Directory | grep -c '^INSTALLDIR	ProgramFiles64Folder	Pairvex$')" = 1 ] &&
            ok "$name: in ProgramFiles64Folder" || fail "$name: Directory" "$(table "$pkg" Directory)"
    else
        [ "$template" = "Intel;1033" ] && [ "$attrs" = "0 4 " ] && ok "$name: 32-bit (Intel)" ||
            fail "$name: 32-bit" "$template, $attrs"
        [ "$(table "$pkg" Directory | grep -c '^INSTALLDIR	ProgramFilesFolder	Pairvex$')" = 1 ] &&
            ok "$name: in ProgramFilesFolder" || fail "$name: Directory" "$(table "$pkg" Directory)"
    fi
    rm -rf Binary.PathEdit
    (msiinfo extract "$pkg" Binary.PathEdit >"binary-$arch") 2>/dev/null
    cmp -s "binary-$arch" "$stage/$arch/pathedit.exe" && ok "$name: the Binary table's pathedit.exe is the $arch one" ||
        fail "$name: the Binary table's pathedit.exe"
}
version=$(msiinfo export "$x64_msi" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')
if section tables; then
    echo "== the tables of $(basename "$x64_msi") and $(basename "$x86_msi") (version $version)"
    check_tables x64 "$x64_msi"
    check_tables x86 "$x86_msi"
fi
[ "$(product_code "$x64_msi")" != "$(product_code "$x86_msi")" ] && ok "a ProductCode for each architecture" ||
    fail "one ProductCode for both"
upgrade_code=$(msiinfo export "$x64_msi" Property | tr -d '\r' | sed -n 's/^UpgradeCode\t{\(.*\)}$/\1/p')

wineserver -p 2>/dev/null
cp "$x64_msi" x64.msi
cp "$x86_msi" x86.msi
code64=$(product_code x64.msi)
code86=$(product_code x86.msi)
dir='C:\Program Files\Pairvex'
export_key "$env_key" env-before.reg
if section x64; then
echo "== the x64 package"
msi /i "$winwork\\x64.msi"
expect_exit "install" 0 "$mrc"
expect_files "the x86-64 program and README.txt in $dir" "$dir" x64
size=$(( ($(stat -c %s "$stage/x64/Pairvex.exe") + $(stat -c %s "$stage/x64/README.txt") + 1023) / 1024 ))
while IFS='|' read -r name type data; do
    expect_value "installed apps: $name" "$uninstall_key\\$code64" "$name" "$type" "$data"
done <<EOF
DisplayName|REG_SZ|Pairvex $short
DisplayVersion|REG_SZ|$version
Publisher|REG_SZ|Pairvex developers
InstallLocation|REG_SZ|$dir\\
Size|REG_SZ|$size
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
UninstallString|REG_EXPAND_SZ|MsiExec.exe /X$code64
EOF
export_key "$env_key" env.reg
expect_path "Path: the folder after the rest" env.reg "$(path_in env-before.reg);$dir"
expect_value "the folder remembered" "$record_key" InstallDir REG_SZ "$dir\\"
expect_value "the entry recorded" "$record_key" PathEntry REG_SZ "$dir"
mv x64.msi moved.msi
msi /x "$code64"
expect_exit "uninstall by product code, the .msi moved away" 0 "$mrc"
export_key "$env_key" env.reg
expect_same "uninstall: Path byte for byte as before" env-before.reg env.reg
expect_nothing "uninstall" "$dir" "$code64"
msi /x "$code64"
expect_exit "uninstall of a product not installed" 1605 "$mrc"
mv moved.msi x64.msi
fi

# ---- a folder of the administrator's, and a major upgrade --------------------
if section upgrade; then
echo "== a major upgrade from 0.9.0, in a folder of the administrator's"
printf 'the older README\r\n' >old-readme.txt
cmake -DARCH=x64 -DVERSION=0.9.0 -DSHORT_VERSION=0.90 "-DPUBLISHER=Pairvex developers" \
    -DUPGRADE_CODE="$upgrade_code" -DPROGRAM="$stage/x64/Pairvex.exe" -DREADME="$work/old-readme.txt" \
    -DPATHEDIT="$stage/x64/pathedit.exe" -DOUT="$work/old.msi" -P "$here/../msi/make_msi.cmake" >make.log 2>&1 ||
    fail "an older package" "$(cat make.log)"
code_old=$(product_code old.msi)
own='C:\Tools\Pairvex'
msi /i "$winwork\\old.msi" "INSTALLDIR=$own"
expect_exit "0.90 in $own" 0 "$mrc"
expect_files "0.90's files in $own" "$own" x64 old-readme.txt
msi /i "$winwork\\x64.msi"
expect_exit "upgrade to $short" 0 "$mrc"
expect_files "the upgrade's files in the remembered folder" "$own" x64
expect_gone "nothing in the default folder" "$dir"
expect_no_key "one product: 0.90 is gone" "$uninstall_key\\$code_old"
expect_value "one product: $short" "$uninstall_key\\$code64" InstallLocation REG_SZ "$own\\"
export_key "$env_key" env.reg
expect_path "one Path entry, the remembered folder" env.reg "$(path_in env-before.reg);$own"
export_key "$env_key" env-upgraded.reg
msi /i "$winwork\\old.msi"
expect_exit "0.90 over $short: refused" 1603 "$mrc"
log_lines | grep -q -x 'Property(S): NEWERFOUND = {.*}' && ok "the refusal's log names the newer product" ||
    fail "the refusal's log" "$(log_lines | grep -i -m3 'NEWERFOUND\|LaunchConditions')"
export_key "$env_key" env.reg
expect_same "refused: Path as it was" env-upgraded.reg env.reg
expect_files "refused: $short's files as they were" "$own" x64
msi /x "$code64"
expect_exit "uninstall" 0 "$mrc"
export_key "$env_key" env.reg
expect_same "uninstall: Path byte for byte as before 0.90" env-before.reg env.reg
expect_nothing "uninstall" "$own" "$code64"
fi

# ---- the machine's Path ------------------------------------------------------
if section path; then
echo "== the machine's Path"
# A Path that cannot take the folder fails the custom action that adds it,
# the first change of the install, and so the install: Windows ends it
# with 1603, Wine's msiexec with 1627 (ERROR_FUNCTION_FAILED).
refused_code=1627
echo "   (a refused Path: Wine's exit code 1627 stands for Windows' 1603)"
# Rows: name, type, value, the Path wanted after the install ("+" : the
# value, a separator, the folder), exit code.
room=$((32767 - 1 - ${#dir}))
while IFS='|' read -r name type value want code; do
    set_path "$type" "$value"
    export_key "$env_key" before.reg
    msi /i "$winwork\\x64.msi"
    expect_exit "$name: install" "$code" "$mrc"
    export_key "$env_key" env.reg
    case $want in
        +) want="$type $value;$dir" ;;
        =) want=$(path_in before.reg) ;;
    esac
    expect_path "$name: Path after the install" env.reg "$want"
    if [ "$code" = 0 ]; then
        msi /x "$code64"
        expect_exit "$name: uninstall" 0 "$mrc"
    else
        expect_nothing "$name: refused" "$dir" "$code64"
    fi
    export_key "$env_key" env.reg
    expect_same "$name: Path byte for byte as before" before.reg env.reg
done <<EOF
no Path value|none||REG_EXPAND_SZ $dir|0
short, REG_SZ|REG_SZ|C:\\Windows\\system32;C:\\Windows|+|0
4,096 characters, REG_EXPAND_SZ|REG_EXPAND_SZ|$(long_path_value 4096)|+|0
32,000 characters, REG_SZ|REG_SZ|$(long_path_value 32000)|+|0
the folder there already, as the package writes it|REG_SZ|C:\\A;$dir;C:\\B|=|0
the folder there already, spelt otherwise|REG_SZ|C:\\A;c:\\program files\\PAIRVEX\\;C:\\B|=|0
the folder there already, through a reference|REG_EXPAND_SZ|%ProgramFiles%\\Pairvex;C:\\B|=|0
the longest the folder fits after|REG_SZ|$(long_path_value "$room")|+|0
too long for the folder: refused|REG_SZ|$(long_path_value $((room + 1)))|=|$refused_code
EOF
set_path REG_EXPAND_SZ "$(path_in env-before.reg | sed 's/^REG_EXPAND_SZ //')"
fi

# ---- rollback -----------------------------------------------------------------
if section rollback; then
echo "== a failure after Path was changed"
roll='C:\Roll\Pairvex'
mkdir -p "$(unix_path "$roll")/Pairvex.exe"
export_key "$env_key" before.reg
msi /i "$winwork\\x64.msi" "INSTALLDIR=$roll"
expect_exit "a folder where Pairvex.exe goes: the install fails" 1603 "$mrc"
# Wine's log names a deferred action twice: when it is scheduled, and when
# it runs.
[ "$(log_lines | grep -c '^Action start .*: AddFolderToPath\.$')" = 2 ] && ok "AddFolderToPath ran before the failure" ||
    fail "the failure came before Path was changed" "$(log_lines | grep 'Action start')"
export_key "$env_key" env.reg
expect_same "rolled back: Path byte for byte as before" before.reg env.reg
expect_no_key "rolled back: no record" "$record_key"
expect_no_key "rolled back: no entry of the installed apps" "$uninstall_key\\$code64"
rm -rf "$(unix_path 'C:\Roll')"
fi

# ---- the setup program and the MSI refuse each other -------------------------
echo "== the setup program and the MSI"
if ! section setup; then
    :
elif ! can32; then
    echo "not run: the setup program beside the MSI ($why32)"
elif [ ! -f "$setup" ]; then
    echo "not run: the setup program beside the MSI (no setup program in $build)"
else
    export_key "$env_key" before.reg
    wine_try "${run32[@]}" "$wine32" "$setup" /S /ALLUSERS
    expect_exit "the setup program for all users" 0 $?
    msi /i "$winwork\\x64.msi"
    expect_exit "the MSI beside it: refused" 1603 "$mrc"
    log_lines | grep -q -x -F "Property(S): SETUPFOLDER = $dir" && ok "the refusal's log names the setup program's folder" ||
        fail "the refusal's log" "$(log_lines | grep -m3 'SETUPFOLDER\|LaunchConditions')"
    expect_no_key "refused: no entry of the installed apps" "$uninstall_key\\$code64"
    wine_try "${run32[@]}" "$wine32" "$(unix_path "$dir")/Uninstall.exe" /S "_?=$dir"
    expect_exit "the setup program's uninstall" 0 $?
    WAIT_SECONDS=60 wait_until test ! -e "$(unix_path "$dir")/Uninstall.exe"
    export_key "$env_key" env.reg
    expect_same "Path as before" before.reg env.reg

    msi /i "$winwork\\x64.msi"
    expect_exit "the MSI" 0 "$mrc"
    # In a folder of its own, where nothing else would refuse it.
    wcon cmd /c 'echo %TEMP%'
    setup_log=$(unix_path "$(tr -d '\r\n' <w.out)\\Pairvex-setup.log")
    wine_try "${run32[@]}" "$wine32" "$setup" /S /ALLUSERS '/D=C:\Other\Pairvex'
    expect_exit "the setup program for all users beside it: refused" 2 $?
    iconv -f UTF-16 -t UTF-8 "$setup_log" 2>/dev/null | tr -d '\r' |
        grep -q "^Pairvex is installed for all users by its Windows Installer package (product $code64)\. " &&
        ok "refused: the setup program's log names the MSI" ||
        fail "refused: the setup program's log" "$(iconv -f UTF-16 -t UTF-8 "$setup_log" 2>&1)"
    expect_no_key "refused: the setup program's entry is not there" "$uninstall_key\\Pairvex"
    expect_gone "refused: nothing in the setup program's folder" 'C:\Other\Pairvex'
    expect_files "refused: the MSI's files as they were" "$dir" x64
    msi /x "$code64"
    expect_exit "the MSI's uninstall" 0 "$mrc"
    export_key "$env_key" env.reg
    expect_same "Path as before" before.reg env.reg
fi

# ---- the x86 package ------------------------------------------------------------
echo "== the x86 package"
if ! section x86; then
    :
elif ! can32; then
    echo "not run: the x86 package's install ($why32); its tables are checked above"
else
    [ ${#run32[@]} -gt 0 ] && echo "   its custom actions' pathedit.exe runs under emulation"
    # The server of this prefix starts again where 32-bit programs run.
    wineserver -k 2>/dev/null
    x86dir='C:\Program Files (x86)\Pairvex'
    while IFS='|' read -r name type value want; do
        set_path "$type" "$value"
        export_key "$env_key" before.reg
        MSI_RUNNER="${run32[*]}" msi /i "$winwork\\x86.msi"
        expect_exit "x86, $name: install" 0 "$mrc"
        [ "$want" = + ] && want="$type $value;$x86dir"
        [ "$want" = = ] && want=$(path_in before.reg)
        export_key "$env_key" env.reg
        expect_path "x86, $name: the machine's Path (64-bit view)" env.reg "$want"
        expect_files "x86, $name: the 32-bit program in $x86dir" "$x86dir" x86
        expect_value "x86, $name: installed apps (32-bit view)" "$wow_uninstall_key\\$code86" InstallLocation REG_SZ "$x86dir\\"
        msi /i "$winwork\\x64.msi"
        expect_exit "x86, $name: the x64 package of the same version beside it: refused" 1603 "$mrc"
        MSI_RUNNER="${run32[*]}" msi /x "$code86"
        expect_exit "x86, $name: uninstall" 0 "$mrc"
        export_key "$env_key" env.reg
        expect_same "x86, $name: Path byte for byte as before" before.reg env.reg
        expect_gone "x86, $name: no folder" "$x86dir"
        expect_no_key "x86, $name: no record" "$record_key"
        expect_no_key "x86, $name: no remembered folder" 'HKLM\Software\Wow6432Node\Pairvex'
    done <<EOF
short, REG_SZ|REG_SZ|C:\\Windows\\system32;C:\\Windows|+
the folder there already|REG_EXPAND_SZ|%ProgramFiles(x86)%\\Pairvex;C:\\B|=
EOF
    wineserver -k 2>/dev/null
fi
finish msi_wine
