// What the file queries ask of the system: one lookup of a name or a
// pattern, and the zone's standard-time offset.
//
// Linux: platform/posix/files.cpp; Windows: platform/win32/files.cpp; the
// unit tests: platform/fake/fake_platform.cpp.
#ifndef PAIRVEX_PLATFORM_FILES_H
#define PAIRVEX_PLATFORM_FILES_H

#include <stdint.h>

// A last-write time that the system could not read: below every real time.
const int64_t kPlatNoDate = INT64_MIN;

// What a lookup tells about a name: the first entry matching it, and
// whether its last component, as this system reads a path, holds "*" or
// "?".
struct PlatFindData {
    int64_t write_time;  // seconds from 1970-01-01 00:00:00 UTC, or kPlatNoDate
    uint64_t size;       // in bytes
    bool last_component_wild;  // "*" or "?" in the last component
    const char *failure;  // kPlatLookupFailed: the system's reason, as text
};

// What a lookup found.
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
