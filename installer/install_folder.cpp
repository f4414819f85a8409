// Whether a folder, by its name alone, can take the install.
#include "installer/install_folder.h"

namespace {

bool IsAsciiLetter(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// A character that no file or folder name holds.
bool IsForbiddenInName(char16_t unit)
{
    if (unit < 0x20)
        return true;
    switch (unit) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'/':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        return false;
    }
}

// Where the name that starts at start ends: the next backslash, or length.
int32_t NameEnd(const char16_t *folder, int32_t length, int32_t start)
{
    int32_t end = start;
    while (end < length && folder[end] != u'\\')
        end++;
    return end;
}

}  // namespace

int32_t FolderRootLength(const char16_t *folder, int32_t length)
{
    // C:\ (a drive letter, a colon, a backslash).
    if (length >= 3 && IsAsciiLetter(folder[0]) && folder[1] == u':' && folder[2] == u'\\')
        return 3;
    // \\server\share\ (two names, neither empty).
    if (length >= 2 && folder[0] == u'\\' && folder[1] == u'\\') {
        const int32_t server_end = NameEnd(folder, length, 2);
        if (server_end == 2 || server_end == length)
            return 0;
        const int32_t share_end = NameEnd(folder, length, server_end + 1);
        if (share_end == server_end + 1)
            return 0;
        return share_end < length ? share_end + 1 : share_end;
    }
    return 0;
}

FolderVerdict CheckFolderName(const char16_t *folder, int32_t length)
{
    const int32_t root = FolderRootLength(folder, length);
    if (root == 0)
        return kFolderNotFull;
    if (root >= length)
        return kFolderRoot;
    // Every name after the drive's C:\ or the \\ of a share, the server's
    // and the share's too.
    for (int32_t start = folder[0] == u'\\' ? 2 : 3; start <= length;) {
        const int32_t end = NameEnd(folder, length, start);
        if (end == start)
            return kFolderBadName;
        for (int32_t i = start; i < end; i++) {
            if (IsForbiddenInName(folder[i]))
                return kFolderBadName;
        }
        if (folder[end - 1] == u'.' || folder[end - 1] == u' ')
            return kFolderBadName;
        start = end + 1;
    }
    for (int32_t i = 0; i < length; i++) {
        if (folder[i] == u';' || folder[i] == u'%')
            return kFolderNotOneEntry;
    }
    if (length > kInstallFolderMaxUnits)
        return kFolderTooLong;
    return kFolderAccepted;
}
