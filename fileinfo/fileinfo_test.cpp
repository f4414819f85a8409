#include "fileinfo/fileinfo.h"

#include <gtest/gtest.h>

#include "platform/platform-fake.h"

namespace {

TEST(SecondsValue, UtcCalendarReadAsLocalStandardTime)
{
    struct Case {
        PlatFileTime utc;
        int32_t zone_west;
        int32_t seconds;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0, 1}, 0, 0},
        {{2024, 2, 29, 12, 34, 56, 1}, 0, 1709210096},
        {{2024, 7, 1, 0, 0, 0, 1}, 18000, 1719792000 + 18000},  // no daylight saving
        {{2024, 1, 1, 0, 0, 0, 1}, -3600, 1704067200 - 3600},
        {{2024, 1, 1, 0, 0, 0, 1}, -19800, 1704067200 - 19800},
        {{2038, 1, 19, 3, 14, 7, 1}, 0, INT32_MAX},
        {{2038, 1, 19, 3, 14, 8, 1}, 0, -1},
        {{2038, 1, 19, 3, 14, 8, 1}, -3600, -1},  // U itself is past the range
        {{2038, 1, 19, 2, 14, 8, 1}, 3600, -1},   // S past the range
        {{1969, 12, 31, 23, 0, 0, 1}, 3600, 0},   // before 1970 in UTC, not in S
        {{1970, 1, 1, 0, 30, 0, 1}, -3600, -1},
        {{1601, 1, 1, 0, 0, 0, 1}, 0, -1},
        {{30827, 12, 31, 23, 59, 59, 1}, 0, -1},
        {{2024, 1, 1, 0, 0, 0, 0}, 0, -1},  // the time could not be split
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SecondsValue(&c.utc, c.zone_west), c.seconds)
            << c.utc.year << "-" << c.utc.month << "-" << c.utc.day << " zone " << c.zone_west;
    }
}

// Five hours west: 13:00 and 15:00 local standard time on one day are
// 18:00 and 20:00 UTC, and fall on different days of the seconds value.
TEST(SecondsValue, DayBoundaryFollowsTheOffset)
{
    const PlatFileTime at13 = {2024, 3, 5, 18, 0, 0, 1};
    const PlatFileTime at15 = {2024, 3, 5, 20, 0, 0, 1};
    const int32_t s13 = SecondsValue(&at13, 18000), s15 = SecondsValue(&at15, 18000);
    EXPECT_EQ(s15 / 86400, s13 / 86400 + 1);
    EXPECT_EQ(s13 % 86400, 23 * 3600);
    EXPECT_EQ(s15 % 86400, 1 * 3600);
    EXPECT_EQ(SecondsValue(&at13, 0) / 86400, SecondsValue(&at15, 0) / 86400);
}

class QueriesTest : public ::testing::Test {
protected:
    void SetUp() override { FakeReset(); }
};

TEST_F(QueriesTest, SizeIsSixtyFourBits)
{
    FakePlatform().files["big"] = FakeEntry(2020, 1, 1, 0, 0, 0, (4ull << 30) + 1);
    EXPECT_EQ(FileSize64("big"), (int64_t)(4ull << 30) + 1);
    FakePlatform().files["huge"] = FakeEntry(2020, 1, 1, 0, 0, 0, 0xFFFFFFFF00000000ull);
    EXPECT_LT(FileSize64("huge"), 0);  // compared as signed
}

TEST_F(QueriesTest, SizeWithoutLookup)
{
    FakePlatform().files["d*r/f?"] = FakeEntry(2020, 1, 1, 0, 0, 0, 5);
    FakePlatform().files["d*r/f"] = FakeEntry(2020, 1, 1, 0, 0, 0, 5);
    EXPECT_EQ(FileSize64(""), 0);
    EXPECT_EQ(FileSize64(nullptr), 0);
    EXPECT_EQ(FileSize64("d*r/f?"), 0);
    EXPECT_EQ(FileSize64("a\\b?/c"), 0);
    EXPECT_TRUE(FakePlatform().lookups.empty());
    // A wildcard in a directory component does not stop the lookup.
    EXPECT_EQ(FileSize64("d*r/f"), 5);
    EXPECT_EQ(FileSize64("missing"), 0);
    EXPECT_EQ(FakePlatform().lookups, std::vector<std::string>({"d*r/f", "missing"}));
}

TEST_F(QueriesTest, ExistsAndTimePassEveryPathOn)
{
    FakePlatform().zone_west = -3600;
    FakePlatform().files["x"] = FakeEntry(1970, 1, 2, 0, 0, 0);
    EXPECT_EQ(FileExists(""), 0);
    EXPECT_EQ(FileExists("x"), 1);
    EXPECT_EQ(FileTimeSeconds("x"), 86400 - 3600);
    EXPECT_EQ(FileTimeSeconds(""), -1);
    EXPECT_EQ(FakePlatform().lookups, std::vector<std::string>({"", "x", "x", ""}));
}

}  // namespace
