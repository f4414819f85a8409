// The proleptic Gregorian calendar in UTC, written once: the Windows lookup
// turns its SYSTEMTIME into seconds with it, the Linux lookup finds the
// years the C library's calendar holds, and the tests make times of dates.
#ifndef PAIRVEX_RULES_CALENDAR_H
#define PAIRVEX_RULES_CALENDAR_H

#include <stdint.h>

// The seconds from 1970-01-01 00:00:00 UTC to a UTC calendar time (month
// 1 to 12, day 1 to 31), in any year of a 64-bit time; negative before
// 1970.  Years are counted in eras of 400 years from 0000-03-01.
constexpr int64_t UtcSeconds(int64_t year, int64_t month, int64_t day, int64_t hour,
                             int64_t minute, int64_t second)
{
    const int64_t y = year - (month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                        // [0, 399]
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;  // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                 // [0, 146096]
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

#endif
