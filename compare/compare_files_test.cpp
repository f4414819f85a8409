#include "compare/compare.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace {

const int32_t kDay = 86400;

class CompareFilesTest : public ::testing::Test {
protected:
    Fake<FakeFiles> files;
    Fake<FakeOutput> output;

    // A file whose seconds value (zone 0) is `seconds` from the epoch.
    void File(const char *name, int64_t seconds, uint64_t size)
    {
        files.entries[name] = {seconds, size, false, nullptr};
    }

    int Run(CompareMode mode, int16_t verbose = 0, int16_t crlf = 0, int16_t debug = 0,
            const char *f1 = "a", const char *f2 = "b")
    {
        Options o = {mode, verbose, crlf, debug};
        return CompareFiles(&o, f1, f2);
    }

    std::string &Out() { return output.out; }
};

TEST_F(CompareFilesTest, MissingFilesStopTheQueries)
{
    EXPECT_EQ(Run(kModeSize, 0, 1, 1), kOutcomeNotFound);
    EXPECT_EQ(Out(), "File a not found\n");
    EXPECT_EQ(files.lookups, std::vector<std::string>({"a"}));

    File("a", 0, 1);
    Out().clear();
    files.lookups.clear();
    EXPECT_EQ(Run(kModeSize, 1, 0, 1), kOutcomeNotFound);
    EXPECT_EQ(Out(), "File b not found\n");
    EXPECT_EQ(files.lookups, std::vector<std::string>({"a", "b"}));
}

// Each name is looked up once, in every mode, and the zone read once: a
// file that changes meanwhile is judged as it was at one moment.
TEST_F(CompareFilesTest, OneLookupPerName)
{
    File("a", 100, 1);
    File("b", 200, 2);
    for (CompareMode mode : {kModeDate, kModeTime, kModeDateTime, kModeSize, kModeAll}) {
        files.lookups.clear();
        files.zone_reads = 0;
        Run(mode, 1, 0, 1);
        EXPECT_EQ(files.lookups, std::vector<std::string>({"a", "b"})) << mode;
        EXPECT_EQ(files.zone_reads, 1) << mode;
    }
}

// The zone is read only where times are compared or shown: never for a
// size comparison without /DEBUG.
TEST_F(CompareFilesTest, ZoneReadOnlyForTimes)
{
    File("a", 100, 1);
    File("b", 200, 2);
    const struct {
        CompareMode mode;
        int16_t debug;
        int reads;
    } rows[] = {
        {kModeSize, 0, 0},     {kModeSize, 1, 1},     {kModeDate, 0, 1}, {kModeTime, 0, 1},
        {kModeDateTime, 0, 1}, {kModeAll, 0, 1},
    };
    for (const auto &row : rows) {
        files.zone_reads = 0;
        Run(row.mode, 0, 0, row.debug);
        EXPECT_EQ(files.zone_reads, row.reads) << row.mode << " debug " << row.debug;
    }
}

// A lookup that could not tell whether the name exists is no "not found":
// the reason goes to standard error, the run ends with 255, and the other
// name is not looked at after a failure of the first.
TEST_F(CompareFilesTest, LookupFailureIsUnexpected)
{
    File("b", 1, 1);
    files.failures["a"] = "Cannot allocate memory";
    EXPECT_EQ(Run(kModeSize, 0, 1, 1), 255);
    EXPECT_EQ(Out(), "255\n");
    EXPECT_EQ(output.err, "pairvex: a: Cannot allocate memory\n");
    EXPECT_EQ(files.lookups, std::vector<std::string>({"a"}));

    File("a", 1, 1);
    files.failures.clear();
    files.failures["b"] = "Input/output error";
    output.err.clear();
    Out().clear();
    EXPECT_EQ(Run(kModeDate, 1), 255);
    EXPECT_EQ(Out(), "Pairvex: An unexpected error occurred (255)\n");
    EXPECT_EQ(output.err, "pairvex: b: Input/output error\n");
}

// The sizes of patterns whose last component holds a wildcard are 0,
// whatever the first match's size; a wildcard only in a directory does not
// count.
TEST_F(CompareFilesTest, PatternSizeIsZero)
{
    File("d*r/f?", 1, 7);
    File("d*r/f", 1, 5);
    EXPECT_EQ(Run(kModeSize, 1, 0, 0, "d*r/f?", "d*r/f"), 2);
    EXPECT_EQ(Out(), "File d*r/f? (0) is smaller than d*r/f (5) (2)\n");
}

