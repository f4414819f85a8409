// The one seam between the program's logic and the operating system.
//
// Every routine the comparison, the console library and the pager need from
// the system is declared here and implemented three times: platform-win32.cpp
// (the real Windows calls), platform-posix.cpp (Linux stand-ins) and
// platform-fake.cpp (a recording fake for the unit tests).
#ifndef PAIRVEX_PLATFORM_H
#define PAIRVEX_PLATFORM_H

#include <stdarg.h>
#include <stdint.h>

// ---- file lookup ----------------------------------------------------------

// Last-write time split into UTC calendar fields.  valid is 0 when the
// platform could not split the time.
struct PlatFileTime {
    int32_t year;      // full year, e.g. 2024
    int32_t month;     // 1..12
    int32_t day;       // 1..31
    int32_t hour;
    int32_t minute;
    int32_t second;
    int16_t valid;
};

// What a lookup tells about the first entry matching a path or pattern.
struct PlatFindData {
    PlatFileTime write_time;
    uint32_t size_high;
    uint32_t size_low;
};

// Looks the path (a name or a pattern) up and describes the first match.
// Returns 1 when at least one entry matches, 0 otherwise.  The search is
// opened and closed within the call.
int16_t PlatFindFirst(const char *path, PlatFindData *data);

// The run-time library's standard-time offset in seconds west of UTC
// (TZ, else the system zone); never a daylight-saving offset.
int32_t PlatStandardOffsetWest();

// ---- command line ---------------------------------------------------------

// 1 when an argument that starts with "/" but matches no switch is a file
// name (absolute paths on Linux); 0 when every "/" argument is a switch.
int16_t PlatSlashNamesAreFiles();

// ---- standard output (the run-time library's buffered stream) ----------

int OutPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
int OutVPrintf(const char *format, va_list args);
void OutPutChar(char c);
void OutFlush();

// Flushes standard output and ends the process with the code.
[[noreturn]] void PlatExit(int code);

#endif
