#!/usr/bin/env bash
# The Windows installer under Wine, run silently as a deployment would, in
# a prefix of its own that nothing else has run in:
#  - for the current user: the files, the entry of the installed programs
#    (reg query) with the Path entry it records, the folder on the user's
#    Path, the news of it sent to every window (WM_SETTINGCHANGE), and a
#    new console's `cmd /c "Pairvex a b /v"` that finds the program through
#    Path and gives its verdict; a second install over the first, and one in
#    a folder of the user's choosing, upgraded in place with one Path entry;
#    the uninstall command of that entry, which returns when it is done, with
#    its exit code, after which the files, the folder, the folders the
#    installer made, the entry and the Path entry are gone;
#  - what is the user's is never the installer's: a file of the user's in
#    the install folder stays, with the folder; a folder of the user's that
#    is on Path already stays on it; a file of the user's named as one of
#    ours is never overwritten (the install is refused);
#  - refusals, which change nothing and end with 2: a folder with ; or %, a
#    second folder for the same scope, the other scope's folder;
#  - a table of the user's own Path values, each kept byte for byte but for
#    the one entry (REG_SZ or REG_EXPAND_SZ, %SystemRoot% references, empty
#    entries, an empty value, entries added before and after the install,
#    an entry that names the folder already, quoted or not, values of
#    1,024 to 32,000 characters), and values that cannot take the folder
#    (too long, a NUL inside, not a string), which are left alone with a
#    message, exit code 3 and a log;
#  - for all users (/ALLUSERS): Program Files, the machine's entry and Path,
#    of 2,047 and 32,000 characters too;
#  - on 32-bit Windows (a 32-bit prefix): the 32-bit program.
#   tests/installer_wine.sh BUILD-WIN32
# BUILD-WIN32 holds Pairvex-VERSION-setup.exe, the programs it was made
# of (installer-stage/, see cmake/packaging.cmake) and
# tests/setting_change.exe.  The installer and its uninstaller are 32-bit
# programs: they run with Wine's 32-bit loader where this machine runs
# 32-bit code, else in tests/emulate32.sh; where neither can, or where
# PAIRVEX_WIN64_ONLY=1 or PAIRVEX_NO_EMULATION=1 forbids it (as for
# scripts/test.sh), the script says so and ends with 77.  Its prefixes are
# kept in the build tree: BUILD-WIN32/installer-prefix-{win64,win32}.new as
# wineboot made them (once), and a copy of one for each run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/test_lib.sh"
. "$here/wine_registry.sh"
build=$(cd "$1" && pwd)
setup=$(ls "$build"/Pairvex-*-setup.exe 2>/dev/null | head -1)
stage=$build/installer-stage
if [ ! -f "$setup" ] || [ ! -d "$stage" ]; then
    echo "installer_wine.sh: no installer in $build: cmake --build $build --target installer" >&2
    exit 1
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine32=/usr/lib/wine/wine wine64=/usr/lib/wine/wine64
if [ "${PAIRVEX_WIN64_ONLY:-0}" = 1 ]; then
    echo "not run: the installer tests: PAIRVEX_WIN64_ONLY=1 is set, and the installer is a 32-bit program"
    exit 77
elif "$wine32" --version >/dev/null 2>&1; then
    run32=()
    how="natively"
elif [ "${PAIRVEX_NO_EMULATION:-0}" = 1 ]; then
    echo "not run: the installer tests: this machine runs no 32-bit program, and PAIRVEX_NO_EMULATION=1 is set"
    exit 77
elif why=$(bash "$here/emulate32.sh" --check 2>&1); then
    run32=(bash "$here/emulate32.sh")
    how="under emulation"
else
    echo "not run: the installer tests: this machine runs no 32-bit program, natively or emulated: $why"
    exit 77
fi
# The longest Path value Windows holds.
max=32767
echo "the installer $(basename "$setup") ($(stat -c %s "$setup") bytes), run $how"

