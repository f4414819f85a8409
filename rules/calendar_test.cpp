/*
 * Checks UtcSeconds against known second counts: each row holds a UTC calendar time and the
 * seconds since 1970 it must give, and the loop compares them, naming the date of any row that
 * differs.
 */
#include "rules/calendar.h"

#include <gtest/gtest.h>

namespace {

// Dates around the epoch, 32-bit limits, leap days and the turn of 400-year
// eras, before year 0 and far past it.
TEST(UtcSeconds, AnyYear)
{
    // Every field is 64-bit, as in UtcSeconds, so years beyond the 32-bit range fit.
    const struct {
        int64_t year, month, day, hour, minute, second;
        int64_t seconds;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {1969, 12, 31, 23, 59, 59, -1},
        {2024, 2, 29, 12, 34, 56, 1709210096},
        {2024, 7, 1, 0, 0, 0, 1719792000},
        {2038, 1, 19, 3, 14, 7, INT32_MAX},
        {2038, 1, 19, 3, 14, 8, 2147483648LL},
        {1960, 1, 1, 0, 0, 0, -315619200},
        {1601, 1, 1, 0, 0, 0, -11644473600LL},
        {1600, 2, 29, 0, 0, 0, -11670998400LL},
        {2000, 2, 29, 0, 0, 0, 951782400},
        {2000, 3, 1, 0, 0, 0, 951868800},
        {0, 1, 1, 0, 0, 0, -62167219200LL},
        {0, 3, 1, 0, 0, 0, -62162035200LL},
        {30827, 12, 31, 23, 59, 59, 910670515199LL},
        {-400, 2, 29, 0, 0, 0, -74784902400LL},
        {-400, 3, 1, 0, 0, 0, -74784816000LL},
        {-401, 12, 31, 0, 0, 0, -74790086400LL},
        {INT32_MAX, 12, 31, 23, 59, 59, 67767976233532799LL},
        {INT32_MIN, 1, 1, 0, 0, 0, -67768100567971200LL},
        {INT32_MAX + 1900LL, 12, 31, 23, 59, 59, 67768036191676799LL},
        {INT32_MIN + 1900LL, 1, 1, 0, 0, 0, -67768040609740800LL},
    };
    // Neighbouring rows check the boundaries: 2038-01-19 03:14:07 gives INT32_MAX and one second
    // later 2147483648, while 2000-02-29 and 2000-03-01, like -400-02-29 and -400-03-01, lie 86400
    // seconds apart.
    for (const auto &c : cases) {
        EXPECT_EQ(UtcSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
