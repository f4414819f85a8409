// pathedit.exe: the installer's own program.  It edits a Path value in the
// registry, of any length the registry holds, unit for unit apart from the
// one entry (installer/path_edit.h); it judges an install folder, tells
// whether a file of the install is in use, and removes the uninstaller's
// own file and the folders once the uninstaller has ended.  The installer
// and its uninstaller carry it and run it from their temporary folder.
//
//   pathedit.exe add ROOT KEY FOLDER       adds FOLDER unless an entry names it
//   pathedit.exe remove ROOT KEY ENTRY     removes ENTRY, exactly as written
//   pathedit.exe remove ROOT KEY ENTRY /DELETE-EMPTY
//                                          ...and the value, when that leaves it empty
//   pathedit.exe find ROOT KEY FOLDER      whether an entry names FOLDER (as add
//                                          asks: any case, a final \, quotes,
//                                          %references%)
//   pathedit.exe check-folder FOLDER       whether FOLDER can take the install
//   pathedit.exe in-use FOLDER NAME...     whether a file FOLDER\NAME is in use
//   pathedit.exe cleanup PID FOLDER [TOP] [/IF-EXIT=CODES] [/READY=EVENT]
//                                          once process PID has ended (with one
//                                          of CODES, given), deletes
//                                          FOLDER\Uninstall.exe, then FOLDER and
//                                          the folders above it up to TOP, each
//                                          only when it is empty; /READY=EVENT:
//                                          sets the named event once PID is watched
//   pathedit.exe record-add ROOT KEY FOLDER RECORD-KEY
//                                          adds FOLDER (a final \ dropped) unless
//                                          an entry names it, and records what it
//                                          added in ROOT\RECORD-KEY
//   pathedit.exe record-remove ROOT KEY RECORD-KEY
//                                          removes the entry recorded there, and
//                                          the record
// ROOT is HKCU or HKLM, KEY the key that holds the Path value.  The value
// keeps its type (REG_SZ or REG_EXPAND_SZ) and the NULs after its text (a
// value of no bytes, or one with an extra NUL, is read as Windows reads
// it); a value that add makes is REG_EXPAND_SZ, as Windows makes it; an
// empty value stays there, empty.  After a change every window hears of it
// (WM_SETTINGCHANGE "Environment").
//
// Exit codes:
//   0  add, remove: done; find: an entry names the folder; check-folder:
//      the folder can take the install; in-use: none is; cleanup: done
//   1  add: an entry names the folder already; remove: no such entry;
//      find: no entry names it; cleanup: PID ended with another code than
//      /IF-EXIT's, and nothing was removed
//   2  add: added, as a new value (there was no Path value)
//   3  left as it was: the value, or the value with the folder, is over
//      32,767 characters
//   4  left as it was: the value is not one plain string (another type, a
//      NUL inside, no terminator)
//   5  the registry or the system failed, or the command line is wrong (a
//      line on standard error says which); cleanup: PID could not be
//      watched, with /IF-EXIT or /READY
//   check-folder: 10 not a full path (C:\... or \\server\share\...); 11 a
//      drive's or a share's root; 12 a name Windows does not keep as
//      written (< > : " / | ? * or a control character, an empty name, a
//      name ending in a dot or a space); 13 holds ; or %, so it cannot be
//      one entry of Path; 14 so long that FOLDER\Uninstall.exe would reach
//      260 characters; 15 a file stands at FOLDER or at a folder above it
//   in-use: 20 the file named on standard output (the first) is held open
//      by another program, a running Pairvex.exe say, or is read-only
// record-add and record-remove end with 0 for every outcome that leaves
// Path as it should be (added, present, or no entry to remove: the record
// says what was done), so that the Windows Installer, which fails a
// custom action on any other code, runs them as they are.  A Path that
// cannot be edited (3, 4) or a registry that fails (5) fails the action,
// and so the install or the uninstall; record-remove keeps the record for
// the next try.
#include "installer/path_edit.h"
#include "installer/pathedit.h"

