// The Windows platform layer with the real calls (run under Wine in CI).
#include "platform/win32/files.h"
#include "platform/files.h"
#include "platform/win32/utf16.h"
#include "rules/calendar.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

class Win32LookupTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char base[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
        dir = std::string(base) + "pairvex-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    void TearDown() override
    {
        for (const char *n : {"a.txt", "b.txt", "big", "sub\\c.txt"})
            DeleteFileA((dir + "\\" + n).c_str());
        RemoveDirectoryA((dir + "\\sub").c_str());
        RemoveDirectoryA(dir.c_str());
    }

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
        st.wMinute = 20;
        st.wSecond = 30;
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
    ASSERT_EQ(PlatFindFirst((dir + "\\b.txt").c_str(), &d), kPlatFound);
    EXPECT_EQ(d.size, 9u);
    EXPECT_EQ(d.write_time, UtcSeconds(2002, 6, 15, 10, 20, 30));
    EXPECT_EQ(PlatFindFirst((dir + "\\*.txt").c_str(), &d), kPlatFound);
    EXPECT_EQ(PlatFindFirst((dir + "\\*.none").c_str(), &d), kPlatNotFound);
    EXPECT_EQ(PlatFindFirst("", &d), kPlatNotFound);
}

TEST_F(Win32LookupTest, PatternsNeverMatchTheDotEntries)
{
    ASSERT_TRUE(CreateDirectoryA((dir + "\\sub").c_str(), nullptr));
    PlatFindData d;
    // An empty folder holds only "." and "..", which a search yields first.
    for (const char *pattern : {"\\sub\\*", "\\sub\\?", "\\sub\\??", "\\sub\\.*"})
        EXPECT_EQ(PlatFindFirst((dir + pattern).c_str(), &d), kPlatNotFound) << pattern;
    Make("sub\\c.txt", 3, 2003);
    for (const char *pattern : {"\\sub\\*", "\\sub\\?.txt", "\\sub\\*.*"}) {
        ASSERT_EQ(PlatFindFirst((dir + pattern).c_str(), &d), kPlatFound) << pattern;
        EXPECT_EQ(d.size, 3u) << pattern;
        EXPECT_EQ(d.write_time, UtcSeconds(2003, 6, 15, 10, 20, 30)) << pattern;
    }
    // A name without a wildcard is what it names, "." and all.
    ASSERT_EQ(PlatFindFirst(("\\\\?\\" + dir + "\\sub\\.").c_str(), &d), kPlatFound);
    EXPECT_FALSE(d.last_component_wild);
}

// The last component as the lookup reads it: after "/" is made "\" and
// "." and ".." are taken out, or as given for a \\?\ name.
TEST_F(Win32LookupTest, WildcardInTheLastComponentAsTheSystemReadsIt)
{
    Make("a.txt", 7, 2001);
    const struct {
        const char *tail;
        bool wild;
    } cases[] = {
        {"\\a*", true},
        {"\\a*\\.", true},
        {"/a*/.", true},
        {"\\a*\\x\\..", true},
        {"\\a*.", true},
        {"\\a.txt\\.", false},
        {"\\x*\\..\\a.txt", false},
        {"/a.txt", false},
    };
    for (const auto &c : cases) {
        PlatFindData d;
        ASSERT_EQ(PlatFindFirst((dir + c.tail).c_str(), &d), kPlatFound) << c.tail;
        EXPECT_EQ(d.last_component_wild, c.wild) << c.tail;
        EXPECT_EQ(d.size, 7u) << c.tail;
    }
    PlatFindData d;
    ASSERT_EQ(PlatFindFirst(("\\\\?\\" + dir + "\\a*").c_str(), &d), kPlatFound);
    EXPECT_TRUE(d.last_component_wild);
    // No clean-up after \\?\: "a*\." is "." in a folder "a*", which is no
    // pattern and names nothing.
    EXPECT_EQ(PlatFindFirst(("\\\\?\\" + dir + "\\a*\\.").c_str(), &d), kPlatNotFound);
}

TEST_F(Win32LookupTest, SixtyFourBitSize)
{
    Make("big", (4ll << 30) + 1, 2001);
    PlatFindData d;
    ASSERT_EQ(PlatFindFirst((dir + "\\big").c_str(), &d), kPlatFound);
    EXPECT_EQ(d.size, (4ull << 30) + 1);
}

