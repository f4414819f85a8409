// The seconds value: a UTC calendar time read as local standard time.
//
// Computed here rather than with mktime, so that no platform's historical
// offsets, daylight rules or 64-bit range can change it: one constant offset
// for every date, -1 outside the signed 32-bit range.
#include "fileinfo/fileinfo.h"

// Days from 1970-01-01 to a proleptic Gregorian date.
static int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                // [0, 399]
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1; // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return era * 146097 + doe - 719468;
}

int32_t SecondsValue(const PlatFileTime *utc, int32_t zone_west)
{
    if (!utc || !utc->valid)
        return -1;
    const int64_t u = DaysFromCivil(utc->year, utc->month, utc->day) * 86400 +
                      (int64_t)utc->hour * 3600 + (int64_t)utc->minute * 60 + utc->second;
    if (u > INT32_MAX)
        return -1;
    const int64_t s = u + zone_west;
    if (s < 0 || s > INT32_MAX)
        return -1;
    return (int32_t)s;
}
