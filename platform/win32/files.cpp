// File lookup and the time zone on Windows.
#include "platform/win32/files.h"
#include "platform/files.h"
#include "platform/win32/utf16.h"
#include "rules/calendar.h"
#include "rules/paths.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <wchar.h>
#include <windows.h>

// ---- file lookup ----------------------------------------------------------

namespace {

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

// Whether an entry that a search found is the folder itself or its parent.
bool IsDotEntry(const wchar_t *name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

}  // namespace

const wchar_t *PlatLookupName(const char *path, LookupBuffers *b)
{
    b->as_read = nullptr;
    if (Utf8ToUtf16(path, b->given, kPathUnits) < 0)
        return nullptr;
    // Names already in the \\?\ or \\.\ form go to the system as they are,
    // and it reads them so.
    b->as_read = b->given;
    if (StartsWith(b->given, L"\\\\?\\") || StartsWith(b->given, L"\\\\.\\"))
        return b->given;
    wchar_t *full = b->full + kPrefixUnits;
    const DWORD n = GetFullPathNameW(b->given, kPathUnits, full, nullptr);
    // Any other name the system reads in its full form, whichever form the
    // lookup is given: "/" made "\", "." and ".." taken out, trailing dots
    // and spaces cut, so that "a\b*\." and "a/b*/x/.." are the pattern "b*".
    if (n > 0 && n < kPathUnits)
        b->as_read = full;
    // Below MAX_PATH (or with no full form at all, as for "") the lookup
    // takes the name as it was given, as it always has.
    if (n < MAX_PATH)
        return b->given;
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
    // On the stack: a lookup holds on to nothing.
    LookupBuffers b;
    const wchar_t *name = PlatLookupName(path, &b);
    if (!name)
        return kPlatNotFound;
    // The last component of the name as the system reads it: its full
    // form, or a \\?\ name as given.
    data->last_component_wild = LastComponentWild(b.as_read, L"\\");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(name, &found);
    if (search == INVALID_HANDLE_VALUE)
        return kPlatNotFound;
    // A pattern matches entries of its folder, never the folder itself or
    // its parent, which a search of most folders yields first.  A name
    // without a wildcard keeps whatever it names.
    if (data->last_component_wild) {
        bool more = true;
        while (more && IsDotEntry(found.cFileName))
            more = FindNextFileW(search, &found) != 0;
        if (!more) {
            FindClose(search);
            return kPlatNotFound;
        }
    }
    SYSTEMTIME st;
    data->write_time = FileTimeToSystemTime(&found.ftLastWriteTime, &st)
                           ? UtcSeconds(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                                        st.wSecond)
                           : kPlatNoDate;
    data->size = (uint64_t)found.nFileSizeHigh << 32 | found.nFileSizeLow;
    FindClose(search);
    return kPlatFound;
}

// ---- the time zone --------------------------------------------------------

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number of one or two digits at *at, no more than most, and moves
// *at past it; false when there is none or it is too large.
bool ReadField(const char **at, int most)
{
    const char *p = *at;
    if (!IsDigit(p[0]))
        return false;
    int value = p[0] - '0';
    p++;
    if (IsDigit(p[0])) {
        value = value * 10 + (p[0] - '0');
        p++;
    }
    *at = p;
    return value <= most;
}

// The system zone's standard offset in seconds west of UTC, as the run-time
// library takes it when TZ is not set.
int32_t SystemOffsetWest()
{
    TIME_ZONE_INFORMATION zone;
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
        return 0;
    return ZoneOffsetWest(&zone);
}

}  // namespace

int32_t ZoneOffsetWest(const TIME_ZONE_INFORMATION *zone)
{
    int32_t west = (int32_t)zone->Bias * 60;
    // A zone without daylight saving has no standard date, and its
    // standard bias does not count.
    if (zone->StandardDate.wMonth != 0)
        west += (int32_t)zone->StandardBias * 60;
    return west;
}

bool RuntimeReadsTz(const char *tz)
{
    if (!tz)
        return false;
    // The library takes the first three characters as the name, whatever
    // they are, and the offset from those after them.
    for (int i = 0; i < 3; i++) {
        if (!IsLetter(tz[i]))
            return false;
    }
    const char *at = tz + 3;
    if (*at == '+' || *at == '-')
        at++;
    if (!ReadField(&at, 24))
        return false;
    if (*at == ':') {
        at++;
        if (!ReadField(&at, 59))
            return false;
        if (*at == ':') {
            at++;
            if (!ReadField(&at, 59))
                return false;
        }
    }
    // The daylight name: the library only notes that there is one.
    int letters = 0;
    while (IsLetter(at[letters]))
        letters++;
    return at[letters] == 0 && (letters == 0 || letters >= 3);
}

int32_t PlatStandardOffsetWest()
{
    // A TZ set for other programs ("Asia/Tokyo", "<+0530>-5:30") reads to
    // the library as some offset of garbage, which would shift every day;
    // the system zone is the better guess at what the user means.
    const char *tz = getenv("TZ");
    if (tz && *tz && !RuntimeReadsTz(tz))
        return SystemOffsetWest();
    _tzset();
    return (int32_t)_timezone;
}
