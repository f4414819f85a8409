// The three queries.  Each makes its own lookup and keeps nothing between
// calls; none of them prints.
#include "fileinfo/fileinfo.h"

int16_t FileExists(const char *path)
{
    PlatFindData data;
    return PlatFindFirst(path, &data) ? 1 : 0;
}

int64_t FileTimeSeconds(const char *path)
{
    PlatFindData data;
    // Only reached for names already found; an entry that vanished since
    // counts as unreadable.
    if (!PlatFindFirst(path, &data))
        return kUnreadableTime;
    return SecondsValue(&data.write_time, PlatStandardOffsetWest());
}

int64_t FileSize64(const char *path)
{
    if (!path || !*path)
        return 0;
    if (HasWildcards(BaseName(path)))
        return 0;
    PlatFindData data;
    if (!PlatFindFirst(path, &data))
        return 0;
    return (int64_t)(((uint64_t)data.size_high << 32) | data.size_low);
}