TEST(Win32Zone, TzThatTheRuntimeReads)
{
    const struct {
        const char *tz;
        bool read;
    } cases[] = {
        {"UTC0", true},
        {"EST5EDT", true},
        {"CET-1CEST", true},
        {"IST-5:30", true},
        {"JST-9", true},
        {"est+05edt", true},
        {"ABC-24", true},
        {"ABC24:59:59XYZ", true},
        {"ABC1:2:3", true},
        {"", false},
        {"UTC", false},  // no hours
        {"Asia/Tokyo", false},
        {"America/New_York", false},
        {"<+0530>-5:30", false},
        {"AEST-10AEDT", false},  // a name of four letters: "T-10" for hours
        {"UT0", false},
        {"U1C0", false},
        {"ABC25", false},
        {"ABC123", false},
        {"ABC-", false},
        {"ABC5:", false},
        {"ABC5:60", false},
        {"ABC5:30:60", false},
        {"ABC5:30:00:00", false},
        {"ABC5DE", false},  // a daylight name of two letters
        {"EST5EDT4", false},
        {"EST5EDT,M3.2.0,M11.1.0", false},
        {"EST5 ", false},
        {"EST 5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RuntimeReadsTz(c.tz), c.read) << c.tz;
    EXPECT_FALSE(RuntimeReadsTz(nullptr));
}

// The system zone as the run-time library reads it: a standard bias counts
// only in a zone with a standard date.
TEST(Win32Zone, OffsetOfTheSystemZone)
{
    const SYSTEMTIME kNoDate = {}, kNovember = {0, 11, 0, 1, 2, 0, 0, 0};
    const struct {
        LONG bias, standard_bias;
        SYSTEMTIME standard_date;
        int32_t west;
    } cases[] = {
        {300, 0, kNovember, 18000},
        {-60, 0, kNovember, -3600},
        {300, 60, kNovember, 21600},
        {-60, -30, kNovember, -5400},
        {-60, -60, kNoDate, -3600},  // no standard date: the standard bias is left out
        {-330, 45, kNoDate, -19800},
        {0, 0, kNoDate, 0},
    };
    for (const auto &c : cases) {
        TIME_ZONE_INFORMATION zone = {};
        zone.Bias = c.bias;
        zone.StandardBias = c.standard_bias;
        zone.StandardDate = c.standard_date;
        zone.DaylightBias = -60;
        EXPECT_EQ(ZoneOffsetWest(&zone), c.west)
            << c.bias << " " << c.standard_bias << " month " << c.standard_date.wMonth;
    }
}

TEST(Win32Zone, StandardOffsetOfTz)
{
    // What the run-time library gives with no TZ: the system zone.
    _putenv("TZ=");
    _tzset();
    const int32_t system = (int32_t)_timezone;
    const struct {
        const char *tz;
        int32_t west;
    } cases[] = {
        {"TZ=UTC0", 0},
        {"TZ=EST5EDT", 18000},
        {"TZ=CET-1CEST", -3600},
        {"TZ=IST-5:30", -19800},
        {"TZ=XYZ+3:15:20", 11720},
        {"TZ=Asia/Tokyo", system},
        {"TZ=<+0530>-5:30", system},
        {"TZ=", system},
    };
    for (const auto &c : cases) {
        _putenv(c.tz);
        EXPECT_EQ(PlatStandardOffsetWest(), c.west) << c.tz;
    }
    // After a TZ that the library read, one that it cannot read gives the
    // system zone, not the library's last reading.
    _putenv(system == -19800 ? "TZ=ABC-6" : "TZ=IST-5:30");
    const int32_t readable = PlatStandardOffsetWest();
    EXPECT_NE(readable, system);
    _putenv("TZ=Asia/Tokyo");
    EXPECT_EQ(PlatStandardOffsetWest(), system);
    _putenv("TZ=");
}

// The UTF-8 form of a UTF-16 text.
std::string Utf8(const std::wstring &text)
{
    std::vector<char> out(3 * text.size() + 1);
    EXPECT_GE(Utf16ToUtf8(text.c_str(), out.data(), (int32_t)out.size()), 0);
    return out.data();
}

// A fresh directory, named in full with the \\?\ prefix so that paths of
// any length can be made in it, and removed with all it holds.
class Win32WideLookupTest : public ::testing::Test {
protected:
    std::wstring dir;  // without the prefix
    std::vector<std::wstring> made;  // files and directories, deepest last

    void SetUp() override
    {
        wchar_t base[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, base), 0u);
        dir = std::wstring(base) + L"pairvex-wide-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(Long(dir).c_str(), nullptr));
    }
    void TearDown() override
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (!DeleteFileW(Long(*it).c_str()))
                RemoveDirectoryW(Long(*it).c_str());
        }
        RemoveDirectoryW(Long(dir).c_str());
    }

    static std::wstring Long(const std::wstring &path) { return L"\\\\?\\" + path; }

    void MakeDir(const std::wstring &path)
    {
        ASSERT_TRUE(CreateDirectoryW(Long(path).c_str(), nullptr)) << Utf8(path);
        made.push_back(path);
    }
    void MakeFile(const std::wstring &path, DWORD size)
    {
        HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << Utf8(path);
        made.push_back(path);
        std::string bytes(size, 'x');
        DWORD written = 0;
        WriteFile(h, bytes.data(), size, &written, nullptr);
        CloseHandle(h);
    }
    // The size of the first match for the path, -1 when nothing matches.
    static int64_t SizeFound(const std::string &path)
    {
        PlatFindData d;
        return PlatFindFirst(path.c_str(), &d) == kPlatFound ? (int64_t)d.size : -1;
    }
};

