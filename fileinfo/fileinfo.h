// File attribute queries: existence, last-write seconds and 64-bit size of
// the first entry matching a path or pattern.
#ifndef PAIRVEX_FILEINFO_H
#define PAIRVEX_FILEINFO_H

#include <stdint.h>

#include "platform/files.h"

// A last-write time that the platform could not read: below every real
// time, and its own day number and time of day.
const int64_t kUnreadableTime = kPlatNoDate;

// What one lookup told of a name.  Every question about the name is
// answered from it, so that a file that changes while the program runs
// is seen as it was at one moment.
struct FileRecord {
    PlatLookup lookup;  // found, not found, or failed
    PlatFindData data;  // what the lookup told of the first match
};

// Looks the name up, once, and keeps what the lookup told in record.
void LookUpFile(const char *path, FileRecord *record);
// 1 when at least one entry matched the path or pattern, else 0.
int16_t FileExists(const FileRecord *record);
// The seconds value (SecondsValue) of the first match's last-write time in
// the zone zone_west; kUnreadableTime when nothing matched or the time
// cannot be read.
int64_t FileTimeSeconds(const FileRecord *record, int32_t zone_west);
// The first match's size in bytes; 0 for a wildcard in the last component,
// or no match (an empty path matches nothing).
int64_t FileSize64(const FileRecord *record);

// The seconds value of a UTC time (seconds from 1970 on the UTC calendar):
// L = U - Z, the seconds from 1970-01-01 00:00:00 on the local
// standard-time calendar, where zone_west (Z) is the standard-time offset
// in seconds west of UTC.  Any year; negative before 1970.
// kUnreadableTime for a time the platform could not read.
int64_t SecondsValue(int64_t utc, int32_t zone_west);
// The day of a seconds value, floor(seconds / 86400): day 0 is 1970-01-01.
int64_t DayNumber(int64_t seconds);
// The time of day of a seconds value, 0 to 86399 seconds after midnight.
int64_t TimeOfDay(int64_t seconds);

#endif
