// The recording fake platform for unit tests: files, zone and standard
// output are set up and inspected through FakePlatform().
#ifndef PAIRVEX_PLATFORM_FAKE_H
#define PAIRVEX_PLATFORM_FAKE_H

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

// Thrown by PlatExit so a test can see the code.
struct FakeExit {
    int code;
};

struct FakeState {
    std::map<std::string, PlatFindData> files;  // path or pattern -> first match
    std::vector<std::string> lookups;           // every PlatFindFirst path, in order
    int32_t zone_west = 0;
    int16_t slash_names_are_files = 0;
    std::string out;                            // everything written to standard output
    int flushes = 0;
};

FakeState &FakePlatform();
void FakeReset();

// A file entry with a UTC last-write time and a size.
PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size = 0);

#endif
