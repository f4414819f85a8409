#!/usr/bin/env bash
# pathedit.exe, the installer's edit of Path, on the registry under Wine:
# values of 1,024, 2,047, 4,096 and 32,000 characters, REG_SZ and
# REG_EXPAND_SZ, in a user's key and in a machine's, each given back byte
# for byte (as reg export writes it) once the folder is added and removed;
# a value that names the folder already, whatever its length, left alone;
# one too long for the folder, or not one plain string, left alone with
# its exit code; no value (made, then deleted), an empty one (kept empty);
# and only the entry exactly as written taken away; record-add and
# record-remove, which record the entry added and take off only that.  The keys are test
# keys of their own (HKCU\Software\Pairvex tests, HKLM\SYSTEM\Pairvex
# tests), deleted at the end.
#   tests/pathedit_wine.sh pathedit.exe
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_loader.sh"
. "$here/test_lib.sh"
. "$here/wine_registry.sh"
prog=$1
export WINEDEBUG=${WINEDEBUG:--all}
loader=$(wine_loader "$prog") || { echo "$prog: not a Windows program" >&2; exit 1; }
work=$(mktemp -d /tmp/pairvex-pathedit-XXXXXX) || exit 1
user_key='Software\Pairvex tests\Environment'
machine_key='SYSTEM\Pairvex tests\Environment'
cleanup() {
    timeout -k 5 60 "$loader" reg delete 'HKCU\Software\Pairvex tests' /f </dev/null >/dev/null 2>&1
    timeout -k 5 60 "$loader" reg delete 'HKLM\SYSTEM\Pairvex tests' /f </dev/null >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
dir='C:\Users\me\AppData\Local\Programs\Pairvex'

# Output to files: the wine server outlives the program.
run() { timeout -k 5 120 "$loader" "$@" </dev/null >w.out 2>w.err; }
pathedit() { run "$prog" "$@"; }
# set_value ROOT KEY TYPE VALUE: the Path value, or none.
set_value() {
    run reg delete "$1\\$2" /v Path /f
    [ "$3" = none ] && return
    reg_file "$1\\$2" Path "$3" "$4" >import.reg
    run reg import 'Z:'"${work//\//\\}"'\import.reg' || fail "reg import $3 (${#4} characters)" "$(cat w.out w.err)"
}
# export ROOT KEY FILE: the key as reg export writes it.
export_key() {
    rm -f "$3"
    run reg export "$1\\$2" 'Z:'"${work//\//\\}\\$3" /y || echo "(not exported)" >"$3"
}
# round_trip NAME ROOT KEY TYPE VALUE: added after the rest, then removed,
# and the key byte for byte as before.
round_trip() {
    local name=$1 root=$2 key=$3 type=$4 value=$5
    set_value "$root" "$key" "$type" "$value"
    export_key "$root" "$key" before.reg
    pathedit add "$root" "$key" "$dir"
    expect_exit "$name: add" 0 $?
    export_key "$root" "$key" added.reg
    local want="$type $value;$dir"
    [ -z "$value" ] && want="$type $dir"
    [ "${value: -1}" = ";" ] && want="$type $value$dir;"
    [ "$(value_in added.reg Path)" = "$want" ] && ok "$name: the folder after the rest" ||
        fail "$name: after add" "$(value_in added.reg Path | head -c 200)"
    pathedit add "$root" "$key" "$dir"
    expect_exit "$name: add again: present" 1 $?
    pathedit remove "$root" "$key" "$dir"
    expect_exit "$name: remove" 0 $?
    export_key "$root" "$key" after.reg
    cmp -s before.reg after.reg && ok "$name: as before, byte for byte" ||
        fail "$name: after remove" "$(value_in after.reg Path | head -c 200)"
}

for scope in "HKCU|$user_key" "HKLM|$machine_key"; do
    root=${scope%%|*} key=${scope#*|}
    for type in REG_SZ REG_EXPAND_SZ; do
        for n in 1024 2047 4096 32000; do
            round_trip "$root $type $n" "$root" "$key" "$type" "$(long_path_value $n)"
        done
    done
done

root=HKCU key=$user_key
round_trip "an empty value" "$root" "$key" REG_SZ ""
export_key "$root" "$key" after.reg
[ "$(value_in after.reg Path)" = "REG_SZ " ] && ok "an empty value stays, empty" ||
    fail "an empty value" "$(value_in after.reg Path)"
round_trip "a lone separator" "$root" "$key" REG_EXPAND_SZ ";"

# No value: made by add (exit 2), deleted by remove /DELETE-EMPTY; without
# it, kept empty.
set_value "$root" "$key" none
pathedit add "$root" "$key" "$dir"
expect_exit "no value: add makes one" 2 $?
export_key "$root" "$key" added.reg
[ "$(value_in added.reg Path)" = "REG_EXPAND_SZ $dir" ] && ok "no value: the folder, REG_EXPAND_SZ" ||
    fail "no value: after add" "$(value_in added.reg Path)"
pathedit remove "$root" "$key" "$dir" /DELETE-EMPTY
expect_exit "no value: remove /DELETE-EMPTY" 0 $?
export_key "$root" "$key" after.reg
[ "$(value_in after.reg Path)" = none ] && ok "no value: deleted again" || fail "no value" "$(value_in after.reg Path)"
set_value "$root" "$key" REG_EXPAND_SZ "$dir"
pathedit remove "$root" "$key" "$dir"
export_key "$root" "$key" after.reg
[ "$(value_in after.reg Path)" = "REG_EXPAND_SZ " ] && ok "without /DELETE-EMPTY, an emptied value stays" ||
    fail "an emptied value" "$(value_in after.reg Path)"
pathedit remove "$root" "Software\\Pairvex tests\\Nowhere" "$dir"
expect_exit "remove from a key that is not there: nothing to remove" 1 $?

# Left alone, byte for byte: rows of type, value, folder to add or entry to
# remove, and exit code.
room=$((32767 - 1 - ${#dir}))
while IFS='|' read -r name type value verb entry code; do
    set_value "$root" "$key" "$type" "$value"
    export_key "$root" "$key" before.reg
    pathedit "$verb" "$root" "$key" "$entry"
    expect_exit "$name" "$code" $?
    export_key "$root" "$key" after.reg
    cmp -s before.reg after.reg && ok "$name: byte for byte" || fail "$name: changed" "$(value_in after.reg Path | head -c 200)"
done <<EOF
32000 characters, the folder first: present|REG_EXPAND_SZ|$dir;$(long_path_value 31900)|add|$dir|1
32000 characters, the folder last in quotes: present|REG_SZ|$(long_path_value 31900);"$dir"|add|$dir|1
the folder as a reference: present|REG_EXPAND_SZ|C:\\A;%SystemRoot%\\Pairvex|add|C:\\windows\\PAIRVEX\\|1
the longest the folder fits after, less one: too long|REG_EXPAND_SZ|$(long_path_value $((room + 1)))|add|$dir|3
not one string (REG_MULTI_SZ)|REG_MULTI_SZ|C:\\A\\0C:\\B|add|$dir|4
a NUL inside a REG_SZ|REG_SZ+NUL|C:\\A\\0C:\\B|add|$dir|4
removing an entry in another case|REG_SZ|C:\\A;c:\\users\\me\\appdata\\local\\programs\\pairvex|remove|$dir|1
removing an entry with a final backslash|REG_SZ|C:\\A;$dir\\|remove|$dir|1
removing a quoted entry|REG_SZ|"$dir";C:\\A|remove|$dir|1
removing from a value too long|REG_SZ|$(long_path_value 32768)|remove|$dir|3
32767 characters without the folder: too long|REG_SZ|$(long_path_value 32767)|add|$dir|3
32767 characters, the folder in them: present|REG_EXPAND_SZ|$(long_path_value $room);$dir|add|$dir|1
EOF

# Values of exactly the longest length, the folder in them: its entry
# removed, the rest kept unit for unit.
rest=$(long_path_value $room)
for row in "REG_SZ|$rest;$dir" "REG_EXPAND_SZ|$dir;$rest"; do
    IFS='|' read -r type value <<<"$row"
    set_value "$root" "$key" "$type" "$value"
    pathedit remove "$root" "$key" "$dir"
    expect_exit "32767 characters, $type: remove" 0 $?
    export_key "$root" "$key" after.reg
    [ "$(value_in after.reg Path)" = "$type $rest" ] && ok "32767 characters, $type: the entry taken off" ||
        fail "32767 characters, $type: after remove" "$(value_in after.reg Path | wc -c)"
done

# Values that Windows reads as plain strings though their bytes are not
# the usual ones: an extra NUL at the end, no bytes at all.  The folder is
# added, and removing it gives the value back as it was (a value of no
# bytes comes back empty, with its terminator).
while IFS='|' read -r name type value added after; do
    set_value "$root" "$key" "$type" "$value"
    export_key "$root" "$key" before.reg
    pathedit add "$root" "$key" "$dir"
    expect_exit "$name: add" 0 $?
    export_key "$root" "$key" added.reg
    [ "$(value_in added.reg Path)" = "$added" ] && ok "$name: the folder added" ||
        fail "$name: after add" "$(value_in added.reg Path)"
    pathedit remove "$root" "$key" "$dir"
    expect_exit "$name: remove" 0 $?
    export_key "$root" "$key" after.reg
    if [ "$after" = same ]; then
        cmp -s before.reg after.reg && ok "$name: as before, byte for byte" ||
            fail "$name: after remove" "$(value_in after.reg Path)"
    else
        [ "$(value_in after.reg Path)" = "$after" ] && ok "$name: after remove" ||
            fail "$name: after remove" "$(value_in after.reg Path)"
    fi
done <<EOF
an extra NUL at the end|REG_EXPAND_SZ+NUL|C:\\A;%SystemRoot%\\B\\0|REG_EXPAND_SZ C:\\A;%SystemRoot%\\B;$dir\\0|same
a REG_SZ of no bytes|REG_SZ+BARE||REG_SZ $dir|REG_SZ 
EOF

# find: whether an entry names the folder, as add asks.
while IFS='|' read -r name value code; do
    set_value "$root" "$key" REG_EXPAND_SZ "$value"
    pathedit find "$root" "$key" "$dir"
    expect_exit "find: $name" "$code" $?
done <<EOF
as written|C:\\A;$dir|0
in capitals with a final backslash|C:\\A;$(tr '[:lower:]' '[:upper:]' <<<"$dir")\\|0
absent|C:\\A;$dir\\Other|1
EOF
pathedit find "$root" "Software\\Pairvex tests\\Nowhere" "$dir"
expect_exit "find: a key that is not there" 1 $?

# The longest the folder fits after: added.
value=$(long_path_value "$room")
set_value "$root" "$key" REG_SZ "$value"
pathedit add "$root" "$key" "$dir"
expect_exit "the longest the folder fits after ($room characters)" 0 $?
export_key "$root" "$key" added.reg
[ "$(value_in added.reg Path)" = "REG_SZ $value;$dir" ] && ok "32,767 characters with the folder" ||
    fail "the longest" "$(value_in added.reg Path | wc -c)"

# record-add and record-remove, as the MSI's custom actions run them: the
# entry recorded only when added, its final backslash dropped, exit 0 for
# every outcome that leaves Path as it should be.
record='Software\Pairvex tests\Record'
record_values() {  # the record's values, "ENTRY|CREATED", or "none"
    run reg query "HKCU\\$record" /v PathEntry || { echo none; return; }
    local entry created
    entry=$(tr -d '\r' <w.out | sed -n 's/^    PathEntry    REG_SZ    //p')
    run reg query "HKCU\\$record" /v PathValueCreated
    created=$(tr -d '\r' <w.out | sed -n 's/^    PathValueCreated    REG_DWORD    //p')
    echo "$entry|$created"
}
while IFS='|' read -r name type value want_path want_record; do
    set_value "$root" "$key" "$type" "$value"
    export_key "$root" "$key" before.reg
    pathedit record-add "$root" "$key" "$dir\\" "$record"
    expect_exit "record-add, $name" 0 $?
    export_key "$root" "$key" added.reg
    [ "$want_path" = + ] && want_path="$type $value;$dir"
    [ "$want_path" = = ] && want_path=$(value_in before.reg Path)
    [ "$(value_in added.reg Path)" = "$want_path" ] && ok "record-add, $name: Path" ||
        fail "record-add, $name: Path" "$(value_in added.reg Path | head -c 200)"
    [ "$(record_values)" = "$want_record" ] && ok "record-add, $name: the record" ||
        fail "record-add, $name: the record" "$(record_values) (want $want_record)"
    pathedit record-remove "$root" "$key" "$record"
    expect_exit "record-remove, $name" 0 $?
    export_key "$root" "$key" after.reg
    cmp -s before.reg after.reg && ok "record-remove, $name: byte for byte" ||
        fail "record-remove, $name: changed" "$(value_in after.reg Path | head -c 200)"
    run reg query "HKCU\\$record"
    [ $? != 0 ] && ok "record-remove, $name: no record left" || fail "record-remove, $name: a record left"
done <<EOF
a short value|REG_SZ|C:\\A;C:\\B|+|$dir|0x0
no value|none||REG_EXPAND_SZ $dir|$dir|0x1
the folder there already, with a final backslash|REG_EXPAND_SZ|C:\\A;$dir\\|=|none
EOF
# Too long: refused, with its exit code.
set_value "$root" "$key" REG_SZ "$(long_path_value $((room + 1)))"
pathedit record-add "$root" "$key" "$dir" "$record"
expect_exit "record-add, too long for the folder" 3 $?

finish pathedit_wine