work=$(mktemp -d /tmp/pairvex-setup-XXXXXX) || exit 1
prefixes=()
cleanup() {
    local p
    for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
printf 12 >a
printf 1 >b

# ---- Wine -------------------------------------------------------------------
# Every program's output goes to files, w.out and w.err: the wine server
# outlives it.  Wine itself can fail to start a program on a busy machine;
# it then says so in lines of its own, and the program never ran: such a
# run is tried again, twice.
wine_lines='^(wine: |wine client error|wineserver: )'
wine_try() {  # COMMAND...
    local attempt rc
    for attempt in 1 2 3; do
        timeout -k 5 300 "$@" </dev/null >w.out 2>w.err
        rc=$?
        [ $rc != 0 ] && [ ! -s w.out ] && grep -q -E "$wine_lines" w.err || return $rc
        echo "   Wine failed to run $(printf "%.100s" "$*") (attempt $attempt): $(grep -m1 -E "$wine_lines" w.err)"
        sleep 1
    done
    return $rc
}
wcon() { wine_try "${console[@]}" "$@"; }       # a console program of the prefix's own (reg, cmd)
w32() { wine_try "${run32[@]}" "$wine32" "$@"; }  # a 32-bit one (the installer)
unix_path() {  # C:\x\y -> the file in the prefix
    local p=${1//\\//}
    echo "$WINEPREFIX/drive_c/${p#[Cc]:/}"
}

# use_prefix ARCH: a copy of the prefix wineboot made for ARCH (win64 or
# win32), made first when there is none, with the 32-bit loader at hand so
# that a 64-bit prefix gets its 32-bit half.  Its consoles (console) are
# of its own architecture; local_app and local_temp are its user's folders.
use_prefix() {
    local arch=$1 new=$build/installer-prefix-$1.new
    export WINEPREFIX=$build/installer-prefix-$1
    prefixes+=("$WINEPREFIX")
    wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
    if [ ! -f "$new/system.reg" ]; then
        echo "   making the $arch prefix (once): $new"
        rm -rf "$new" "$new.tmp"
        # The consoles' windows on Wine's display driver that needs no display.
        WINEPREFIX=$new.tmp WINEARCH=$arch timeout -k 5 900 "${run32[@]}" bash -c "
            $wine32 wineboot -i && $wine32 reg add 'HKCU\\Software\\Wine\\Drivers' /v Graphics /d null /f
            wineserver -k" </dev/null >prefix.log 2>&1
        if grep -q '^"Graphics"="null"' "$new.tmp/user.reg" 2>/dev/null; then
            mv "$new.tmp" "$new"
        else
            fail "wineboot makes a $arch prefix" "$(tail -3 prefix.log)"
            finish
        fi
    fi
    # Linked, not copied (a prefix is over a gigabyte): a run writes new
    # files there, and the registry anew, but into none of the prefix's own
    # files besides the registry's, which are copied.
    cp -al "$new" "$WINEPREFIX" && cp --remove-destination "$new"/*.reg "$WINEPREFIX"/ ||
        { fail "a copy of the $arch prefix"; finish; }
    if [ "$arch" = win64 ]; then console=("$wine64"); else console=("${run32[@]}" "$wine32"); fi
    timeout -k 5 300 "${console[@]}" cmd /c 'echo %LOCALAPPDATA%^|%TEMP%' </dev/null >w.out 2>w.err
    IFS='|' read -r local_app local_temp < <(tr -d '\r' <w.out)
    if [ -z "$local_app" ] || [ -z "$local_temp" ]; then
        fail "the $arch prefix's folders" "$(cat w.out w.err)"
        finish
    fi
}

# ---- the registry -----------------------------------------------------------
user_env='HKCU\Environment'
machine_env='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
user_entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pairvex'
machine_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pairvex'

export_key() {  # KEY FILE: the key as reg export writes it, every byte of its values
    local f=$work/$2
    rm -f "$f"
    if ! wcon reg export "$1" "Z:${f//\//\\}" /y || [ ! -f "$f" ]; then
        fail "reg export $1" "$(cat w.out w.err)"
        echo "(not exported)" >"$f"
    fi
}
path_in() { value_in "$1" Path; }  # FILE: "TYPE VALUE" of the Path value in an export, or "none"
# set_path KEY TYPE VALUE: the Path value (of any length, "\0" a NUL
# inside), or none.
set_path() {
    wcon reg delete "$1" /v Path /f
    [ "$2" = none ] && return
    reg_file "$1" Path "$2" "$3" >import.reg
    wcon reg import "Z:${work//\//\\}\\import.reg" || fail "reg import of Path (${#3} characters)" "$(cat w.out w.err)"
}
# expect_value NAME KEY VALUE-NAME TYPE DATA: reg query shows the value.
expect_value() {
    wcon reg query "$2" /v "$3"
    local line want="    $3    $4    $5"
    line=$(tr -d '\r' <w.out | grep -i -m1 "^    $3    ")
    if [ "$line" = "$want" ]; then ok "$1"; else fail "$1" "'$line' (want '$want')"; fi
}
expect_no_key() {  # NAME KEY
    if wcon reg query "$2"; then fail "$1" "$(tr -d '\r' <w.out | head -3)"; else ok "$1"; fi
}

# ---- the installer, its uninstaller, and their logs ----------------------
log_of() {  # NAME: the silent run's log, as UTF-8 lines
    iconv -f UTF-16 -t UTF-8 "$(unix_path "$local_temp\\$1")" 2>/dev/null | tr -d '\r'
}
install() {  # ARGS...: a silent install; its exit code in rc
    w32 "$setup" /S "$@"
    rc=$?
}
# uninstall ENTRY-KEY [quiet]: the entry's QuietUninstallString, as a
# deployment runs it; its exit code in urc.  It returns when the uninstall
# is done: the log's last line is there at once (unless quiet: a refused
# uninstall writes no such line).
uninstall() {
    wcon reg query "$1" /v QuietUninstallString
    local cmd prog args
    cmd=$(tr -d '\r' <w.out | sed -n 's/^    QuietUninstallString    REG_SZ    //p')
    prog=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$cmd")
    args=${cmd:$((${#prog} + 2))}
    urc=none
    if [ -z "$prog" ]; then
        fail "the entry's QuietUninstallString" "'$cmd'"
        return
    fi
    rm -f "$(unix_path "$local_temp\\Pairvex-uninstall.log")"
    # The switches are words, as the command line gives them to the
    # uninstaller (_?= takes the rest of it, spaces and all).
    set -f
    # shellcheck disable=SC2086
    w32 "$prog" $args
    urc=$?
    set +f
    [ "${2:-}" = quiet ] || log_of Pairvex-uninstall.log | grep -q "^Pairvex is uninstalled from " ||
        fail "the uninstall command returns when the uninstaller is done" "$(log_of Pairvex-uninstall.log)"
}
expect_log() {  # NAME LOG TEXT: a line of the log is TEXT
    if log_of "$2" | grep -q -x -F -- "$3"; then ok "$1"; else fail "$1" "$(log_of "$2")"; fi
}

# In a new console, cmd finds Pairvex through Path, or does not.
verdict() { timeout -k 5 300 "${console[@]}" cmd /c "Pairvex a b /v" </dev/null 2>w.err; }
expect_found() {
    CRLF=1 expect_output "$1" 1 'File a (2) is larger than b (1) (1)\n' verdict
}
# console_reaches DIR: a new console's Path names DIR before any empty entry.
# Wine's cmd ends its search at an empty entry, where Windows skips it, and
# Wine's environment holds about a thousand characters of the user's Path.
console_reaches() {
    wcon cmd /c 'echo %PATH%'
    tr -d '\r\n' <w.out | tr ';' '\n' | DIR=$1 awk '
        { sub(/\\$/, "") } $0 == "" { exit } tolower($0) == tolower(ENVIRON["DIR"]) { f = 1; exit } END { exit !f }'
}
# expect_not_found NAME: cmd answers that it knows no such command (Wine's
# cmd: exit 9009, which reaches Linux as 49, and its line), not that it
# failed otherwise.
expect_not_found() {
    verdict >w.out
    local rc=$?
    if [ "$rc" = 49 ] && cat w.out w.err | grep -q "^Can't recognize 'Pairvex a b /v' as an internal or external command"; then
        ok "$1"
    else
        fail "$1" "exit $rc: $(cat w.out w.err)"
    fi
}
expect_files() {  # NAME DIR PROGRAM-FROM: Pairvex.exe, README.txt, Uninstall.exe
    local d
    d=$(unix_path "$2")
    if cmp -s "$d/Pairvex.exe" "$stage/$3/Pairvex.exe" && cmp -s "$d/README.txt" "$stage/x86/README.txt" &&
        [ -f "$d/Uninstall.exe" ]; then
        ok "$1"
    else
        fail "$1" "$(ls -l "$d" 2>&1)"
    fi
}
# expect_gone NAME DIR: the folder is gone.  The uninstaller's own file,
# and so the folder, goes once the uninstaller has ended: this waits for it.
expect_gone() {
    local d
    d=$(unix_path "$2")
    if WAIT_SECONDS=60 wait_until test ! -e "$d"; then ok "$1"; else fail "$1" "$(ls -la "$d" 2>&1)"; fi
}
# uninstaller_gone DIR: waits for the uninstaller's own file to go.
uninstaller_gone() { WAIT_SECONDS=60 wait_until test ! -e "$(unix_path "$1")/Uninstall.exe"; }

# ---- for the current user -----------------------------------------------
echo "== for the current user, in a new 64-bit prefix"
use_prefix win64
dir=$local_app\\Programs\\Pairvex
export_key "$user_env" env-before.reg
expect_not_found "before the install, cmd does not find Pairvex"
programs_before=no
[ -d "$(unix_path "$local_app\\Programs")" ] && programs_before=yes

# A window waits for the news of the new Path, as Explorer does.
timeout -k 5 300 "${run32[@]}" "$wine32" "$build/tests/setting_change.exe" Environment 120 \
    </dev/null >listen.out 2>listen.err &
listener=$!
WAIT_SECONDS=120 wait_until grep -q '^ready' listen.out ||
    fail "a window that waits for WM_SETTINGCHANGE" "$(cat listen.out listen.err)"
install
expect_exit "silent install" 0 "$rc"
wait $listener
expect_exit "the install tells every window of the new environment (WM_SETTINGCHANGE)" 0 $?
expect_files "the x86-64 program, README.txt and the uninstaller in $dir" "$dir" x64
expect_log "the log says where" Pairvex-setup.log "Pairvex 1.00 is installed in $dir."
expect_log "the log says Path" Pairvex-setup.log "$dir was added to Path."
# The entry of the installed programs, value by value.
while IFS='|' read -r name type data; do
    expect_value "entry: $name" "$user_entry" "$name" "$type" "$data"
done <<EOF
DisplayName|REG_SZ|Pairvex 1.00
DisplayVersion|REG_SZ|1.00
Publisher|REG_SZ|Pairvex developers
InstallLocation|REG_SZ|$dir
UninstallString|REG_SZ|"$dir\\Uninstall.exe" _?=$dir
QuietUninstallString|REG_SZ|"$dir\\Uninstall.exe" /S _?=$dir
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
PathEntry|REG_SZ|$dir
PathScope|REG_SZ|HKCU
PathValueCreated|REG_DWORD|0x1
EOF
# EstimatedSize: the folder's size in KiB.
kib=$(($(cat "$(unix_path "$dir")"/* | wc -c) / 1024))
expect_value "entry: EstimatedSize, $kib KiB" "$user_entry" EstimatedSize REG_DWORD "$(printf 0x%x "$kib")"
expect_no_key "no entry for all users" "$machine_entry"
export_key "$user_env" env.reg
[ "$(path_in env.reg)" = "REG_EXPAND_SZ $dir" ] && ok "the user's Path: the folder, REG_EXPAND_SZ" ||
    fail "the user's Path" "$(path_in env.reg)"
expect_found "a new console finds Pairvex through Path"

install
expect_exit "second install" 0 "$rc"
export_key "$user_env" env.reg
[ "$(path_in env.reg)" = "REG_EXPAND_SZ $dir" ] && ok "second install: one Path entry" ||
    fail "second install: Path" "$(path_in env.reg)"
expect_log "second install: the log says Path" Pairvex-setup.log "Path holds $dir already."
expect_files "second install: the files in place" "$dir" x64
expect_value "second install: one entry, in the same folder" "$user_entry" InstallLocation REG_SZ "$dir"
expect_value "second install: the Path entry of the first still recorded" "$user_entry" PathEntry REG_SZ "$dir"

uninstall "$user_entry"
expect_exit "uninstall" 0 "$urc"
expect_gone "uninstall: the folder and its files are gone" "$dir"
if [ $programs_before = no ]; then
    expect_gone "uninstall: the folder the installer made above it is gone" "$local_app\\Programs"
fi
expect_no_key "uninstall: the entry is gone" "$user_entry"
export_key "$user_env" env.reg
cmp -s env.reg env-before.reg && ok "uninstall: the user's environment as before, no Path" ||
    fail "uninstall: the user's environment" "$(path_in env.reg)"
expect_log "uninstall: the log says Path" Pairvex-uninstall.log "$dir was taken off Path."
expect_not_found "after the uninstall, cmd does not find Pairvex"

# A folder of the user's choosing; the next install without /D goes there.
own='C:\Tools\Pairvex'
install "/D=$own"
expect_exit "install with /D" 0 "$rc"
install
expect_exit "install again without /D" 0 "$rc"
expect_files "the files in the chosen folder" "$own" x64
expect_gone "nothing in the default folder" "$dir"
export_key "$user_env" env.reg
[ "$(path_in env.reg)" = "REG_EXPAND_SZ $own" ] && ok "the chosen folder on Path, once" ||
    fail "the chosen folder on Path" "$(path_in env.reg)"
expect_found "a new console finds Pairvex in the chosen folder"
# Another folder for the same scope is refused: the first stays whole.
install '/D=C:\Other\Pairvex'
expect_exit "another folder for the same scope: refused" 2 "$rc"
expect_log "another folder: the log says why" Pairvex-setup.log \
    "Nothing was installed: Pairvex is installed in $own already. Uninstall it first (Installed apps, or \"$own\\Uninstall.exe\"), or install it there again."
expect_gone "another folder: nothing made there" 'C:\Other'
expect_value "another folder: the entry still names the first" "$user_entry" InstallLocation REG_SZ "$own"
expect_files "another folder: the first install's files in place" "$own" x64
uninstall "$user_entry"
expect_exit "uninstall from the chosen folder" 0 "$urc"
expect_gone "uninstall: the chosen folder is gone" "$own"
expect_gone "uninstall: its parent, which the installer made, is gone" 'C:\Tools'
export_key "$user_env" env.reg
cmp -s env.reg env-before.reg && ok "uninstall: the user's environment as before" ||
    fail "uninstall: the user's environment" "$(path_in env.reg)"

# ---- what is the user's -----------------------------------------------------
echo "== what is the user's"
# A file the user put in the install folder stays, and the folder with it.
install
expect_exit "install" 0 "$rc"
d=$(unix_path "$dir")
printf 'mine\r\n' >"$d/notes.txt"
uninstall "$user_entry"
expect_exit "a file of the user's in the folder: uninstall" 0 "$urc"
uninstaller_gone "$dir"
if [ "$(ls -A "$d" 2>&1)" = notes.txt ] && [ "$(cat "$d/notes.txt")" = $'mine\r' ]; then
    ok "a file of the user's in the folder: it stays, and the folder with it; ours are gone"
else
    fail "a file of the user's in the folder" "$(ls -la "$d" 2>&1)"
fi
expect_log "a file of the user's: the log says the folder stays" Pairvex-uninstall.log \
    "Pairvex is uninstalled from $dir; the folder stays, with the files that are not Pairvex's."
rm -rf "$d"
# A folder of the user's, on Path already, with a file named as one of
# ours: refused, the file untouched.  Without that file, installed there;
# the uninstall leaves the user's entry on Path and the user's file.
tools='C:\Tools'
t=$(unix_path "$tools")
mkdir -p "$t"
printf 'my readme\r\n' >"$t/README.txt"
printf '@echo mine\r\n' >"$t/mytool.bat"
set_path "$user_env" REG_EXPAND_SZ 'C:\Tools;%USERPROFILE%\bin'
export_key "$user_env" env-before.reg
install "/D=$tools"
expect_exit "a folder with a README.txt of the user's: refused" 2 "$rc"
expect_log "the user's README.txt: the log says why" Pairvex-setup.log \
    "Nothing was installed: $tools holds a file README.txt already, which this installer would overwrite. Choose another folder."
[ "$(cat "$t/README.txt")" = $'my readme\r' ] && ok "the user's README.txt untouched" ||
    fail "the user's README.txt" "$(head -c 100 "$t/README.txt")"
expect_no_key "refused: no entry" "$user_entry"
rm "$t/README.txt"
install "/D=$tools"
expect_exit "a folder of the user's on Path already: install" 0 "$rc"
expect_log "the log says Path holds it" Pairvex-setup.log "Path holds $tools already."
uninstall "$user_entry"
expect_exit "a folder of the user's: uninstall" 0 "$urc"
expect_log "the uninstall log says Path is left" Pairvex-uninstall.log \
    "Path was left as it was: this installer added no entry to it."
export_key "$user_env" env.reg
cmp -s env.reg env-before.reg && ok "a folder of the user's: Path as before, its entry there" ||
    fail "a folder of the user's: Path" "$(path_in env.reg)"
uninstaller_gone "$tools"
[ "$(ls -A "$t")" = mytool.bat ] && ok "a folder of the user's: the user's file stays, ours are gone" ||
    fail "a folder of the user's" "$(ls -la "$t")"
rm -rf "$t"
set_path "$user_env" none

# Folders that cannot be one entry of Path: refused, nothing made.
for bad in 'C:\A;B\Pairvex' 'C:\%TEMP%\Pairvex'; do
    install "/D=$bad"
    expect_exit "/D=$bad: refused" 2 "$rc"
    expect_log "/D=$bad: the log says why" Pairvex-setup.log \
        "Nothing was installed: $bad cannot be one entry of Path: a folder whose name holds ; or % is not installed in. Choose another folder."
    expect_no_key "/D=$bad: no entry" "$user_entry"
done
expect_gone "no folder made for them" 'C:\A;B'

# ---- refused, or not changed, and nothing left behind -----------------------
echo "== what the installer refuses, a running Pairvex, and nothing left behind"
# /D= values that cannot take the install: exit 2, nothing made, nothing
# recorded, the default folder untouched.  A file where the folder, or a
# folder above it, would be; a relative folder; a drive's root; a name with
# a character no name holds (which NSIS would drop, installing elsewhere);
# a folder whose uninstaller would reach 260 characters (246 characters:
# 245 is the longest).
mkdir -p "$(unix_path 'C:\Taken')"
printf 'x' >"$(unix_path 'C:\Taken')/file"
long='C:\'
while [ ${#long} -lt 246 ]; do long+='abcdefghijklmnopqrstuvwxy\'; done
long=${long:0:245}x
while IFS='|' read -r bad reason; do
    install "/D=$bad"
    expect_exit "/D=$(printf %.40s "$bad"): refused" 2 "$rc"
    expect_log "/D=$(printf %.40s "$bad"): the log says why" Pairvex-setup.log "Nothing was installed: $bad $reason"
    expect_no_key "/D=$(printf %.40s "$bad"): no entry" "$user_entry"
done <<EOF
C:\\|is the root of a drive or a share: Pairvex is installed in a folder of its own below it. Choose another folder.
C:\\Taken\\file|cannot be made: a file stands at it or at a folder above it. Choose another folder.
C:\\Taken\\file\\Pairvex|cannot be made: a file stands at it or at a folder above it. Choose another folder.
relative\\Pairvex|is not a full path: write the drive and every folder (C:\\Tools\\Pairvex), or \\\\server\\share\\... Choose another folder.
C:\\A*B\\Pairvex|is not a folder name Windows keeps as written: it holds a character such as < > : " / | ? *, an empty name, or a name that ends in a dot or a space. Choose another folder.
$long|is too long: the uninstaller's path in it would reach 260 characters, which Windows cannot start. Choose a folder of 245 characters at most.
EOF
expect_gone "refused folders: nothing in the default folder" "$dir"
expect_gone "refused folders: nothing made for the long one" "${long:0:28}"
expect_gone "refused folders: nothing made for the one NSIS would clean" 'C:\AB'
[ "$(ls -A "$(unix_path 'C:\Taken')")" = file ] && ok "refused folders: the file in the way untouched" ||
    fail "refused folders: C:\\Taken" "$(ls -A "$(unix_path 'C:\Taken')")"
rm -rf "$(unix_path 'C:\Taken')"

# temp_files: what the user's temporary folder holds, but the logs.
temp_files() { ls -A "$(unix_path "$local_temp")" | grep -v -x -e Pairvex-setup.log -e Pairvex-uninstall.log; }
temp_before=$(temp_files)
# A running Pairvex.exe: its paged help in a console of its own, which
# waits for a key; it ends when the test ends it (taskkill).
start_running() {  # DIR: Pairvex.exe of DIR runs, paging its help
    rm -f running.txt
    WINE=$wine32 timeout -k 5 600 "${run32[@]}" bash "$here/wine_console/run.sh" -d "$build/wine_console" \
        -s 80x25 -o "$work/running.txt" -w 600000 "$(unix_path "$1")/Pairvex.exe" /? -- waitfor:More dump \
        </dev/null >running.out 2>&1 &
    running=$!
    WAIT_SECONDS=120 wait_until grep -q -s -e '-- More' running.txt ||
        fail "a running Pairvex.exe, paging its help" "$(cat running.txt running.out 2>&1 | tail -5)"
}
stop_running() {
    wcon taskkill /f /im Pairvex.exe
    wait $running
}
install
expect_exit "install" 0 "$rc"
d=$(unix_path "$dir")
# The installed program, marked: an upgrade must replace it, or leave it.
printf 'mark' >>"$d/Pairvex.exe"
cp "$d/Pairvex.exe" marked.exe
start_running "$dir"
install
expect_exit "upgrade while Pairvex.exe runs: nothing changed" 4 "$rc"
expect_log "upgrade while Pairvex.exe runs: the log names the file" Pairvex-setup.log \
    "Nothing was changed: $dir\\Pairvex.exe is in use: Pairvex may be running there (close it), or another program holds the file open. Run the installer again once it is closed."
cmp -s marked.exe "$d/Pairvex.exe" && ok "upgrade while Pairvex.exe runs: the program as it was" ||
    fail "upgrade while Pairvex.exe runs: the program changed"
uninstall "$user_entry" quiet
expect_exit "uninstall while Pairvex.exe runs: nothing uninstalled" 4 "$urc"
expect_log "uninstall while Pairvex.exe runs: the log names the file" Pairvex-uninstall.log \
    "Nothing was uninstalled: $dir\\Pairvex.exe is in use: Pairvex may be running there (close it), or another program holds the file open. Run the uninstaller again once it is closed."
expect_value "uninstall while Pairvex.exe runs: the entry stays" "$user_entry" PathEntry REG_SZ "$dir"
export_key "$user_env" env.reg
[ "$(path_in env.reg)" = "REG_EXPAND_SZ $dir" ] && ok "uninstall while Pairvex.exe runs: the Path entry stays" ||
    fail "uninstall while Pairvex.exe runs: Path" "$(path_in env.reg)"
[ -f "$d/Uninstall.exe" ] && [ -f "$d/README.txt" ] && cmp -s marked.exe "$d/Pairvex.exe" &&
    ok "uninstall while Pairvex.exe runs: the files stay" || fail "uninstall while Pairvex.exe runs: files" "$(ls -la "$d")"
stop_running
# Closed: the uninstall finishes the job.
uninstall "$user_entry"
expect_exit "uninstall once Pairvex.exe has ended" 0 "$urc"
expect_gone "uninstall once Pairvex.exe has ended: the folder is gone" "$dir"
expect_no_key "uninstall once Pairvex.exe has ended: the entry is gone" "$user_entry"
# Nothing left in the temporary folder once the cleanup has ended.
if WAIT_SECONDS=60 wait_until test "$(temp_files)" = "$temp_before"; then
    ok "uninstall: nothing left in the temporary folder"
else
    fail "uninstall: the temporary folder" "$(diff <(echo "$temp_before") <(temp_files))"
fi

# The uninstaller run by hand (no _?=, as a double-click does): it hands
# over to a copy of itself and returns at once; the folders the installer
# made go all the same.
install '/D=C:\P1\P2\Pairvex'
expect_exit "install in C:\\P1\\P2\\Pairvex" 0 "$rc"
w32 "$(unix_path 'C:\P1\P2\Pairvex')/Uninstall.exe" /S
expect_exit "the uninstaller run by hand" 0 $?
expect_gone "the uninstaller run by hand: C:\\P1, which the installer made, is gone" 'C:\P1'
expect_no_key "the uninstaller run by hand: the entry is gone" "$user_entry"

# The user edited the Path entry: it stays, and the log says so.
install
expect_exit "install" 0 "$rc"
upper=$(tr '[:lower:]' '[:upper:]' <<<"$dir")
set_path "$user_env" REG_EXPAND_SZ "C:\\Mine;$upper\\"
uninstall "$user_entry"
expect_exit "an edited Path entry: uninstall" 0 "$urc"
expect_log "an edited Path entry: the log says it was left" Pairvex-uninstall.log \
    "Path holds an entry that names $dir, edited since the install: it was left on Path."
export_key "$user_env" env.reg
[ "$(path_in env.reg)" = "REG_EXPAND_SZ C:\\Mine;$upper\\" ] && ok "an edited Path entry: left as the user wrote it" ||
    fail "an edited Path entry" "$(path_in env.reg)"
set_path "$user_env" none

# Two installs at once: while one waits on its first page (a window, no
# /S), a silent one is refused before it changes anything.  The first
# holds the lock once its plugins' folder holds the System plugin, which
# takes it.
plugins_before=$(ls -d "$(unix_path "$local_temp")"/ns*.tmp 2>/dev/null)
first_running() {
    local f
    for f in "$(unix_path "$local_temp")"/ns*.tmp/System.dll; do
        [ -f "$f" ] && ! grep -q -x -F "${f%/System.dll}" <<<"$plugins_before" && return 0
    done
    return 1
}
timeout -k 5 600 "${run32[@]}" "$wine32" "$setup" </dev/null >first.out 2>&1 &
first=$!
WAIT_SECONDS=120 wait_until first_running || fail "an install waiting on its first page" "$(cat first.out)"
install
expect_exit "a second install at once: refused" 2 "$rc"
expect_log "a second install at once: the log says why" Pairvex-setup.log \
    "Nothing was installed: another install or uninstall of Pairvex is running. Run this again once it has ended."
expect_gone "a second install at once: nothing installed" "$dir"
wcon taskkill /f /im "$(basename "$setup")"
wait $first

# ---- the user's Path --------------------------------------------------------
# path_row SCOPE NAME TYPE BEFORE CODE AFTER LATER FINAL: a row of a table
# of Path values, for the user (SCOPE user) or all users (machine): the
# value before, the install's exit code, the value after it, an entry the
# user adds after it, and the value after the uninstall.  $V is the value
# before, $D the folder, $DU the folder in capitals, "same" the value
# before, with every other value of the key, byte for byte.
path_row() {
    local scope=$1 name=$2 type=$3 before=$4 code=$5 after=$6 later=$7 final=$8
    local env_key=$user_env entry=$user_entry d=$dir switch=()
    if [ "$scope" = machine ]; then
        env_key=$machine_env entry=$machine_entry d=$all_dir switch=(/ALLUSERS)
        name="all users: $name"
    fi
    local upper
    upper=$(tr '[:lower:]' '[:upper:]' <<<"$d")
    before=${before//\$DU/$upper}
    before=${before//\$D/$d}
    set_path "$env_key" "$type" "$before"
    export_key "$env_key" env-before.reg
    local old
    old=$(path_in env-before.reg)
    [ "${old%% *}" = "${type%+NUL}" ] || fail "$name: the Path set" "$(head -c 200 <<<"$old")"
    old=${old#* }
    sub() {  # the row's $V, $D and "same" filled in
        local v=$1
        [ "$v" = same ] && v=$old
        v=${v//\$V/$old}
        printf '%s' "${v//\$D/$d}"
    }
    install "${switch[@]}"
    expect_exit "$name: install" "$code" "$rc"
    export_key "$env_key" env.reg
    if [ "$after" = same ]; then
        cmp -s env.reg env-before.reg && ok "$name: Path left byte for byte" ||
            fail "$name: Path changed" "$(path_in env.reg | head -c 200)"
        if [ "$type" = REG_MULTI_SZ ] || [ "$type" = REG_SZ+NUL ]; then
            expect_log "$name: the log says why" Pairvex-setup.log "Path was left as it was: its value is not one plain string, which this installer could change safely. Add $d to Path yourself to run Pairvex from any folder."
        elif [ "$code" = 3 ]; then
            expect_log "$name: the log says why" Pairvex-setup.log "Path was left as it was: with the folder it would be over $max characters long, the most Windows holds. Add $d to Path yourself to run Pairvex from any folder."
        else
            expect_log "$name: the log says Path holds it" Pairvex-setup.log "Path holds $d already."
        fi
        expect_files "$name: the rest installed" "$d" x64
    else
        local want
        want="$type $(sub "$after")"
        [ "$(path_in env.reg)" = "$want" ] && ok "$name: Path after the install" ||
            fail "$name: Path after the install" "'$(path_in env.reg | head -c 200)' (want '$(head -c 200 <<<"$want")')"
        if console_reaches "$d"; then
            expect_found "$name: a new console finds Pairvex"
        else
            echo "not asked: $name: a new console (Wine's cmd stops at an empty entry; Wine cuts a long Path)"
        fi
    fi
    if [ -n "$later" ]; then
        local now
        now=$(path_in env.reg)
        set_path "$env_key" "$type" "${now#* };$later"
    fi
    uninstall "$entry"
    expect_exit "$name: uninstall" 0 "$urc"
    expect_gone "$name: uninstall: the folder is gone" "$d"
    export_key "$env_key" env.reg
    if [ "$after" = same ]; then
        expect_log "$name: uninstall: the log says Path is left" Pairvex-uninstall.log \
            "Path was left as it was: this installer added no entry to it."
    else
        expect_log "$name: uninstall: the log says Path" Pairvex-uninstall.log "$d was taken off Path."
    fi
    if [ "$final" = same ]; then
        cmp -s env.reg env-before.reg && ok "$name: uninstall: Path as before, byte for byte" ||
            fail "$name: uninstall: Path" "'$(path_in env.reg | head -c 200)' (want '$(path_in env-before.reg | head -c 200)')"
    else
        local want
        want="$type $(sub "$final")"
        [ "$(path_in env.reg)" = "$want" ] && ok "$name: uninstall: Path" ||
            fail "$name: uninstall: Path" "'$(path_in env.reg)' (want '$want')"
    fi
}

# Rows: type | value before | install's exit code | after | later | final.
# Values of every length: the folder after them, taken off again; a value
# that holds the folder, whatever its length, is "present"; the longest the
# folder fits after, and one more.  Each length and type is in
# tests/pathedit_wine.sh for both scopes; here, under emulation, a few.
long_rows() {  # FOLDER LENGTH:TYPE...
    local d=$1 n t room=$((max - 1 - ${#1}))
    shift
    for row in "$@"; do
        n=${row%%:*} t=${row#*:}
        echo "$n characters, $t|$t|$(long_path_value "$n")|0|\$V;\$D||same"
    done
    echo "1024 characters, the folder first|REG_EXPAND_SZ|\$D;$(long_path_value $((1023 - ${#d})))|0|same||same"
    echo "the longest that the folder fits after ($room)|REG_SZ|$(long_path_value $room)|0|\$V;\$D||same"
    echo "one character more ($((room + 1)))|REG_EXPAND_SZ|$(long_path_value $((room + 1)))|3|same||same"
}
echo "== the user's Path"
while IFS='|' read -r name type before code after later final; do
    path_row user "$name" "$type" "$before" "$code" "$after" "$later" "$final"
done < <(cat <<'EOF'
references, entries added before and after|REG_EXPAND_SZ|C:\Before;%SystemRoot%\system32;%USERPROFILE%\bin|0|$V;$D|C:\After;%SystemRoot%\After|C:\Before;%SystemRoot%\system32;%USERPROFILE%\bin;C:\After;%SystemRoot%\After
plain REG_SZ, empty entries, a separator at the end|REG_SZ|;;C:\Tools;;|0|$V$D;||same
an empty value|REG_SZ||0|$D||same
the folder first and last already|REG_SZ|$D;C:\Tools;$D|0|same||same
the folder in another case, with a backslash, and as a reference|REG_EXPAND_SZ|C:\Tools;$DU\;C:\More;%LOCALAPPDATA%\Programs\Pairvex|0|same||same
the folder in quotes|REG_SZ|"$D";C:\Tools|0|same||same
not one string (REG_MULTI_SZ)|REG_MULTI_SZ|C:\Tools\0C:\More|3|same||same
a NUL inside a REG_SZ|REG_SZ+NUL|C:\Tools\0C:\More|3|same||same
EOF
long_rows "$dir" 1024:REG_SZ 2047:REG_EXPAND_SZ 4096:REG_SZ 32000:REG_EXPAND_SZ)
set_path "$user_env" none

# ---- for all users ------------------------------------------------------------
echo "== for all users"
program_files=$(wcon cmd /c "echo %ProgramW6432%" && tr -d '\r\n' <w.out)
all_dir=$program_files\\Pairvex
export_key "$machine_env" machine-before.reg
export_key "$user_env" env-before.reg
install /ALLUSERS
expect_exit "silent install for all users" 0 "$rc"
expect_files "the x86-64 program in $all_dir" "$all_dir" x64
expect_value "the machine's entry: InstallLocation" "$machine_entry" InstallLocation REG_SZ "$all_dir"
expect_value "the machine's entry: QuietUninstallString" "$machine_entry" QuietUninstallString REG_SZ \
    "\"$all_dir\\Uninstall.exe\" /S _?=$all_dir"
expect_value "the machine's entry: PathEntry" "$machine_entry" PathEntry REG_SZ "$all_dir"
expect_value "the machine's entry: PathScope" "$machine_entry" PathScope REG_SZ HKLM
expect_no_key "no entry for the user" "$user_entry"
export_key "$machine_env" machine.reg
old=$(path_in machine-before.reg)
[ "$(path_in machine.reg)" = "$old;$all_dir" ] && ok "the machine's Path: the folder after the rest, same type" ||
    fail "the machine's Path" "'$(path_in machine.reg)' (want '$old;$all_dir')"
export_key "$user_env" env.reg
cmp -s env.reg env-before.reg && ok "the user's Path untouched" || fail "the user's Path" "$(path_in env.reg)"
expect_found "a new console finds Pairvex through the machine's Path"
# The same folder for the current user is refused: it is the other scope's.
# /D= takes the rest of the command line, spaces and all, unquoted.
read -r -a words <<<"/D=$all_dir"
install "${words[@]}"
expect_exit "the all-users folder for the current user: refused" 2 "$rc"
expect_log "the all-users folder: the log says why" Pairvex-setup.log \
    "Nothing was installed: Pairvex is installed in $all_dir for all users already. Choose another folder, or uninstall that one first."
expect_no_key "the all-users folder: no entry for the user" "$user_entry"
uninstall "$machine_entry"
expect_exit "uninstall for all users" 0 "$urc"
expect_gone "uninstall for all users: the folder is gone" "$all_dir"
expect_no_key "uninstall for all users: the machine's entry is gone" "$machine_entry"
export_key "$machine_env" machine.reg
cmp -s machine.reg machine-before.reg && ok "uninstall for all users: the machine's Path as before" ||
    fail "uninstall for all users: the machine's Path" "$(path_in machine.reg)"
expect_not_found "after the uninstall for all users, cmd does not find Pairvex"
# And the other way round: the user's folder for all users is refused.
install
expect_exit "install for the current user" 0 "$rc"
install /ALLUSERS "/D=$dir"
expect_exit "the user's folder for all users: refused" 2 "$rc"
expect_no_key "the user's folder: no entry for all users" "$machine_entry"
uninstall "$user_entry"
expect_exit "uninstall for the current user" 0 "$urc"

echo "== the machine's Path"
while IFS='|' read -r name type before code after later final; do
    path_row machine "$name" "$type" "$before" "$code" "$after" "$later" "$final"
done < <(long_rows "$all_dir" 1024:REG_EXPAND_SZ 2047:REG_SZ 4096:REG_EXPAND_SZ 32000:REG_SZ)
wcon reg import "Z:${work//\//\\}\\machine-before.reg"
export_key "$machine_env" machine.reg
[ "$(path_in machine.reg)" = "$(path_in machine-before.reg)" ] ||
    fail "the machine's Path given back" "$(path_in machine.reg)"

# ---- on 32-bit Windows ------------------------------------------------------
echo "== on 32-bit Windows, in a new 32-bit prefix"
use_prefix win32
dir=$local_app\\Programs\\Pairvex
export_key "$user_env" env-before.reg
install
expect_exit "32-bit Windows: silent install" 0 "$rc"
expect_files "32-bit Windows: the 32-bit program in $dir" "$dir" x86
expect_value "32-bit Windows: the entry" "$user_entry" InstallLocation REG_SZ "$dir"
export_key "$user_env" env.reg
[ "$(path_in env.reg)" = "REG_EXPAND_SZ $dir" ] && ok "32-bit Windows: the user's Path" ||
    fail "32-bit Windows: the user's Path" "$(path_in env.reg)"
expect_found "32-bit Windows: a new console finds Pairvex through Path"
uninstall "$user_entry"
expect_gone "32-bit Windows: uninstall: the folder is gone" "$dir"
expect_no_key "32-bit Windows: uninstall: the entry is gone" "$user_entry"
export_key "$user_env" env.reg
cmp -s env.reg env-before.reg && ok "32-bit Windows: uninstall: the user's environment as before" ||
    fail "32-bit Windows: uninstall: the user's environment" "$(path_in env.reg)"

finish installer_wine
