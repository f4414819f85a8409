// What the Linux file lookup has done so far, for tests that check how much
// of the file system a lookup touches.
#ifndef PAIRVEX_FILES_POSIX_H
#define PAIRVEX_FILES_POSIX_H

#include <stdint.h>

struct PlatLookupCounts {
    uint64_t directory_opens;  // directories opened to read their names
    uint64_t stats;            // entries asked for their time and size
};

// The counts since the process started; every PlatFindFirst adds to them.
PlatLookupCounts PlatLookupCountsSoFar();

#endif
