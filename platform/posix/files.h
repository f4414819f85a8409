// The Linux file lookup with a count of what it did, for tests that check
// how much of the file system a lookup touches.
#ifndef PAIRVEX_POSIX_FILES_H
#define PAIRVEX_POSIX_FILES_H

#include <stdint.h>
#include <sys/stat.h>

#include "platform/files.h"

// What lookups did, counted.
struct PlatLookupCounts {
    uint64_t directory_opens;  // directories opened to read their names
    uint64_t stats;            // entries asked for their time and size
};

// The system calls that can fail a lookup, so that a test can make one of
// them fail.  Each answers as the system does: -1 with errno set on failure.
struct PlatLookupCalls {
    int (*stat_path)(const char *path, struct stat *st);  // stat, links followed
    int (*open_directory)(const char *path);  // a descriptor to read the directory's entries
};

// The system's own calls.
extern const PlatLookupCalls kPlatSystemCalls;

// PlatFindFirst, adding what it does to *counts.
PlatLookup PlatFindFirstCounted(const char *path, PlatFindData *data, PlatLookupCounts *counts);
// The same through the calls given.
PlatLookup PlatFindFirstThrough(const char *path, PlatFindData *data, PlatLookupCounts *counts,
                                const PlatLookupCalls *calls);

#endif
