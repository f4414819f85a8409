#include "fileinfo/fileinfo.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "rules/calendar.h"

namespace {

// L = U - Z: the UTC time moved onto the local standard-time calendar, in
// any year, one offset for every date.
TEST(SecondsValue, LocalStandardTimeInAnyYear)
{
    struct Case {
        int64_t utc;
        int32_t zone_west;
        int64_t seconds;
    } cases[] = {
        {UtcSeconds(1970, 1, 1, 0, 0, 0), 0, 0},
        {UtcSeconds(2024, 2, 29, 12, 34, 56), 0, 1709210096},
        {UtcSeconds(2024, 7, 1, 0, 0, 0), 18000, 1719792000 - 18000},  // no daylight saving
        {UtcSeconds(2024, 1, 1, 0, 0, 0), -3600, 1704067200 + 3600},
        {UtcSeconds(2024, 1, 1, 0, 0, 0), -19800, 1704067200 + 19800},
        {UtcSeconds(2024, 1, 1, 0, 0, 0), -20700, 1704067200 + 20700},
        {UtcSeconds(2038, 1, 19, 3, 14, 7), 0, INT32_MAX},
        {UtcSeconds(2038, 1, 19, 3, 14, 8), 0, 2147483648LL},  // past 32 bits
        {UtcSeconds(2038, 1, 19, 3, 14, 8), 3600, 2147483648LL - 3600},
        {UtcSeconds(1969, 12, 31, 23, 59, 59), 0, -1},
        {UtcSeconds(1969, 12, 31, 23, 0, 0), -3600, 0},  // 00:00 local, an hour east
        {UtcSeconds(1970, 1, 1, 0, 30, 0), 3600, -1800},  // 23:30 of 1969, an hour west
        {UtcSeconds(1960, 1, 1, 0, 0, 0), 0, -315619200},
        {UtcSeconds(1601, 1, 1, 0, 0, 0), 0, -11644473600LL},
        {UtcSeconds(1600, 2, 29, 0, 0, 0), 0, -11670998400LL},
        {UtcSeconds(2000, 2, 29, 0, 0, 0), 0, 951782400},
        {UtcSeconds(30827, 12, 31, 23, 59, 59), 0, 910670515199LL},
        // Year -400 is a leap year, and a multiple of 400 below zero: its
        // 29 February and 1 March are two days.
        {UtcSeconds(-400, 2, 29, 0, 0, 0), 0, -74784902400LL},
        {UtcSeconds(-400, 3, 1, 0, 0, 0), 0, -74784816000LL},
        {UtcSeconds(-401, 12, 31, 0, 0, 0), 0, -74790086400LL},
        {UtcSeconds(INT32_MAX, 12, 31, 23, 59, 59), -50400, 67767976233532799LL + 50400},
        {UtcSeconds(INT32_MIN, 1, 1, 0, 0, 0), 43200, -67768100567971200LL - 43200},
        {kPlatNoDate, 0, kUnreadableTime},  // the time could not be read
        {kPlatNoDate, -3600, kUnreadableTime},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SecondsValue(c.utc, c.zone_west), c.seconds) << c.utc << " zone " << c.zone_west;
}

// Days and times of day divide downward: before 1970 the day is negative
// and the time of day is still the clock time.
TEST(SecondsValue, DayNumberAndTimeOfDayFloor)
{
    const struct {
        int64_t seconds, day, time;
    } cases[] = {
        {0, 0, 0},
        {86399, 0, 86399},
        {86400, 1, 0},
        {-1, -1, 86399},
        {-86400, -1, 0},
        {-86401, -2, 86399},
        {-315619200 + 3661, -3653, 3661},  // 1960-01-01 01:01:01
        {2147483648LL, 24855, 11648},      // 2038-01-19 03:14:08
        {INT64_MAX, INT64_MAX / 86400, INT64_MAX % 86400},
        {INT64_MIN + 1, INT64_MIN / 86400 - 1, (INT64_MIN + 1) % 86400 + 86400},
        {kUnreadableTime, kUnreadableTime, kUnreadableTime},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DayNumber(c.seconds), c.day) << c.seconds;
        EXPECT_EQ(TimeOfDay(c.seconds), c.time) << c.seconds;
    }
}