TEST_F(Win32WideLookupTest, NamesOutsideTheAnsiCodePage)
{
    const wchar_t *const names[] = {
        L"\u043e\u0442\u0447\u0451\u0442.txt",  // Cyrillic
        L"\u5831\u544a.txt",                    // CJK
        L"\xd83d\xde00.txt",                    // an emoji, outside the first plane
        L"caf\u00e9.txt",
    };
    DWORD size = 1;
    for (const wchar_t *name : names)
        MakeFile(dir + L"\\" + name, size++);
    size = 1;
    for (const wchar_t *name : names)
        EXPECT_EQ(SizeFound(Utf8(dir + L"\\" + name)), size++) << Utf8(name);
    // A pattern of Cyrillic letters finds the Cyrillic name and no other.
    EXPECT_EQ(SizeFound(Utf8(dir + L"\\\u043e\u0442*")), 1);
    // "?" stands for one character of a name, not for one byte of it.
    EXPECT_EQ(SizeFound(Utf8(dir + L"\\\u043e\u0442??\u0442.txt")), 1);
    EXPECT_EQ(SizeFound(Utf8(dir + L"\\\u043e\u0442\u0447\u0451")), -1);
    EXPECT_EQ(SizeFound("a\xe9.txt"), -1);  // not UTF-8: names nothing
}

TEST_F(Win32WideLookupTest, LongPathsAbsoluteRelativeAndPatterns)
{
    // Directories of 100 characters down to a path of over 1,000.
    std::wstring path = dir;
    const std::wstring part(100, L'd');
    for (int i = 0; i < 10; i++) {
        path += L"\\" + part;
        MakeDir(path);
    }
    MakeFile(path + L"\\f.txt", 5);
    const std::string full = Utf8(path + L"\\f.txt");
    ASSERT_GT(full.size(), 1000u);
    EXPECT_EQ(SizeFound(full), 5);
    EXPECT_EQ(SizeFound(Utf8(path + L"\\f*")), 5);
    EXPECT_EQ(SizeFound(Utf8(path + L"\\g*")), -1);
    // Whether the last component is a pattern is read from the full form
    // here too.
    PlatFindData d;
    ASSERT_EQ(PlatFindFirst(Utf8(path + L"\\f*\\.").c_str(), &d), kPlatFound);
    EXPECT_TRUE(d.last_component_wild);
    // A wildcard in a directory component matches nothing, as ever.
    EXPECT_EQ(SizeFound(Utf8(dir + L"\\d*\\" + part + L"\\f.txt")), -1);
    // Relative to the current directory, with forward slashes.
    wchar_t cwd[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, cwd), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str()));
    std::string relative;
    for (int i = 0; i < 10; i++)
        relative += Utf8(part) + "/";
    EXPECT_EQ(SizeFound(relative + "f.txt"), 5);
    EXPECT_EQ(SizeFound(relative + "./../" + Utf8(part) + "/f.txt"), 5);
    SetCurrentDirectoryW(cwd);
}

// The name as the lookup gives it to the system, as UTF-8; "(none)" for
// no name.
std::string LookupName(const std::string &path)
{
    static LookupBuffers buffers;
    const wchar_t *name = PlatLookupName(path.c_str(), &buffers);
    return name ? Utf8(name) : "(none)";
}

TEST(Win32LookupName, PrefixOnlyForFullPathsOfMaxPathOrMore)
{
    const std::string a256(256, 'a');
    // "C:\" and 256 characters: 259, still as given (slashes and all).
    EXPECT_EQ(LookupName("C:/" + a256), "C:/" + a256);
    // 260 and more: the full form with the prefix.
    EXPECT_EQ(LookupName("C:/" + a256 + "b"), "\\\\?\\C:\\" + a256 + "b");
    EXPECT_EQ(LookupName("C:\\x\\..\\" + a256 + "/./b*"),
              "\\\\?\\C:\\" + a256 + "\\b*");
    // A share: \\?\UNC\server\share\...
    EXPECT_EQ(LookupName("\\\\server\\share\\" + a256),
              "\\\\?\\UNC\\server\\share\\" + a256);
    // Already in the long form: unchanged.
    EXPECT_EQ(LookupName("\\\\?\\C:\\" + a256 + "/x"), "\\\\?\\C:\\" + a256 + "/x");
    EXPECT_EQ(LookupName("\\\\.\\C:\\" + a256 + "/x"), "\\\\.\\C:\\" + a256 + "/x");
    // The long form typed with slashes: its full form, with no second prefix.
    EXPECT_EQ(LookupName("//?/C:/" + a256), "\\\\?\\C:\\" + a256);
    EXPECT_EQ(LookupName(""), "");
    EXPECT_EQ(LookupName("\xff"), "(none)");
    // Longer than any path Windows takes.
    EXPECT_EQ(LookupName("C:\\" + std::string(40000, 'a')), "(none)");
}

}  // namespace
