// pathedit.exe: the installer's edit of a Path value in the registry, of
// any length the registry holds, unit for unit apart from the one entry
// (installer/path_edit.h).  The installer and its uninstaller carry it and
// run it from their temporary folder.
//
//   pathedit.exe add ROOT KEY FOLDER       adds FOLDER unless an entry names it
//   pathedit.exe remove ROOT KEY ENTRY     removes ENTRY, exactly as written
//   pathedit.exe remove ROOT KEY ENTRY /DELETE-EMPTY
//                                          ...and the value, when that leaves it empty
//   pathedit.exe cleanup PID FOLDER [TOP]  once process PID has ended, deletes
//                                          FOLDER\Uninstall.exe, then FOLDER and
//                                          the folders above it up to TOP, each
//                                          only when it is empty
//   pathedit.exe record-add ROOT KEY FOLDER RECORD-KEY
//                                          adds FOLDER (a final \ dropped) unless
//                                          an entry names it, and records what it
//                                          added in ROOT\RECORD-KEY
//   pathedit.exe record-remove ROOT KEY RECORD-KEY
//                                          removes the entry recorded there, and
//                                          the record
// ROOT is HKCU or HKLM, KEY the key that holds the Path value.  The value
// keeps its type (REG_SZ or REG_EXPAND_SZ); a value that add makes is
// REG_EXPAND_SZ, as Windows makes it; an empty value stays there, empty.
// After a change every window hears of it (WM_SETTINGCHANGE "Environment").
//
// Exit codes:
//   0  added, or removed
//   1  add: an entry names the folder already; remove: no such entry
//   2  add: added, as a new value (there was no Path value)
//   3  left as it was: the value, or the value with the folder, is over
//      32,767 characters
//   4  left as it was: the value is not one plain string (another type, a
//      NUL inside, no terminator)
//   5  the registry failed, or the command line is wrong (a line on
//      standard error says which)
// record-add and record-remove end with 0 for every outcome that leaves
// Path as it should be (added, present, or no entry to remove: the record
// says what was done), so that the Windows Installer, which fails a
// custom action on any other code, runs them as they are.
#include "installer/path_edit.h"

#include <windows.h>

#include <stdio.h>
#include <wchar.h>

namespace {

enum ExitCode {
    kExitDone = 0,
    kExitUnchanged = 1,
    kExitAddedNewValue = 2,
    kExitTooLong = 3,
    kExitNotAString = 4,
    kExitFailed = 5,
};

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

// The value as read: its units without the terminator, and its type (0
// when there is none).
struct PathValue {
    wchar_t units[kPathMaxUnits + 1];
    int32_t length;
    DWORD type;
};

PathValue g_value;
wchar_t g_result[kPathMaxUnits + 1];

int Fail(const wchar_t *what, LONG error)
{
    fwprintf(stderr, L"pathedit: %ls: error %ld\n", what, static_cast<long>(error));
    return kExitFailed;
}

// Reads the Path value of key into g_value; returns kExitDone, or why it
// cannot be edited.
int ReadPathValue(HKEY key)
{
    g_value.length = 0;
    g_value.type = 0;
    DWORD type = 0;
    DWORD bytes = 0;
    LONG error = RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &bytes);
    if (error == ERROR_FILE_NOT_FOUND)
        return kExitDone;
    if (error != ERROR_SUCCESS)
        return Fail(L"reading Path", error);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return kExitNotAString;
    if (bytes > sizeof g_value.units)
        return kExitTooLong;
    error = RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE *>(g_value.units), &bytes);
    if (error == ERROR_MORE_DATA)
        return kExitTooLong;
    if (error != ERROR_SUCCESS)
        return Fail(L"reading Path", error);
    // One plain string: whole units, the terminator last, and no other NUL.
    const int32_t units = static_cast<int32_t>(bytes / sizeof(wchar_t));
    if (bytes % sizeof(wchar_t) != 0 || units == 0 || g_value.units[units - 1] != L'\0')
        return kExitNotAString;
    if (static_cast<int32_t>(wcslen(g_value.units)) != units - 1)
        return kExitNotAString;
    g_value.length = units - 1;
    g_value.type = type;
    return kExitDone;
}

int WritePathValue(HKEY key, DWORD type, const wchar_t *units, int32_t length)
{
    const DWORD bytes = static_cast<DWORD>(length + 1) * sizeof(wchar_t);
    const LONG error = RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE *>(units), bytes);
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

