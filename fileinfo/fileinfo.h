// File attribute queries: existence, last-write seconds and 64-bit size of
// the first entry matching a path or pattern, and the small text routines
// they rest on.
#ifndef PAIRVEX_FILEINFO_H
#define PAIRVEX_FILEINFO_H

#include <stdint.h>

#include "platform/platform.h"

enum { kBaseNameSize = 260 };

int16_t FileExists(const char *path);
int32_t FileTimeSeconds(const char *path);
int64_t FileSize64(const char *path);

// The seconds value of a UTC calendar time: the date and time read as local
// standard time, zone_west seconds west of UTC; -1 outside 0..2147483647.
int32_t SecondsValue(const PlatFileTime *utc, int32_t zone_west);

// The last component of a path, in a process-wide buffer valid until the
// next call.
const char *BaseName(const char *path);
int16_t HasWildcards(const char *text);
char *CopyBounded(char *dest, const char *src, int32_t limit);
int32_t FindLastChar(const char *text, char c);

#endif
