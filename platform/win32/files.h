// How the Windows file lookup names a path to the system, and which TZ
// values the run-time library reads, for the tests.
#ifndef PAIRVEX_FILES_WIN32_H
#define PAIRVEX_FILES_WIN32_H

#include <stdint.h>
#include <windows.h>

// The lengths of a lookup's names, in UTF-16 units.
enum {
    kPathUnits = 32768,  // the longest path Windows takes, terminator included
    kPrefixUnits = 8,    // room for "\\?\UNC\" before a full path
};

// A lookup's buffers: the name as given, and its full form with room for
// the long-path prefix in front; and which of the two shows the name as the
// system reads it.
struct LookupBuffers {
    wchar_t given[kPathUnits];                // the name as given, in UTF-16
    wchar_t full[kPrefixUnits + kPathUnits];  // room for a prefix, then the full form
    const wchar_t *as_read;                   // given or full + kPrefixUnits, or null
};

// The UTF-16 name that PlatFindFirst gives FindFirstFileW for a UTF-8 path,
// in buffers: the path as given, or for a full path of MAX_PATH characters
// or more its full form with the \\?\ prefix (\\?\UNC\ for a share).  0
// when the path is not UTF-8 or longer than Windows allows.
const wchar_t *PlatLookupName(const char *path, LookupBuffers *buffers);

// Whether the run-time library reads the whole of a TZ value: three letters,
// the hours west of UTC (0 to 24, with "+" or "-" in front or nothing) with
// ":mm" and ":mm:ss" allowed, then nothing or a daylight name of three or
// more letters ("EST5EDT", "CET-1CEST", "IST-5:30").  False for anything
// else, which the library reads as an offset of garbage, and for 0.
bool RuntimeReadsTz(const char *tz);

// The standard offset in seconds west of UTC of a zone as the system
// describes it, read as the run-time library reads the system zone: the
// bias, plus the standard bias only when the zone has a standard date (a
// zone without daylight saving has none, whatever its standard bias).
int32_t ZoneOffsetWest(const TIME_ZONE_INFORMATION *zone);

#endif
