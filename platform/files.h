// What the file queries ask of the system: one lookup of a name or a
// pattern, and the zone's standard-time offset.
//
// Linux: platform/posix/files.cpp; Windows: platform/win32/files.cpp; the
// unit tests: platform/fake/fake_platform.cpp.
#ifndef PAIRVEX_PLATFORM_FILES_H
#define PAIRVEX_PLATFORM_FILES_H

#include <stdint.h>

// Last-write time split into UTC calendar fields.
struct PlatFileTime {
    int64_t year;      // full year, e.g. 2024; 64 bits hold any 64-bit time's year
    int32_t month;     // 1..12
    int32_t day;       // 1..31
    int32_t hour;
    int32_t minute;
    int32_t second;
    bool valid;        // false when the platform could not split the time
};

// What a lookup tells about a name: the first entry matching it, and
// whether its last component, as this system reads a path, holds "*" or
// "?".
struct PlatFindData {
    PlatFileTime write_time;
    uint32_t size_high;
    uint32_t size_low;
    bool last_component_wild;
    const char *failure;  // kPlatLookupFailed: the system's reason, as text
};

enum PlatLookup {
    kPlatFound,         // at least one entry matches; data describes the first
    kPlatNotFound,      // the name names no entry
    kPlatLookupFailed,  // the system could not tell (out of memory, an I/O
                        // error...): neither found nor not found
};

// Looks the path (a name or a pattern) up once and describes the first
// match; a pattern never matches "." or "..".  The search is opened and
// closed within the call.
PlatLookup PlatFindFirst(const char *path, PlatFindData *data);

// The run-time library's standard-time offset in seconds west of UTC
// (TZ, else the system zone); never a daylight-saving offset.  On Windows
// a TZ that the library cannot read in full counts as not set.
int32_t PlatStandardOffsetWest();

#endif
