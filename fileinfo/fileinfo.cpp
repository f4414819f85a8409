// The queries, answered from one lookup per name; none of them prints.
//
// Times are those of the local standard-time calendar, computed here rather
// than with mktime, so that no platform's historical offsets, daylight rules
// or time_t range can change them: one constant offset for every date.
#include "fileinfo/fileinfo.h"

namespace {

const int64_t kSecondsPerDay = 86400;

}  // namespace

void LookUpFile(const char *path, FileRecord *record)
{
    record->data = PlatFindData();
    record->lookup = PlatFindFirst(path, &record->data);
}

int16_t FileExists(const FileRecord *record)
{
    return record->lookup == kPlatFound ? 1 : 0;
}

int64_t FileTimeSeconds(const FileRecord *record, int32_t zone_west)
{
    if (record->lookup != kPlatFound)
        return kUnreadableTime;
    return SecondsValue(record->data.write_time, zone_west);
}

int64_t FileSize64(const FileRecord *record)
{
    if (record->lookup != kPlatFound || record->data.last_component_wild)
        return 0;
    return (int64_t)record->data.size;
}

// A platform's times lie within about 2^56 seconds of 1970: L = U - Z does
// not come near the 64-bit limit.
int64_t SecondsValue(int64_t utc, int32_t zone_west)
{
    return utc == kPlatNoDate ? kUnreadableTime : utc - zone_west;
}

int64_t DayNumber(int64_t seconds)
{
    if (seconds == kUnreadableTime)
        return kUnreadableTime;
    // Floor, not truncation: the second before midnight of 1970-01-01 is
    // on day -1.
    const int64_t q = seconds / kSecondsPerDay;
    return seconds % kSecondsPerDay < 0 ? q - 1 : q;
}

int64_t TimeOfDay(int64_t seconds)
{
    if (seconds == kUnreadableTime)
        return kUnreadableTime;
    const int64_t r = seconds % kSecondsPerDay;
    return r < 0 ? r + kSecondsPerDay : r;
}