#include <windows.h>

#include <stdio.h>
#include <wchar.h>

namespace {

int32_t ExpandReferences(const char16_t *text, int32_t length, char16_t *out, int32_t size)
{
    // ExpandEnvironmentStringsW takes a terminated text and counts the
    // terminator in its result.
    static wchar_t source[kPathMaxUnits + 1];
    if (length > kPathMaxUnits)
        return -1;
    CopyMemory(source, text, static_cast<size_t>(length) * sizeof(wchar_t));
    source[length] = L'\0';
    static wchar_t expanded[kPathMaxUnits + 1];
    const DWORD n = ExpandEnvironmentStringsW(source, expanded, kPathMaxUnits + 1);
    if (n == 0 || n > kPathMaxUnits + 1 || static_cast<int32_t>(n - 1) > size)
        return -1;
    CopyMemory(out, expanded, (n - 1) * sizeof(wchar_t));
    return static_cast<int32_t>(n - 1);
}

// Names are compared as the file system does: each unit in upper case.
char16_t FoldCase(char16_t unit)
{
    return static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(unit)))));
}

// The NULs a value may hold after its text: Windows reads "A\0\0" as "A".
const int32_t kMaxTerminators = 8;

// pathedit's process-wide record: the Path value as read and the value to
// write, each too large for the stack.
struct PatheditState {
    wchar_t value[kPathMaxUnits + kMaxTerminators];   // the value as read, its NULs after it
    int32_t length;                                   // its units before the first NUL
    int32_t terminators;                              // the NULs after them: 1, 0 for a value of no bytes, or more
    DWORD type;                                       // REG_SZ or REG_EXPAND_SZ; 0 when there is no value
    wchar_t result[kPathMaxUnits + kMaxTerminators];  // the value to write
};

PatheditState g_pathedit;

int Fail(const wchar_t *what, LONG error)
{
    fwprintf(stderr, L"pathedit: %ls: error %ld\n", what, static_cast<long>(error));
    return kExitFailed;
}

// Reads the Path value of key into g_pathedit; returns kExitDone, or why
// it cannot be edited.
int ReadPathValue(HKEY key)
{
    g_pathedit.length = 0;
    g_pathedit.terminators = 1;
    g_pathedit.type = 0;
    DWORD type = 0;
    DWORD bytes = 0;
    LONG error = RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &bytes);
    if (error == ERROR_FILE_NOT_FOUND)
        return kExitDone;
    if (error != ERROR_SUCCESS)
        return Fail(L"reading Path", error);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return kExitNotAString;
    if (bytes > sizeof g_pathedit.value)
        return kExitTooLong;
    error = RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE *>(g_pathedit.value), &bytes);
    if (error == ERROR_MORE_DATA)
        return kExitTooLong;
    if (error != ERROR_SUCCESS)
        return Fail(L"reading Path", error);
    // One plain string: whole units, and NULs only after the text, at
    // least one unless the value has no bytes at all.
    const int32_t units = static_cast<int32_t>(bytes / sizeof(wchar_t));
    if (bytes % sizeof(wchar_t) != 0)
        return kExitNotAString;
    const int32_t length = static_cast<int32_t>(wcsnlen(g_pathedit.value, static_cast<size_t>(units)));
    if (units > 0 && length == units)
        return kExitNotAString;
    for (int32_t i = length; i < units; i++) {
        if (g_pathedit.value[i] != L'\0')
            return kExitNotAString;
    }
    if (length > kPathMaxUnits)
        return kExitTooLong;
    g_pathedit.length = length;
    g_pathedit.terminators = units - length;
    g_pathedit.type = type;
    return kExitDone;
}

