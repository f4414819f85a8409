// The Windows platform layer with the real calls (run under Wine in CI).
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <windows.h>

#include <string>

namespace {

// Each test gets its own directory under the temp path. TearDown deletes the three names the tests
// may create, then the directory, which must be empty by then.
class Win32LookupTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char base[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
        // The process id in the name keeps runs in separate processes from sharing a directory.
        dir = std::string(base) + "pairvex-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    void TearDown() override
    {
        for (const char *n : {"a.txt", "b.txt", "big"})
            DeleteFileA((dir + "\\" + n).c_str());
        RemoveDirectoryA(dir.c_str());
    }

    // Creates or truncates a file of `size` bytes by moving the file pointer to that size and
    // ending the file there. It then sets the last write to 15 June of `year`, 10:00:00, which
    // SystemTimeToFileTime reads as UTC.
    void Make(const char *name, int64_t size, int year)
    {
        HANDLE h = CreateFileA((dir + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at;
        at.QuadPart = size;
        SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        SYSTEMTIME st = {};
        st.wYear = (WORD)year;
        st.wMonth = 6;
        st.wDay = 15;
        st.wHour = 10;
        FILETIME ft;
        SystemTimeToFileTime(&st, &ft);
        SetFileTime(h, nullptr, nullptr, &ft);
        CloseHandle(h);
    }
};

TEST_F(Win32LookupTest, FindsFilesAndPatterns)
{
    Make("a.txt", 7, 2001);
    Make("b.txt", 9, 2002);
    PlatFindData d;
    ASSERT_EQ(PlatFindFirst((dir + "\\b.txt").c_str(), &d), 1);
    EXPECT_EQ(d.size_low, 9u);
    EXPECT_EQ(d.write_time.year, 2002);
    EXPECT_EQ(d.write_time.month, 6);
    EXPECT_EQ(d.write_time.day, 15);
    EXPECT_EQ(d.write_time.hour, 10);
    // The pattern matches both files, "*.none" matches none, and "" has no full form, so it finds
    // nothing.
    EXPECT_EQ(PlatFindFirst((dir + "\\*.txt").c_str(), &d), 1);
    EXPECT_EQ(PlatFindFirst((dir + "\\*.none").c_str(), &d), 0);
    EXPECT_EQ(PlatFindFirst("", &d), 0);
}

TEST_F(Win32LookupTest, SixtyFourBitSize)
{
    // (4 << 30) + 1 = 4294967297 = 0x100000001, which splits into a high half of 1 and a low half
    // of 1.
    Make("big", (4ll << 30) + 1, 2001);
    PlatFindData d;
    ASSERT_EQ(PlatFindFirst((dir + "\\big").c_str(), &d), 1);
    EXPECT_EQ(d.size_high, 1u);
    EXPECT_EQ(d.size_low, 1u);
}

TEST(Win32Zone, StandardOffsetOfTz)
{
    // The offset west is the negated POSIX offset in seconds: EST5 gives 5 × 3600 = 18000, CET-1
    // gives -3600, and IST-5:30 gives -(5 × 3600 + 30 × 60) = -19800.
    const struct {
        const char *tz;
        int32_t west;
    } cases[] = {{"TZ=UTC0", 0}, {"TZ=EST5EDT", 18000}, {"TZ=CET-1CEST", -3600}, {"TZ=IST-5:30", -19800}};
    for (const auto &c : cases) {
        _putenv(c.tz);
        EXPECT_EQ(PlatStandardOffsetWest(), c.west) << c.tz;
    }
}

}  // namespace
