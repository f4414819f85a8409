// The queries, answered from one lookup per name; none of them prints.
#include "fileinfo/fileinfo.h"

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
    return SecondsValue(&record->data.write_time, zone_west);
}

int64_t FileSize64(const FileRecord *record)
{
    if (record->lookup != kPlatFound || record->data.last_component_wild)
        return 0;
    return (int64_t)(((uint64_t)record->data.size_high << 32) | record->data.size_low);
}
