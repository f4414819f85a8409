// Last-write times on the local standard-time calendar.
//
// Computed here rather than with mktime, so that no platform's historical
// offsets, daylight rules or time_t range can change it: one constant offset
// for every date, and any year the platform can report.
#include "fileinfo/fileinfo.h"

namespace {

const int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a proleptic Gregorian date, for the year of any
// 64-bit time.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                // [0, 399]
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1; // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return era * 146097 + doe - 719468;
}

}  // namespace

int64_t SecondsValue(const PlatFileTime *utc, int32_t zone_west)
{
    if (!utc || !utc->valid)
        return kUnreadableTime;
    // Years are those of 64-bit times, the other fields at most 32 bits:
    // neither sum comes near the 64-bit limit.
    const int64_t u = DaysFromCivil(utc->year, utc->month, utc->day) * kSecondsPerDay +
                      (int64_t)utc->hour * 3600 + (int64_t)utc->minute * 60 + utc->second;
    return u - zone_west;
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