// Writes g_pathedit.result (length units) as the Path value, with as many
// NULs after it as the value read had (one at least after any text).
int WritePathValue(HKEY key, DWORD type, int32_t length)
{
    int32_t terminators = g_pathedit.terminators;
    if (terminators == 0 && length > 0)
        terminators = 1;
    for (int32_t i = 0; i < terminators; i++)
        g_pathedit.result[length + i] = L'\0';
    const DWORD bytes = static_cast<DWORD>(length + terminators) * sizeof(wchar_t);
    const LONG error =
        RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE *>(g_pathedit.result), bytes);
    return error == ERROR_SUCCESS ? kExitDone : Fail(L"writing Path", error);
}

// Every window, Explorer first, reads the environment again, so that a
// console opened afterwards gets the new Path.
void TellEveryWindow()
{
    DWORD_PTR result;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

const PathNameRules kRules = {ExpandReferences, FoldCase};

int Add(HKEY key, const wchar_t *folder)
{
    int status = ReadPathValue(key);
    if (status != kExitDone)
        return status;
    int32_t length = 0;
    const PathAddResult result = AddPathEntry(
        reinterpret_cast<const char16_t *>(g_pathedit.value), g_pathedit.length,
        reinterpret_cast<const char16_t *>(folder), static_cast<int32_t>(wcslen(folder)), kRules,
        reinterpret_cast<char16_t *>(g_pathedit.result), &length);
    if (result == kPathPresent)
        return kExitUnchanged;
    if (result == kPathTooLong)
        return kExitTooLong;
    const bool new_value = g_pathedit.type == 0;
    status = WritePathValue(key, new_value ? REG_EXPAND_SZ : g_pathedit.type, length);
    if (status != kExitDone)
        return status;
    TellEveryWindow();
    return new_value ? kExitAddedNewValue : kExitDone;
}

int Remove(HKEY key, const wchar_t *entry, bool delete_empty)
{
    const int status = ReadPathValue(key);
    if (status != kExitDone)
        return status;
    if (g_pathedit.type == 0)
        return kExitUnchanged;
    int32_t length = 0;
    if (!RemovePathEntry(reinterpret_cast<const char16_t *>(g_pathedit.value), g_pathedit.length,
                         reinterpret_cast<const char16_t *>(entry), static_cast<int32_t>(wcslen(entry)),
                         reinterpret_cast<char16_t *>(g_pathedit.result), &length))
        return kExitUnchanged;
    if (length == 0 && delete_empty) {
        const LONG error = RegDeleteValueW(key, L"Path");
        if (error != ERROR_SUCCESS)
            return Fail(L"deleting Path", error);
    } else {
        const int written = WritePathValue(key, g_pathedit.type, length);
        if (written != kExitDone)
            return written;
    }
    TellEveryWindow();
    return kExitDone;
}

// Whether an entry names the folder, as Add asks before it adds it.
int Find(HKEY key, const wchar_t *folder)
{
    const int status = ReadPathValue(key);
    if (status != kExitDone)
        return status;
    int32_t length = 0;
    const PathAddResult result = AddPathEntry(
        reinterpret_cast<const char16_t *>(g_pathedit.value), g_pathedit.length,
        reinterpret_cast<const char16_t *>(folder), static_cast<int32_t>(wcslen(folder)), kRules,
        reinterpret_cast<char16_t *>(g_pathedit.result), &length);
    return result == kPathPresent ? kExitDone : kExitUnchanged;
}

int Usage();

// The record of record-add, for record-remove: the entry as added, and
// whether the Path value was made for it (and so goes with it).
const wchar_t kRecordEntry[] = L"PathEntry";
const wchar_t kRecordValueCreated[] = L"PathValueCreated";

// Writes the record of an added entry into root\record_key (64-bit view).
int WriteRecord(HKEY root, const wchar_t *record_key, const wchar_t *entry, bool value_created)
{
    HKEY key;
    LONG error = RegCreateKeyExW(root, record_key, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr,
                                 &key, nullptr);
    if (error != ERROR_SUCCESS)
        return Fail(record_key, error);
    const DWORD created = value_created ? 1 : 0;
    error = RegSetValueExW(key, kRecordEntry, 0, REG_SZ, reinterpret_cast<const BYTE *>(entry),
                           static_cast<DWORD>(wcslen(entry) + 1) * sizeof(wchar_t));
    if (error == ERROR_SUCCESS)
        error = RegSetValueExW(key, kRecordValueCreated, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&created),
                               sizeof created);
    RegCloseKey(key);
    return error == ERROR_SUCCESS ? kExitDone : Fail(L"writing the record", error);
}

