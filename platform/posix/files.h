// The Linux file lookup with a count of what it did, for tests that check
// how much of the file system a lookup touches.
#ifndef PAIRVEX_POSIX_FILES_H
#define PAIRVEX_POSIX_FILES_H

#include <stdint.h>

#include "platform/files.h"

struct PlatLookupCounts {
    uint64_t directory_opens;  // directories opened to read their names
    uint64_t stats;            // entries asked for their time and size
};

// PlatFindFirst, adding what it does to *counts.
PlatLookup PlatFindFirstCounted(const char *path, PlatFindData *data, PlatLookupCounts *counts);

#endif
