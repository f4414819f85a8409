// The Linux stand-ins on a real file system and with real zones.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

// Each test gets its own fresh directory from mkdtemp, removed with rm -rf in TearDown.
class PosixLookupTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char tmpl[] = "/tmp/pairvex-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { system(("rm -rf '" + dir + "'").c_str()); }

    // A file of `size` bytes written at `mtime` (seconds since the epoch).
    void Make(const std::string &name, off_t size, time_t mtime)
    {
        const std::string path = dir + "/" + name;
        int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        // ftruncate sets the size without writing data, so even the large file costs no write.
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
        // Access and modification times both become mtime. Flags 0 mean links are followed.
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Size of the first match, or -1 when nothing matches.
    int64_t First(const std::string &pattern)
    {
        PlatFindData d;
        // A not-found result converts to false here, since kPlatNotFound compares equal to 0 in
        // the checks below.
        if (!PlatFindFirst((dir + "/" + pattern).c_str(), &d))
            return -1;
        // The 64-bit size is rebuilt from its high and low halves.
        return (int64_t)(((uint64_t)d.size_high << 32) | d.size_low);
    }
};

TEST_F(PosixLookupTest, PlainPathIsOneStat)
{
    // 86400 * 365 seconds is 365 days after the epoch. 1970 is not a leap year, so that is
    // 1971-01-01 UTC.
    Make("a.txt", 7, 86400 * 365);
    PlatFindData d;
    ASSERT_EQ(PlatFindFirst((dir + "/a.txt").c_str(), &d), 1);
    EXPECT_EQ(d.size_low, 7u);
    EXPECT_EQ(d.write_time.year, 1971);
    EXPECT_EQ(d.write_time.month, 1);
    EXPECT_EQ(d.write_time.day, 1);
    EXPECT_EQ(PlatFindFirst((dir + "/missing").c_str(), &d), 0);
    // An empty path has no wildcard, so its single stat fails.
    EXPECT_EQ(PlatFindFirst("", &d), 0);
    // Brackets are literal without "*" or "?".
    Make("b[1]", 3, 0);
    EXPECT_EQ(First("b[1]"), 3);
}

TEST_F(PosixLookupTest, FirstMatchInByteOrder)
{
    Make("m.txt", 2, 0);
    Make("B.txt", 3, 0);
    Make("z.txt", 4, 0);
    Make("a.txt", 5, 0);
    Make(".hidden.txt", 6, 0);
    // Names are compared as bytes, and "B" (0x42) comes before "a" (0x61), so B.txt with 3 bytes
    // is first.
    EXPECT_EQ(First("*.txt"), 3);  // "B" sorts before "a"
    EXPECT_EQ(First("?.txt"), 3);
    EXPECT_EQ(First("[amz]*.txt"), 5);
    EXPECT_EQ(First("[amz].txt"), -1);  // no "*" or "?": a literal name
    EXPECT_EQ(First("*.none"), -1);
    EXPECT_EQ(First(".h*"), 6);  // an explicit dot matches a leading dot
    // A pattern that starts with "*" never matches a leading dot.
    EXPECT_EQ(First("*hidden*"), -1);
}

TEST_F(PosixLookupTest, LinksAndDirectories)
{
    Make("target", 9, 0);
    // stat follows the link, so link reports target's 9 bytes while dangling is not found.
    ASSERT_EQ(symlink((dir + "/target").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/nowhere").c_str(), (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    EXPECT_EQ(First("link"), 9);
    EXPECT_EQ(First("dangling"), -1);
    // Only existence is checked, because a directory's size varies by file system.
    EXPECT_GE(First("sub"), 0);
    EXPECT_GE(First("su?"), 0);
    // A dangling first name gives way to the next match that exists.
    EXPECT_EQ(First("[dt]*"), 9);
}

TEST_F(PosixLookupTest, WildcardsInDirectories)
{
    ASSERT_EQ(mkdir((dir + "/d1").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/d2").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/d2/e").c_str(), 0755), 0);
    Make("d2/x.log", 11, 0);
    Make("d2/e/y.log", 12, 0);
    EXPECT_EQ(First("d*/x.log"), 11);  // d1 has none: d2 decides
    EXPECT_EQ(First("d?/*.log"), 11);
    // The pattern has three levels. In d2, "?" matches only the directory "e", and "*.log" then
    // finds y.log.
    EXPECT_EQ(First("d*/?/*.log"), 12);
    EXPECT_EQ(First("d*/none"), -1);
}

TEST_F(PosixLookupTest, SixtyFourBitSize)
{
    // The size is 4294967297 bytes, so size_high and size_low are both 1.
    Make("big", (off_t)(4ll << 30) + 1, 0);
    EXPECT_EQ(First("big"), (4ll << 30) + 1);
}

TEST(PosixZone, StandardOffsetOfTz)
{
    // The west offset is the standard one, in seconds. EST5 gives 5 x 3600 = 18000, CET-1 gives
    // -3600, and +05:30 gives -19800.
    const struct {
        const char *tz;
        int32_t west;
    } cases[] = {
        {"UTC0", 0}, {"EST5EDT", 18000}, {"CET-1CEST", -3600}, {"<+0530>-5:30", -19800},
    };
    const char *saved = getenv("TZ");
    // The value is copied because setenv may invalidate getenv's pointer. The final tzset makes
    // later tests see the restored zone.
    const std::string keep = saved ? saved : "";
    for (const auto &c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(PlatStandardOffsetWest(), c.west) << c.tz;
    }
    if (saved)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