// Adds folder, its final backslash dropped (the Windows Installer's folders
// end in one; Path's entries do not), unless an entry names it; records
// the entry only when it added it.  A record that cannot be written takes
// the entry off again.
int RecordAdd(HKEY root, HKEY key, const wchar_t *folder, const wchar_t *record_key)
{
    static wchar_t entry[kPathMaxUnits + 1];
    const size_t folder_length = wcslen(folder);
    if (folder_length > kPathMaxUnits)
        return kExitTooLong;
    const int32_t length =
        PathEntryLength(reinterpret_cast<const char16_t *>(folder), static_cast<int32_t>(folder_length));
    if (length == 0)
        return Usage();
    CopyMemory(entry, folder, static_cast<size_t>(length) * sizeof(wchar_t));
    entry[length] = L'\0';
    const int status = Add(key, entry);
    if (status == kExitUnchanged)
        return kExitDone;
    if (status != kExitDone && status != kExitAddedNewValue)
        return status;
    const bool value_created = status == kExitAddedNewValue;
    const int recorded = WriteRecord(root, record_key, entry, value_created);
    if (recorded != kExitDone) {
        Remove(key, entry, value_created);
        return recorded;
    }
    return kExitDone;
}

// Removes the entry recorded in root\record_key, exactly as written (the
// value too when the record says it was made for the entry and nothing
// else is left), then the record, and its key once empty.  No record, or
// an entry the user has changed since: nothing to take off.  A Path that
// cannot be edited keeps the record.
int RecordRemove(HKEY root, HKEY key, const wchar_t *record_key)
{
    HKEY record;
    LONG error = RegOpenKeyExW(root, record_key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, &record);
    if (error == ERROR_FILE_NOT_FOUND)
        return kExitDone;
    if (error != ERROR_SUCCESS)
        return Fail(record_key, error);
    static wchar_t entry[kPathMaxUnits + 1];
    DWORD type = 0;
    DWORD bytes = sizeof entry - sizeof(wchar_t);
    error = RegQueryValueExW(record, kRecordEntry, nullptr, &type, reinterpret_cast<BYTE *>(entry), &bytes);
    if (error == ERROR_FILE_NOT_FOUND) {
        RegCloseKey(record);
        return kExitDone;
    }
    if (error != ERROR_SUCCESS || type != REG_SZ) {
        RegCloseKey(record);
        return Fail(L"reading the record", error);
    }
    entry[bytes / sizeof(wchar_t)] = L'\0';
    DWORD created = 0;
    bytes = sizeof created;
    if (RegQueryValueExW(record, kRecordValueCreated, nullptr, &type, reinterpret_cast<BYTE *>(&created), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        created = 0;
    int status = kExitDone;
    if (entry[0] != L'\0')
        status = Remove(key, entry, created == 1);
    if (status != kExitDone && status != kExitUnchanged) {
        RegCloseKey(record);
        return status;
    }
    RegDeleteValueW(record, kRecordEntry);
    RegDeleteValueW(record, kRecordValueCreated);
    DWORD subkeys = 1;
    DWORD values = 1;
    RegQueryInfoKeyW(record, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(record);
    if (subkeys == 0 && values == 0)
        RegDeleteKeyExW(root, record_key, KEY_WOW64_64KEY, 0);
    return kExitDone;
}

int Usage()
{
    fwprintf(stderr, L"usage: pathedit.exe add|remove|find HKCU|HKLM KEY FOLDER [/DELETE-EMPTY]\n"
                     L"       pathedit.exe check-folder FOLDER\n"
                     L"       pathedit.exe in-use FOLDER NAME...\n"
                     L"       pathedit.exe cleanup PID FOLDER [TOP] [/IF-EXIT=CODES] [/READY=EVENT]\n"
                     L"       pathedit.exe record-add HKCU|HKLM KEY FOLDER RECORD-KEY\n"
                     L"       pathedit.exe record-remove HKCU|HKLM KEY RECORD-KEY\n");
    return kExitFailed;
}

// record-add and record-remove: ROOT's Path in KEY (made by record-add
// when there is none), and the record in ROOT\RECORD-KEY, both in the
// 64-bit view.
int RunRecorded(bool add, const wchar_t *root_name, const wchar_t *env_key, const wchar_t *folder,
                const wchar_t *record_key)
{
    HKEY root;
    if (_wcsicmp(root_name, L"HKCU") == 0)
        root = HKEY_CURRENT_USER;
    else if (_wcsicmp(root_name, L"HKLM") == 0)
        root = HKEY_LOCAL_MACHINE;
    else
        return Usage();
    if (env_key[0] == L'\0' || record_key[0] == L'\0')
        return Usage();
    HKEY key;
    LONG error;
    if (add) {
        error = RegCreateKeyExW(root, env_key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY,
                                nullptr, &key, nullptr);
    } else {
        error = RegOpenKeyExW(root, env_key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, &key);
    }
    if (error != ERROR_SUCCESS)
        return Fail(env_key, error);
    const int status = add ? RecordAdd(root, key, folder, record_key) : RecordRemove(root, key, record_key);
    RegCloseKey(key);
    return status;
}


}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc >= 2 && _wcsicmp(argv[1], L"cleanup") == 0)
        return argc >= 4 && argc <= 7 ? CleanupCommand(argc, argv) : Usage();
    if (argc >= 2 && _wcsicmp(argv[1], L"check-folder") == 0)
        return argc == 3 ? CheckFolderCommand(argv[2]) : Usage();
    if (argc >= 2 && _wcsicmp(argv[1], L"in-use") == 0)
        return argc >= 4 ? InUseCommand(argv[2], argv + 3, argc - 3) : Usage();
    if (argc == 6 && _wcsicmp(argv[1], L"record-add") == 0)
        return RunRecorded(true, argv[2], argv[3], argv[4], argv[5]);
    if (argc == 5 && _wcsicmp(argv[1], L"record-remove") == 0)
        return RunRecorded(false, argv[2], argv[3], L"", argv[4]);
    if (argc < 5 || argc > 6 || argv[4][0] == L'\0')
        return Usage();
    const bool add = _wcsicmp(argv[1], L"add") == 0;
    const bool find = _wcsicmp(argv[1], L"find") == 0;
    if (!add && !find && _wcsicmp(argv[1], L"remove") != 0)
        return Usage();
    HKEY root;
    if (_wcsicmp(argv[2], L"HKCU") == 0)
        root = HKEY_CURRENT_USER;
    else if (_wcsicmp(argv[2], L"HKLM") == 0)
        root = HKEY_LOCAL_MACHINE;
    else
        return Usage();
    bool delete_empty = false;
    if (argc == 6) {
        if (add || find || _wcsicmp(argv[5], L"/DELETE-EMPTY") != 0)
            return Usage();
        delete_empty = true;
    }
    // The 64-bit view where there is one: the 32-bit program edits the
    // same Path as every other.
    HKEY key;
    LONG error;
    if (add) {
        error = RegCreateKeyExW(root, argv[3], 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY,
                                nullptr, &key, nullptr);
    } else {
        error = RegOpenKeyExW(root, argv[3], 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, &key);
        if (error == ERROR_FILE_NOT_FOUND)
            return kExitUnchanged;
    }
    if (error != ERROR_SUCCESS)
        return Fail(argv[3], error);
    int status;
    if (add)
        status = Add(key, argv[4]);
    else if (find)
        status = Find(key, argv[4]);
    else
        status = Remove(key, argv[4], delete_empty);
    RegCloseKey(key);
    return status;
}