TEST_F(CompareFilesTest, Verdicts)
{
    const int64_t noon = 3 * kDay + 12 * 3600;
    struct Case {
        CompareMode mode;
        int64_t t1, t2;
        uint64_t size1, size2;
        int outcome;
        const char *sentence;
    } cases[] = {
        {kModeDate, noon, noon + 3600, 1, 1, 0, "File a and b have the same date (0)\n"},
        {kModeDate, noon + kDay, noon, 1, 1, 1, "File a as a newer date than b (1)\n"},
        {kModeDate, 2 * kDay - 1, 2 * kDay, 1, 1, 2, "File a has an older date than b (2)\n"},
        {kModeTime, noon, noon + 2 * kDay, 1, 1, 0, "File a and b have the same time (0)\n"},
        {kModeTime, noon + 1, noon + kDay, 1, 1, 1, "File a has a newer time than b (1)\n"},
        {kModeTime, noon + kDay, noon + 1, 1, 1, 2, "File a has an older time than b (2)\n"},
        {kModeDateTime, noon, noon, 1, 2, 0, "File a and b have the same date and time (0)\n"},
        {kModeDateTime, noon + 1, noon, 1, 1, 1, "File a has a newer date and time than b (1)\n"},
        {kModeDateTime, noon, noon + 1, 1, 1, 2, "File a has a older date and time than b (2)\n"},
        {kModeSize, noon, noon + 5, 7, 7, 0, "File a and b are the same size (7) (0)\n"},
        {kModeSize, noon, noon, 1ull << 32, 0, 1, "File a (4294967296) is larger than b (0) (1)\n"},
        {kModeSize, noon, noon, 3, 5000000000ull, 2, "File a (3) is smaller than b (5000000000) (2)\n"},
        {kModeAll, noon, noon, 9, 9, 0, "File a and b have the same date, time and size (0)\n"},
        {kModeAll, noon, noon + 9, 10, 9, 1, "File a (10) is larger than b (9) (1)\n"},
        {kModeAll, noon + 9, noon, 8, 9, 2, "File a (8) is smaller than b (9) (2)\n"},
        // Equal sizes, different times: the date-and-time verdict.
        {kModeAll, noon + 1, noon, 9, 9, 1, "File a has a newer date and time than b (1)\n"},
        {kModeAll, noon, noon + 1, 9, 9, 2, "File a has an older date and time than b (2)\n"},
    };
    for (const Case &c : cases) {
        File("a", c.t1, c.size1);
        File("b", c.t2, c.size2);
        for (int16_t verbose = 0; verbose <= 1; verbose++) {
            for (int16_t crlf = 0; crlf <= 1; crlf++) {
                Out().clear();
                EXPECT_EQ(Run(c.mode, verbose, crlf), c.outcome) << c.sentence;
                const std::string bare = std::to_string(c.outcome) + (crlf ? "\n" : "");
                EXPECT_EQ(Out(), verbose ? c.sentence : bare);
            }
        }
    }
}

// Times before 1970 and after 2038 are ordinary times: days and times of
// day divide downward, and /DEBUG writes the full 64-bit values.  A time
// that cannot be read is below every real one, in every mode.
TEST_F(CompareFilesTest, TimesInAnyYear)
{
    const PlatFindData before_epoch = FakeEntry(1969, 12, 31, 23, 59, 59);  // -1
    const PlatFindData epoch = FakeEntry(1970, 1, 1, 0, 0, 0);
    const PlatFindData in1960 = FakeEntry(1960, 1, 1, 0, 0, 0);
    const PlatFindData in2000 = FakeEntry(2000, 1, 1, 0, 0, 0);
    const PlatFindData in2040 = FakeEntry(2040, 1, 1, 0, 0, 1);
    PlatFindData unreadable = FakeEntry(2040, 1, 1, 0, 0, 0);
    unreadable.write_time = kPlatNoDate;
    const struct {
        PlatFindData a, b;
        CompareMode mode;
        const char *out;
    } cases[] = {
        {before_epoch, epoch, kModeDate, "Debug: Compare t1:-1  t2:0\ntcmp1:-1  tcmp2:0\n2"},
        {before_epoch, epoch, kModeTime, "Debug: Compare t1:-1  t2:0\ntcmp1:86399  tcmp2:0\n1"},
        {before_epoch, epoch, kModeDateTime, "Debug: Compare t1:-1  t2:0\n2"},
        {in1960, before_epoch, kModeDate,
         "Debug: Compare t1:-315619200  t2:-1\ntcmp1:-3653  tcmp2:-1\n2"},
        {in2040, in2000, kModeDateTime, "Debug: Compare t1:2208988801  t2:946684800\n1"},
        {in2040, in2000, kModeDate,
         "Debug: Compare t1:2208988801  t2:946684800\ntcmp1:25567  tcmp2:10957\n1"},
        {in2040, in2000, kModeTime,
         "Debug: Compare t1:2208988801  t2:946684800\ntcmp1:1  tcmp2:0\n1"},
        {unreadable, in1960, kModeDateTime,
         "Debug: Compare t1:-9223372036854775808  t2:-315619200\n2"},
        {unreadable, in1960, kModeDate,
         "Debug: Compare t1:-9223372036854775808  t2:-315619200\n"
         "tcmp1:-9223372036854775808  tcmp2:-3653\n2"},
        {in1960, unreadable, kModeTime,
         "Debug: Compare t1:-315619200  t2:-9223372036854775808\n"
         "tcmp1:0  tcmp2:-9223372036854775808\n1"},
        {unreadable, unreadable, kModeDateTime,
         "Debug: Compare t1:-9223372036854775808  t2:-9223372036854775808\n0"},
    };
    for (const auto &c : cases) {
        files.entries["a"] = c.a;
        files.entries["b"] = c.b;
        Out().clear();
        Run(c.mode, 0, 0, 1);
        EXPECT_EQ(Out(), c.out);
    }
}

