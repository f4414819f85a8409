// pathedit.exe's verbs on the install folder's files: whether a folder can
// take the install, whether a file of the install is in use, and the
// removal of what the uninstaller cannot remove itself.
#include "installer/install_folder.h"
#include "installer/pathedit.h"

#include <windows.h>

#include <stdio.h>
#include <wchar.h>

namespace {

// A path built of a folder and a name, longer than any the installer uses.
const int kPathUnits = 2 * MAX_PATH;

// Whether text (a full path) names a file that is not a folder.
bool IsFile(const wchar_t *path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Copies folder into path without its final backslashes; false when it
// does not fit.
bool CopyFolder(const wchar_t *folder, wchar_t *path, size_t size)
{
    size_t length = wcslen(folder);
    while (length > 0 && folder[length - 1] == L'\\')
        length--;
    if (length >= size)
        return false;
    wmemcpy(path, folder, length);
    path[length] = L'\0';
    return true;
}

// Whether code is one of the codes in list ("0,3").
bool CodeListed(DWORD code, const wchar_t *list)
{
    for (const wchar_t *p = list; *p != L'\0';) {
        wchar_t *end = nullptr;
        const unsigned long value = wcstoul(p, &end, 10);
        if (end == p)
            return false;
        if (value == code)
            return true;
        p = *end == L',' ? end + 1 : end;
    }
    return false;
}

}  // namespace

int CheckFolderCommand(const wchar_t *folder)
{
    const int32_t length = static_cast<int32_t>(wcslen(folder));
    switch (CheckFolderName(reinterpret_cast<const char16_t *>(folder), length)) {
    case kFolderAccepted:
        break;
    case kFolderNotFull:
        return kExitFolderNotFull;
    case kFolderRoot:
        return kExitFolderRoot;
    case kFolderBadName:
        return kExitFolderBadName;
    case kFolderNotOneEntry:
        return kExitFolderNotOneEntry;
    case kFolderTooLong:
        return kExitFolderTooLong;
    }
    // The folder, then each folder above it, below its root.
    static wchar_t path[kPathUnits];
    if (!CopyFolder(folder, path, kPathUnits))
        return kExitFolderTooLong;
    const int32_t root = FolderRootLength(reinterpret_cast<const char16_t *>(folder), length);
    for (int32_t end = length; end > root; end--) {
        if (end < length && path[end] != L'\\')
            continue;
        path[end] = L'\0';
        if (IsFile(path))
            return kExitFolderIsFile;
    }
    return kExitDone;
}

int InUseCommand(const wchar_t *folder, wchar_t **names, int count)
{
    static wchar_t path[kPathUnits];
    for (int i = 0; i < count; i++) {
        if (_snwprintf(path, kPathUnits, L"%ls\\%ls", folder, names[i]) < 0)
            return kExitFailed;
        path[kPathUnits - 1] = L'\0';
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            continue;
        // Sharing nothing: fails while anyone else holds the file open, as
        // the loader holds a running program's.
        const HANDLE file = CreateFileW(path, GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            wprintf(L"%ls", names[i]);
            return kExitInUse;
        }
        CloseHandle(file);
    }
    return kExitDone;
}

// The uninstaller, run where it is so that whoever runs it waits for its
// exit code, cannot delete its own file: Windows keeps the file of a
// running program.  This waits for it to end, then deletes the file, the
// folder, and the folders above it up to top that the installer made, each
// only when it is empty: a folder with a file of the user's stays.
int CleanupCommand(int argc, wchar_t **argv)
{
    // cleanup PID FOLDER [TOP] [/IF-EXIT=CODES] [/READY=EVENT]
    const wchar_t *top = L"";
    const wchar_t *if_exit = nullptr;
    const wchar_t *ready = nullptr;
    int positional = 0;
    for (int i = 4; i < argc; i++) {
        if (_wcsnicmp(argv[i], L"/IF-EXIT=", 9) == 0)
            if_exit = argv[i] + 9;
        else if (_wcsnicmp(argv[i], L"/READY=", 7) == 0)
            ready = argv[i] + 7;
        else if (positional++ == 0)
            top = argv[i];
        else
            return kExitFailed;
    }
    // A folder that is a process's current folder cannot be removed.
    static wchar_t temp[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, temp) > 0)
        SetCurrentDirectoryW(temp);
    const HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(_wtoi(argv[2])));
    if (ready) {
        if (!process)
            return kExitFailed;
        const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready);
        if (!event || !SetEvent(event)) {
            CloseHandle(process);
            return kExitFailed;
        }
        CloseHandle(event);
    }
    DWORD code = 0;
    if (process) {
        WaitForSingleObject(process, INFINITE);
        if (!GetExitCodeProcess(process, &code))
            code = STILL_ACTIVE;
        CloseHandle(process);
    } else if (if_exit) {
        return kExitFailed;
    }
    if (if_exit && !CodeListed(code, if_exit))
        return kExitUnchanged;
    static wchar_t path[kPathUnits];
    static wchar_t top_path[kPathUnits];
    if (!CopyFolder(argv[3], path, kPathUnits - 16) || !CopyFolder(top, top_path, kPathUnits))
        return kExitFailed;
    size_t length = wcslen(path);
    wcscpy(path + length, L"\\Uninstall.exe");
    DeleteFileW(path);
    path[length] = L'\0';
    const size_t top_length = wcslen(top_path);
    // Up to top only when top is the folder or a folder above it.
    const bool above = top_length > 0 && top_length <= length && _wcsnicmp(path, top_path, top_length) == 0 &&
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
