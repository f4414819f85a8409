// File lookup and the time zone on Windows.
#include "platform/files-win32.h"
#include "platform/platform.h"
#include "platform/utf16-win32.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <wchar.h>
#include <windows.h>

// ---- file lookup ----------------------------------------------------------

namespace {

enum {
    kPathUnits = 32768,  // the longest path Windows takes, terminator included
    kPrefixUnits = 8,    // room for "\\?\UNC\" before a full path
};

// The lookup's buffers: the name as given, and its full form with room for
// the long-path prefix in front.
struct LookupBuffers {
    wchar_t given[kPathUnits];
    wchar_t full[kPrefixUnits + kPathUnits];
};

LookupBuffers g_lookup;

bool StartsWith(const wchar_t *text, const wchar_t *start)
{
    while (*start && *text == *start) {
        text++;
        start++;
    }
    return *start == 0;
}

// Copies the prefix (without its terminator) in front of at; returns where
// it begins.
wchar_t *Prepend(wchar_t *at, const wchar_t *prefix)
{
    wchar_t *start = at - wcslen(prefix);
    for (size_t i = 0; prefix[i]; i++)
        start[i] = prefix[i];
    return start;
}

// Whether the last component (after the last backslash, else after the
// last slash) holds a wildcard.
bool LastComponentWild(const wchar_t *name)
{
    const wchar_t *last = wcsrchr(name, L'\\');
    if (!last)
        last = wcsrchr(name, L'/');
    return wcspbrk(last ? last + 1 : name, L"*?") != nullptr;
}

}  // namespace

const wchar_t *PlatLookupName(const char *path)
{
    if (Utf8ToUtf16(path, g_lookup.given, kPathUnits) < 0)
        return nullptr;
    // Names already in the \\?\ or \\.\ form go to the system as they are.
    if (StartsWith(g_lookup.given, L"\\\\?\\") || StartsWith(g_lookup.given, L"\\\\.\\"))
        return g_lookup.given;
    wchar_t *full = g_lookup.full + kPrefixUnits;
    const DWORD n = GetFullPathNameW(g_lookup.given, kPathUnits, full, nullptr);
    // Below MAX_PATH (or with no full form at all, as for "") the lookup
    // takes the name as it was given, as it always has.
    if (n < MAX_PATH)
        return g_lookup.given;
    if (n >= kPathUnits)
        return nullptr;  // longer than any path Windows takes
    if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\"))
        return full;
    // A share, \\server\share\...: \\?\UNC\server\share\...
    if (StartsWith(full, L"\\\\"))
        return Prepend(full + 2, L"\\\\?\\UNC\\");
    return Prepend(full, L"\\\\?\\");
}

PlatLookup PlatFindFirst(const char *path, PlatFindData *data)
{
    // A failed lookup, whatever its reason, means that nothing matches.
    const wchar_t *name = PlatLookupName(path);
    if (!name)
        return kPlatNotFound;
    data->last_component_wild = LastComponentWild(g_lookup.given);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(name, &found);
    if (search == INVALID_HANDLE_VALUE)
        return kPlatNotFound;
    SYSTEMTIME st;
    PlatFileTime *w = &data->write_time;
    if (FileTimeToSystemTime(&found.ftLastWriteTime, &st)) {
        w->year = st.wYear;
        w->month = st.wMonth;
        w->day = st.wDay;
        w->hour = st.wHour;
        w->minute = st.wMinute;
        w->second = st.wSecond;
        w->valid = 1;
    } else {
        ZeroMemory(w, sizeof *w);
    }
    data->size_high = found.nFileSizeHigh;
    data->size_low = found.nFileSizeLow;
    FindClose(search);
    return kPlatFound;
}

int32_t PlatStandardOffsetWest()
{
    _tzset();
    return (int32_t)_timezone;
}
