// The recording fake platform.
#include "platform/platform-fake.h"

#include <stdio.h>

// All the fake routines share this one state; tests set it up and read it through FakePlatform.
static FakeState state;

FakeState &FakePlatform()
{
    return state;
}

void FakeReset()
{
    // Brings every field back to its default: no files, no lookups, no output, zero flushes.
    state = FakeState();
}

PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size)
{
    PlatFindData d = {};
    // The last field sets `valid` to 1; the 64-bit size is split, with the high half taken by
    // shifting right 32.
    d.write_time = {year, month, day, hour, minute, second, 1};
    d.size_high = (uint32_t)(size >> 32);
    d.size_low = (uint32_t)size;
    return d;
}

int16_t PlatFindFirst(const char *path, PlatFindData *data)
{
    // Records the path before the match, so lookups that miss are listed too. Patterns are not
    // expanded; a pattern finds an entry only if it is itself a key.
    state.lookups.push_back(path);
    auto it = state.files.find(path);
    if (it == state.files.end())
        return 0;
    *data = it->second;
    return 1;
}

int32_t PlatStandardOffsetWest()
{
    return state.zone_west;
}

int16_t PlatSlashNamesAreFiles()
{
    return state.slash_names_are_files;
}

int OutVPrintf(const char *format, va_list args)
{
    char buf[65536];
    // Output longer than the buffer is cut short, yet n still gives the full formatted length.
    const int n = vsnprintf(buf, sizeof buf, format, args);
    state.out += buf;
    return n;
}

int OutPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = OutVPrintf(format, args);
    va_end(args);
    return n;
}

void OutPutChar(char c)
{
    state.out += c;
}

void OutFlush()
{
    state.flushes++;
}

void PlatExit(int code)
{
    // Throws instead of ending the process, so a test can catch FakeExit and check the code.
    throw FakeExit{code};
}