// Five hours west: 13:00 and 15:00 local standard time on one day are
// 18:00 and 20:00 UTC; they share a day, and the later has the larger time
// of day.  Nine hours east, 15:00 UTC is already midnight of the next day.
TEST(SecondsValue, DayBoundaryIsLocalMidnight)
{
    const int64_t at18 = UtcSeconds(2024, 3, 5, 18, 0, 0);
    const int64_t at20 = UtcSeconds(2024, 3, 5, 20, 0, 0);
    const int64_t west13 = SecondsValue(at18, 18000), west15 = SecondsValue(at20, 18000);
    EXPECT_EQ(DayNumber(west13), DayNumber(west15));
    EXPECT_EQ(TimeOfDay(west13), 13 * 3600);
    EXPECT_EQ(TimeOfDay(west15), 15 * 3600);

    const int64_t at14 = UtcSeconds(2024, 3, 5, 14, 59, 59);
    const int64_t at15 = UtcSeconds(2024, 3, 5, 15, 0, 0);
    const int64_t east23 = SecondsValue(at14, -32400), east00 = SecondsValue(at15, -32400);
    EXPECT_EQ(DayNumber(east00), DayNumber(east23) + 1);
    EXPECT_EQ(TimeOfDay(east23), 86399);
    EXPECT_EQ(TimeOfDay(east00), 0);
    EXPECT_EQ(DayNumber(east23), DayNumber(SecondsValue(at14, 0)));
}

class QueriesTest : public ::testing::Test {
protected:
    Fake<FakeFiles> files;

    FileRecord LookedUp(const char *path)
    {
        FileRecord r;
        LookUpFile(path, &r);
        return r;
    }
};

TEST_F(QueriesTest, SizeIsSixtyFourBits)
{
    files.entries["big"] = FakeEntry(2020, 1, 1, 0, 0, 0, (4ull << 30) + 1);
    FileRecord r = LookedUp("big");
    EXPECT_EQ(FileSize64(&r), (int64_t)(4ull << 30) + 1);
    files.entries["huge"] = FakeEntry(2020, 1, 1, 0, 0, 0, 0xFFFFFFFF00000000ull);
    r = LookedUp("huge");
    EXPECT_LT(FileSize64(&r), 0);  // compared as signed
}

// Every answer comes from the one lookup: none of the queries looks again.
TEST_F(QueriesTest, OneLookupAnswersEveryQuery)
{
    files.entries["x"] = FakeEntry(1970, 1, 2, 0, 0, 0, 5);
    const FileRecord r = LookedUp("x");
    EXPECT_EQ(FileExists(&r), 1);
    EXPECT_EQ(FileTimeSeconds(&r, -3600), 86400 + 3600);
    EXPECT_EQ(FileSize64(&r), 5);
    EXPECT_EQ(files.lookups, std::vector<std::string>({"x"}));
}

TEST_F(QueriesTest, SizeRules)
{
    files.entries["d*r/f?"] = FakeEntry(2020, 1, 1, 0, 0, 0, 5);
    files.entries["d*r/f"] = FakeEntry(2020, 1, 1, 0, 0, 0, 5);
    const struct {
        const char *path;
        int64_t size;
    } cases[] = {
        {"d*r/f?", 0},  // a wildcard in the last component
        {"d*r/f", 5},   // in a directory only: the lookup decides
        {"", 0},        // an empty path names nothing
        {"missing", 0},
    };
    for (const auto &c : cases) {
        const FileRecord r = LookedUp(c.path);
        EXPECT_EQ(FileSize64(&r), c.size) << c.path;
    }
}

// Not found, and a lookup that failed: nothing exists, the time is
// unreadable, the size 0.
TEST_F(QueriesTest, NothingFound)
{
    files.failures["sick"] = "Input/output error";
    for (const char *path : {"missing", "sick"}) {
        const FileRecord r = LookedUp(path);
        EXPECT_EQ(FileExists(&r), 0) << path;
        EXPECT_EQ(FileTimeSeconds(&r, 0), kUnreadableTime) << path;
        EXPECT_EQ(FileSize64(&r), 0) << path;
    }
}

}  // namespace