// The day and the time of day are those of the local standard-time clock:
// west of UTC the afternoon stays on its day, east of UTC the evening in
// UTC is already the next morning.
TEST_F(CompareFilesTest, DaysAndTimesOfTheLocalClock)
{
    const struct {
        int32_t zone_west;
        int a_hour, b_hour;  // UTC hours on 2024-03-05
        CompareMode mode;
        int outcome;
    } cases[] = {
        {18000, 18, 20, kModeDate, 0},  // 13:00 and 15:00 local
        {18000, 18, 20, kModeTime, 2},
        {18000, 20, 18, kModeTime, 1},
        {-32400, 14, 15, kModeDate, 2},  // 23:00 and 00:00 the next day
        {-32400, 14, 15, kModeTime, 1},
        {0, 14, 15, kModeDate, 0},
    };
    for (const auto &c : cases) {
        files.zone_west = c.zone_west;
        files.entries["a"] = FakeEntry(2024, 3, 5, c.a_hour, 0, 0);
        files.entries["b"] = FakeEntry(2024, 3, 5, c.b_hour, 0, 0);
        EXPECT_EQ(Run(c.mode), c.outcome) << c.zone_west << " " << c.a_hour << " " << c.mode;
    }
}

TEST_F(CompareFilesTest, DebugTrace)
{
    File("a", kDay + 5, 3);
    File("b", 7, 3);
    const struct {
        CompareMode mode;
        const char *out;
    } cases[] = {
        {kModeSize, "Debug: Compare t1:86405  t2:7\n0"},
        {kModeDateTime, "Debug: Compare t1:86405  t2:7\n1"},
        {kModeDate, "Debug: Compare t1:86405  t2:7\ntcmp1:1  tcmp2:0\n1"},
        {kModeTime, "Debug: Compare t1:86405  t2:7\ntcmp1:5  tcmp2:7\n2"},
        {kModeAll, "Debug: Compare t1:86405  t2:7\ncompare /ALL\n1"},
    };
    for (const auto &c : cases) {
        Out().clear();
        Run(c.mode, 0, 0, 1);
        EXPECT_EQ(Out(), c.out);
    }
}

TEST_F(CompareFilesTest, NamesAreNeverFormats)
{
    File("%s%n", 10, 1);
    File("100%", 10, 1);
    EXPECT_EQ(Run(kModeDate, 1, 0, 0, "%s%n", "100%"), 0);
    EXPECT_EQ(Out(), "File %s%n and 100% have the same date (0)\n");
    Out().clear();
    EXPECT_EQ(Run(kModeSize, 1, 0, 0, "%n", "100%"), 3);
    EXPECT_EQ(Out(), "File %n not found\n");
}

TEST_F(CompareFilesTest, ModeOutsideTheFiveIsUnexpected)
{
    File("a", 1, 1);
    File("b", 1, 1);
    EXPECT_EQ(Run(kModeCount, 0, 1), 255);
    EXPECT_EQ(Out(), "255\n");
    Out().clear();
    EXPECT_EQ(Run(kModeCount, 1, 1), 255);
    EXPECT_EQ(Out(), "Pairvex: An unexpected error occurred (255)\n");
}

}  // namespace