int Add(HKEY key, const wchar_t *folder)
{
    int status = ReadPathValue(key);
    if (status != kExitDone)
        return status;
    const PathNameRules rules = {ExpandReferences, FoldCase};
    int32_t length = 0;
    const PathAddResult result = AddPathEntry(
        reinterpret_cast<const char16_t *>(g_value.units), g_value.length, reinterpret_cast<const char16_t *>(folder),
        static_cast<int32_t>(wcslen(folder)), rules, reinterpret_cast<char16_t *>(g_result), &length);
    if (result == kPathPresent)
        return kExitUnchanged;
    if (result == kPathTooLong)
        return kExitTooLong;
    g_result[length] = L'\0';
    const bool new_value = g_value.type == 0;
    status = WritePathValue(key, new_value ? REG_EXPAND_SZ : g_value.type, g_result, length);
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
    if (g_value.type == 0)
        return kExitUnchanged;
    int32_t length = 0;
    if (!RemovePathEntry(reinterpret_cast<const char16_t *>(g_value.units), g_value.length,
                         reinterpret_cast<const char16_t *>(entry), static_cast<int32_t>(wcslen(entry)),
                         reinterpret_cast<char16_t *>(g_result), &length))
        return kExitUnchanged;
    g_result[length] = L'\0';
    if (length == 0 && delete_empty) {
        const LONG error = RegDeleteValueW(key, L"Path");
        if (error != ERROR_SUCCESS)
            return Fail(L"deleting Path", error);
    } else {
        const int written = WritePathValue(key, g_value.type, g_result, length);
        if (written != kExitDone)
            return written;
    }
    TellEveryWindow();
    return kExitDone;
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
    fwprintf(stderr, L"usage: pathedit.exe add|remove HKCU|HKLM KEY FOLDER [/DELETE-EMPTY]\n"
                     L"       pathedit.exe cleanup PID FOLDER [TOP]\n"
                     L"       pathedit.exe record-add HKCU|HKLM KEY FOLDER RECORD-KEY\n"
                     L"       pathedit.exe record-remove HKCU|HKLM KEY RECORD-KEY\n");
    return kExitFailed;
}

// The uninstaller, run where it is so that whoever runs it waits for its
// exit code, cannot delete its own file: Windows keeps the file of a
// running program.  This waits for it to end, then deletes the file, the
// folder, and the folders above it up to top that the installer made, each
// only when it is empty: a folder with a file of the user's stays.
int Cleanup(const wchar_t *pid, const wchar_t *folder, const wchar_t *top)
{
    // A folder that is a process's current folder cannot be removed.
    static wchar_t temp[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, temp) > 0)
        SetCurrentDirectoryW(temp);
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(_wtoi(pid)));
    if (process) {
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    static wchar_t path[kPathMaxUnits + 1];
    if (_snwprintf(path, kPathMaxUnits, L"%ls\\Uninstall.exe", folder) < 0)
        return kExitFailed;
    path[kPathMaxUnits] = L'\0';
    DeleteFileW(path);
    const size_t top_length = wcslen(top);
    size_t length = wcslen(folder);
    if (length > kPathMaxUnits)
        return kExitFailed;
    wcscpy(path, folder);
    // Up to top only when top is the folder or a folder above it.
    const bool above = top_length > 0 && top_length <= length && _wcsnicmp(path, top, top_length) == 0 &&
                       (path[top_length] == L'\0' || path[top_length] == L'\\');
    for (;;) {
        if (!RemoveDirectoryW(path) || !above || length <= top_length)
            break;
        while (length > top_length && path[length] != L'\\')
            length--;
        path[length] = L'\0';
    }
    return kExitDone;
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
    if (argc >= 4 && argc <= 5 && _wcsicmp(argv[1], L"cleanup") == 0)
        return Cleanup(argv[2], argv[3], argc == 5 ? argv[4] : L"");
    if (argc == 6 && _wcsicmp(argv[1], L"record-add") == 0)
        return RunRecorded(true, argv[2], argv[3], argv[4], argv[5]);
    if (argc == 5 && _wcsicmp(argv[1], L"record-remove") == 0)
        return RunRecorded(false, argv[2], argv[3], L"", argv[4]);
    if (argc < 5 || argc > 6 || argv[4][0] == L'\0')
        return Usage();
    const bool add = _wcsicmp(argv[1], L"add") == 0;
    if (!add && _wcsicmp(argv[1], L"remove") != 0)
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
        if (add || _wcsicmp(argv[5], L"/DELETE-EMPTY") != 0)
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
    const int status = add ? Add(key, argv[4]) : Remove(key, argv[4], delete_empty);
    RegCloseKey(key);
    return status;
}
