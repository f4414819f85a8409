// The Linux file lookup and zone on a real file system and with real zones.
#include "platform/posix/files.h"
#include "rules/calendar.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Size of the first match of a path or pattern, or -1 when nothing matches.
int64_t FirstSize(const std::string &path)
{
    PlatFindData d;
    if (PlatFindFirst(path.c_str(), &d) != kPlatFound)
        return -1;
    return (int64_t)d.size;
}

class PosixLookupTest : public ::testing::Test {
protected:
    std::string dir;

    // In memory where the system offers it: some tests make and remove
    // thousands of entries.  tmpfs also lists the newest entry first, which
    // the tests use to put a wrong answer before the right one.
    void SetUp() override
    {
        char in_memory[] = "/dev/shm/pairvex-test-XXXXXX";
        char on_disk[] = "/tmp/pairvex-test-XXXXXX";
        const char *made = mkdtemp(in_memory);
        if (!made)
            made = mkdtemp(on_disk);
        ASSERT_NE(made, nullptr);
        dir = made;
    }
    void TearDown() override
    {
        chmod((dir + "/locked/d1").c_str(), 0755);  // so that it can be removed
        system(("rm -rf '" + dir + "'").c_str());
    }

    // A file of `size` bytes written at `mtime` (seconds since the epoch).
    void Make(const std::string &name, off_t size, time_t mtime = 0)
    {
        const std::string path = dir + "/" + name;
        int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    void MakeDir(const std::string &name)
    {
        ASSERT_EQ(mkdir((dir + "/" + name).c_str(), 0755), 0) << name;
    }
    void Link(const std::string &target, const std::string &name)
    {
        ASSERT_EQ(symlink(target.c_str(), (dir + "/" + name).c_str()), 0) << name;
    }

    int64_t First(const std::string &pattern) { return FirstSize(dir + "/" + pattern); }
};

TEST_F(PosixLookupTest, PlainPathIsOneStat)
{
    Make("a.txt", 7, 86400 * 365);
    PlatFindData d;
    PlatLookupCounts counts = {0, 0};
    ASSERT_EQ(PlatFindFirstCounted((dir + "/a.txt").c_str(), &d, &counts), kPlatFound);
    EXPECT_EQ(counts.stats, 1u);
    EXPECT_EQ(counts.directory_opens, 0u);
    EXPECT_EQ(d.size, 7u);
    EXPECT_EQ(d.write_time, 86400 * 365);
    EXPECT_EQ(PlatFindFirst((dir + "/missing").c_str(), &d), kPlatNotFound);
    EXPECT_EQ(PlatFindFirst("", &d), kPlatNotFound);
}

// The C library's calendar holds years past 32 bits, and a time beyond its
// years is no date, as gmtime has it; tmpfs keeps such times.
TEST_F(PosixLookupTest, YearsOfTheCalendar)
{
    const struct {
        time_t t;
        int64_t write_time;
    } cases[] = {
        {67768036191676799, 67768036191676799},    // 2147485547-12-31 23:59:59 UTC
        {67768036191676800, kPlatNoDate},          // a year no struct tm holds
        {-67768040609740800, -67768040609740800},  // -2147481748-01-01 00:00:00 UTC
        {-67768040609740801, kPlatNoDate},
    };
    const std::string path = dir + "/far";
    Make("far", 0);
    for (const auto &c : cases) {
        struct timespec times[2] = {{c.t, 0}, {c.t, 0}};
        struct stat st;
        if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0 || stat(path.c_str(), &st) != 0 ||
            st.st_mtime != c.t) {
            GTEST_SKIP() << "the file system here cannot hold " << c.t;
        }
        PlatFindData d;
        ASSERT_EQ(PlatFindFirst(path.c_str(), &d), kPlatFound);
        EXPECT_EQ(d.write_time, c.write_time) << c.t;
        struct tm split;
        EXPECT_EQ(gmtime_r(&c.t, &split) != nullptr, c.write_time != kPlatNoDate) << c.t;
    }
}

// The lookup gives a time as the system keeps it, around the epoch, leap
// days and the turn of 400-year eras; the calendar of the Windows lookup
// and of the years above reads it as gmtime does.
TEST_F(PosixLookupTest, TimesAsTheSystemKeepsThem)
{
    const time_t cases[] = {0, -1, 86399, 951782400 /* 2000-02-29 */, 951868800, 4107542400,
                            -11644473600 /* 1601-01-01 */, -62167219200 /* 0000-01-01 */,
                            -62162035200 /* 0000-03-01 */, -62198755201, 1709661600,
                            -74784816000 /* -400-03-01 */, -74784902400};
    Make("t", 0);
    const std::string path = dir + "/t";
    for (time_t t : cases) {
        struct timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (st.st_mtime != t)
            continue;  // a file system that cannot hold it
        PlatFindData d;
        ASSERT_EQ(PlatFindFirst(path.c_str(), &d), kPlatFound);
        EXPECT_EQ(d.write_time, t);
        struct tm w;
        ASSERT_NE(gmtime_r(&t, &w), nullptr);
        EXPECT_EQ(UtcSeconds(w.tm_year + 1900LL, w.tm_mon + 1, w.tm_mday, w.tm_hour, w.tm_min,
                             w.tm_sec), t);
    }
}

// How a row of the pattern table is run.
enum Run {
    kHere,          // in the test process
    kUnderLimits,   // in a child with 64 descriptors and 1 MiB of stack
    kUnprivileged,  // in a child that permissions apply to (not root)
};

const int64_t kFound = -2;  // found, whatever its size (a directory's size varies)

struct PatternCase {
    std::string pattern;  // below the test directory
    int64_t size;         // of the first match; -1 for none, kFound for any
    Run run;
};

// Why a row cannot be run, or "" once `size` holds its result.  A child
// reports its result through a pipe.
std::string RunCase(const std::string &path, Run run, int64_t *size)
{
    if (run == kHere || (run == kUnprivileged && geteuid() != 0)) {
        *size = FirstSize(path);
        return "";
    }
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0) {
        close(fds[0]);
        struct {
            int64_t size;
            char why[64];
        } report = {-1, ""};
        if (run == kUnderLimits) {
            const struct rlimit files = {64, 64}, stack = {1 << 20, 1 << 20};
            if (setrlimit(RLIMIT_NOFILE, &files) != 0 || setrlimit(RLIMIT_STACK, &stack) != 0)
                snprintf(report.why, sizeof report.why, "setrlimit failed");
        } else {
            const uid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                snprintf(report.why, sizeof report.why, "cannot drop root privileges");
            else if (access("/", W_OK) == 0)
                snprintf(report.why, sizeof report.why, "still privileged after setuid");
        }
        if (report.why[0] == '\0')
            report.size = FirstSize(path);
        _exit(write(fds[1], &report, sizeof report) == (ssize_t)sizeof report ? 0 : 1);
    }
    close(fds[1]);
    struct {
        int64_t size;
        char why[64];
    } report = {-1, "child gave no result"};
    const bool read_all = read(fds[0], &report, sizeof report) == (ssize_t)sizeof report;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return WIFSIGNALED(status) ? "child killed by signal " + std::to_string(WTERMSIG(status))
                                   : std::string("child failed");
    if (report.why[0] != '\0')
        return report.why;
    *size = report.size;
    return "";
}

TEST_F(PosixLookupTest, PatternTable)
{
    // Names that sort differently by bytes than by letters.
    Make("m.txt", 2);
    Make("B.txt", 3);
    Make("z.txt", 4);
    Make("a.txt", 5);
    Make(".hidden.txt", 6);
    // Brackets and backslashes are ordinary bytes.
    Make("[v1]report.txt", 21);
    Make("back\\slash", 22);
    // The longest name Linux allows.
    const std::string longest = std::string(251, 'n') + ".dat";
    std::string longest_q = longest;
    longest_q[100] = '?';
    MakeDir("long");
    Make("long/" + longest, 31);
    // Links: a dangling one gives way to the next match.
    MakeDir("links");
    Make("links/target", 9);
    Link(dir + "/links/target", "links/link");
    Link(dir + "/links/nowhere", "links/dangling");
    MakeDir("links/sub");
    MakeDir("ways");
    Link(dir + "/ways/nowhere", "ways/c1");
    MakeDir("ways/c2");
    Make("ways/c2/q.log", 41);
    // Wildcards in directories.
    MakeDir("d1");
    MakeDir("d2");
    MakeDir("d2/e");
    Make("d2/x.log", 11);
    Make("d2/e/y.log", 12);
    // Order across levels: each level's names in byte order, not the paths'.
    // The right answer is made first.
    MakeDir("order");
    MakeDir("order/c1");
    MakeDir("order/c2");
    Make("order/c1/q.log", 51);
    Make("order/c2/q.log", 52);
    MakeDir("order/a");
    MakeDir("order/a-b");
    Make("order/a/z", 53);
    Make("order/a-b/a", 54);
    Make("order/z.bin", 55);
    Make("order/\xC3\xA9.bin", 56);
    // A directory that cannot be read (only passed through) on the way.
    MakeDir("locked");
    MakeDir("locked/d1");
    MakeDir("locked/d1/sub");
    MakeDir("locked/d2");
    Make("locked/d1/a.log", 61);
    Make("locked/d1/sub/c.log", 63);
    Make("locked/d2/b.log", 62);
    ASSERT_EQ(chmod((dir + "/locked/d1").c_str(), 0311), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // Dots: "." and ".." are never a wildcard's match, but a literal ".."
    // still leads up.
    MakeDir("dots");
    Make("dots/.big", 91);
    MakeDir("dots/sub");
    // "?" is one character: a whole UTF-8 sequence, or one byte that is not
    // part of one.
    MakeDir("utf8");
    Make("utf8/caf\xC3\xA9", 92);
    Make("utf8/inv\xFF", 93);
    Make("utf8/ab", 94);
    Make("utf8/s\xED\xA0\x80", 96);  // a surrogate's bytes: three bytes, no character
    Make("utf8/u\xED\xBF\xBF", 101);  // the last surrogate's: no character either
    Make("utf8/lone\xC3", 97);         // a lead byte with nothing after it
    Make("utf8/lone\xC3z", 98);        // ... or with no continuation
    Make("utf8/x\xF0\x9F\x98\x80", 99);  // four bytes, one character
    Make("utf8/t\xE2\x82", 100);      // a sequence cut short: two bytes, two characters
    // A link to a directory part-way through a pattern is followed.
    MakeDir("real");
    Make("real/f", 95);
    Link(dir + "/real", "alink");
    // A literal name in a directory that can be passed through, not read.
    Make("locked/d1/[x].log", 64);
    // Two chains 2,000 directories deep; only the second ends in a file.
    std::string deep_a = dir + "/deep", deep_b = deep_a, deep_pattern = "deep";
    MakeDir("deep");
    for (int i = 0; i < 2000; i++) {
        deep_a += i ? "/d" : "/a";
        deep_b += i ? "/d" : "/b";
        deep_pattern += "/?";
        ASSERT_EQ(mkdir(deep_a.c_str(), 0755), 0) << i;
        ASSERT_EQ(mkdir(deep_b.c_str(), 0755), 0) << i;
    }
    Make(deep_b.substr(dir.size() + 1) + "/f", 71);

    const PatternCase cases[] = {
        {"*.txt", 3, kHere},  // "B" sorts before "a"
        {"?.txt", 3, kHere},
        {"*.none", -1, kHere},
        {".h*", 6, kHere},  // an explicit dot matches a leading dot
        {"*hidden*", -1, kHere},
        {"m*t?t", 2, kHere},
        {"*t*t", 3, kHere},
        {"a*a*", -1, kHere},
        {"?*?*?*?*?*?", 21, kHere},  // six characters or more: "[v1]report.txt"
        {"[v1]*.txt", 21, kHere},
        {"[v1]report.tx?", 21, kHere},
        {"*]*", 21, kHere},
        {"[amz]*.txt", -1, kHere},  // no character classes
        {"[ab]*", -1, kHere},
        {"back\\s*", 22, kHere},
        {"*\\*", 22, kHere},
        {"b?ck\\slash", 22, kHere},
        {"long/" + longest, 31, kHere},
        {"long/*" + longest, 31, kHere},
        {"long/" + longest_q, 31, kHere},
        {"long/?" + longest, -1, kHere},  // longer than any name
        {"long/*" + longest + "*?", -1, kHere},
        {"long/" + longest + "x", -1, kHere},
        {"links/link", 9, kHere},
        {"links/dangling", -1, kHere},
        {"links/su?", kFound, kHere},
        {"links/[dt]*", -1, kHere},
        {"links/*", 9, kHere},   // "dangling" first, then "link"
        {"links/d*", -1, kHere},
        {"ways/c?/q.log", 41, kHere},  // the link c1 leads nowhere
        {"ways/c*/*", 41, kHere},
        {"d*/x.log", 11, kHere},  // d1 has none: d2 decides
        {"d?/*.log", 11, kHere},
        {"d*/?/*.log", 12, kHere},
        {"d*/none", -1, kHere},
        {"*/e/y.log", 12, kHere},
        {"order/c?/*.log", 51, kHere},
        {"order/*/q.log", 51, kHere},
        {"order/a*/?", 53, kHere},    // "a" before "a-b", though "a-b/" < "a/"
        {"order/*.bin", 55, kHere},   // bytes compare unsigned: 'z' < 0xC3
        {".*", 6, kHere},  // not "." itself
        {"dots/.*", 91, kHere},
        {"dots/sub/.*", -1, kHere},
        {"dots/sub/.*/m.txt", -1, kHere},  // never up through ".."
        {"dots/sub/../../m.txt", 2, kHere},
        {"dots/sub/../../?.txt", 3, kHere},
        {"utf8/caf?", 92, kHere},
        {"utf8/caf??", -1, kHere},
        {"utf8/????", 92, kHere},
        {"utf8/inv?", 93, kHere},
        {"utf8/*\xA9", -1, kHere},  // "*" takes whole characters, never a piece of one
        {"utf8/s?", -1, kHere},
        {"utf8/s???", 96, kHere},
        {"utf8/u?", -1, kHere},
        {"utf8/u???", 101, kHere},
        {"utf8/ab?", -1, kHere},  // "?" never matches nothing
        {"utf8/ab*", 94, kHere},
        // A byte of the pattern that is not a character matches only such a
        // byte of the name, never the first byte of a character.
        {"utf8/caf\xC3*", -1, kHere},
        {"utf8/caf\xC3?", -1, kHere},
        {"utf8/ca?\xC3\xA9", 92, kHere},
        {"utf8/lone\xC3*", 97, kHere},
        {"utf8/lone\xC3?", 98, kHere},
        {"utf8/?one\xC3", 97, kHere},
        {"utf8/x\xF0*", -1, kHere},
        {"utf8/x\xF0\x9F\x98?", -1, kHere},
        {"utf8/x?", 99, kHere},
        {"utf8/t\xE2?", 100, kHere},
        {"order/\xC3*", -1, kHere},
        {"al*/f", 95, kHere},
        {"locked/d1/[x].log", 64, kUnprivileged},
        {"locked/d?/*.log", 62, kUnprivileged},
        {"locked/d1/*.log", -1, kUnprivileged},
        {"locked/d1/a.lo?", -1, kUnprivileged},
        {"locked/d1/sub/*.log", 63, kUnprivileged},  // passing through needs no reading
        {"locked/*1/a.log", 61, kUnprivileged},
        {deep_pattern + "/f", 71, kUnderLimits},
        {deep_pattern + "/g", -1, kUnderLimits},
    };
    for (const PatternCase &c : cases) {
        int64_t size = -1;
        const std::string skipped = RunCase(dir + "/" + c.pattern, c.run, &size);
        const std::string shown = c.pattern.size() > 60 ? c.pattern.substr(0, 60) + "..." : c.pattern;
        if (c.run == kUnprivileged && !skipped.empty()) {
            printf("[ SKIPPED  ] %s: %s\n", shown.c_str(), skipped.c_str());
            continue;
        }
        ASSERT_EQ(skipped, "") << shown;
        if (c.size == kFound)
            EXPECT_GE(size, 0) << shown;
        else
            EXPECT_EQ(size, c.size) << shown;
    }
}

// Only a candidate that can become the answer is stat'ed: the first name
// that exists ends the search.
TEST_F(PosixLookupTest, StatsOnlyCandidatesInOrder)
{
    for (const char *name : {"m.txt", "B.txt", "z.txt", "a.txt"})
        Make(name, 1);
    Link(dir + "/nowhere", "A.txt");
    const struct {
        const char *pattern;
        uint64_t stats;
    } cases[] = {{"*.txt", 2}, {"B*", 1}, {"?.none", 0}};
    for (const auto &c : cases) {
        PlatLookupCounts counts = {0, 0};
        PlatFindData d;
        PlatFindFirstCounted((dir + "/" + c.pattern).c_str(), &d, &counts);
        EXPECT_EQ(counts.stats, c.stats) << c.pattern;
    }
}

// Each directory is read once per lookup, however many of its entries match.
TEST_F(PosixLookupTest, EachDirectoryOpenedOnce)
{
    MakeDir("wide");
    char name[64];
    for (int i = 1; i <= 3000; i++) {
        snprintf(name, sizeof name, "wide/s%04d", i);
        MakeDir(name);
        Make(std::string(name) + "/a.c", 1);
    }
    Make("wide/s3000/x1", 81);
    MakeDir("grid");
    for (int i = 1; i <= 60; i++) {
        snprintf(name, sizeof name, "grid/g%02d", i);
        MakeDir(name);
        for (int j = 1; j <= 50; j++) {
            snprintf(name, sizeof name, "grid/g%02d/h%02d", i, j);
            MakeDir(name);
        }
    }
    Make("grid/g60/h50/x1", 82);
    const struct {
        const char *pattern;
        int64_t size;
        uint64_t opens;
    } cases[] = {
        {"wide/*/x*", 81, 1 + 3000},
        {"wide/*/*.h", -1, 1 + 3000},
        {"grid/*/*/x*", 82, 1 + 60 + 3000},
    };
    for (const auto &c : cases) {
        PlatLookupCounts counts = {0, 0};
        PlatFindData d;
        const PlatLookup found = PlatFindFirstCounted((dir + "/" + c.pattern).c_str(), &d, &counts);
        EXPECT_EQ(found == kPlatFound ? (int64_t)d.size : -1, c.size) << c.pattern;
        EXPECT_EQ(counts.directory_opens, c.opens) << c.pattern;
    }
}

// The lookup reads the last component by "/" alone (the rule's own rows:
// rules/paths_test.cpp).
TEST_F(PosixLookupTest, LastComponentWild)
{
    const struct {
        const char *path;
        bool wild;
    } cases[] = {{"a\\b?/c", false}, {"a/b\\c?", true}, {"dd*/", true}};
    for (const auto &c : cases) {
        PlatFindData d = {};
        PlatFindFirst(c.path, &d);
        EXPECT_EQ(d.last_component_wild, c.wild) << c.path;
    }
}

// "Not found" only where the name names nothing; any other failure is the
// lookup's, with the system's reason.
TEST_F(PosixLookupTest, FailuresThatAreNotNotFound)
{
    Make("a.txt", 1);
    MakeDir("sub");
    Make("sub/b.txt", 2);
    const struct {
        std::string path;
        PlatLookup lookup;
    } cases[] = {
        {dir + "/a.txt/x", kPlatNotFound},      // not a directory
        {dir + "/" + std::string(300, 'n'), kPlatNotFound},  // too long
        {dir + "/s*/b.txt", kPlatLookupFailed},  // a directory must be opened
        {dir + "/*.txt", kPlatLookupFailed},
        {dir + "/a.txt", kPlatFound},            // a stat needs no descriptor
    };
    for (const auto &c : cases) {
        // No descriptor left to open a directory with.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const struct rlimit none = {3, 3};
            setrlimit(RLIMIT_NOFILE, &none);
            PlatFindData d = {};
            const PlatLookup got = PlatFindFirst(c.path.c_str(), &d);
            const bool reason = got != kPlatLookupFailed ||
                                (d.failure && strcmp(d.failure, strerror(EMFILE)) == 0);
            _exit(got == c.lookup && reason ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.path;
    }
}

// The system's calls, but for one call on one path, which fails with an
// errno of the test's choosing.
struct FailingCall {
    bool on_stat;        // stat_path, else open_directory
    std::string path;    // trailing slashes aside
    int error;
} failing;

bool IsFailingPath(const char *path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p == failing.path;
}

int StatOrFail(const char *path, struct stat *st)
{
    if (failing.on_stat && IsFailingPath(path)) {
        errno = failing.error;
        return -1;
    }
    return kPlatSystemCalls.stat_path(path, st);
}

int OpenOrFail(const char *path)
{
    if (!failing.on_stat && IsFailingPath(path)) {
        errno = failing.error;
        return -1;
    }
    return kPlatSystemCalls.open_directory(path);
}

// A failure on the way to the first match ends the lookup with the system's
// reason, wherever it strikes: a candidate's stat, a directory of any level.
// Only a failure that says the name names nothing lets the search go on.
TEST_F(PosixLookupTest, OneFailingCall)
{
    Make("c.txt", 3);
    Make("d.txt", 4);
    MakeDir("a1");
    MakeDir("a2");
    Make("a1/b1", 1);
    Make("a2/b2", 2);
    const bool kStat = true, kOpen = false;
    const int64_t kFailed = -3;  // the lookup failed, with the errno's text as its reason
    const struct {
        const char *pattern;
        bool on_stat;
        const char *failing;  // "" for the test directory
        int error;
        int64_t size;         // of the first match; -1 for none, kFailed
    } cases[] = {
        {"*.txt", kStat, "c.txt", EIO, kFailed},  // not d.txt
        {"*.txt", kStat, "c.txt", ENOMEM, kFailed},
        {"*.txt", kStat, "c.txt", ELOOP, 4},
        {"*.txt", kStat, "c.txt", EACCES, 4},
        {"c.txt", kStat, "c.txt", EIO, kFailed},
        {"c.txt", kStat, "c.txt", ENOENT, -1},
        {"a*/b*", kStat, "a1/b1", EIO, kFailed},
        {"a*/b*", kOpen, "a1", EMFILE, kFailed},  // not a2/b2
        {"a*/b*", kOpen, "a1", ENFILE, kFailed},
        {"a*/b*", kOpen, "a1", ENOMEM, kFailed},
        {"a*/b*", kOpen, "a1", EACCES, 2},
        {"a*/b*", kOpen, "a1", ENOTDIR, 2},
        {"a*/b*", kOpen, "", EMFILE, kFailed},
        {"a*/b*", kOpen, "", ENOENT, -1},
    };
    const PlatLookupCalls calls = {StatOrFail, OpenOrFail};
    for (const auto &c : cases) {
        failing = {c.on_stat, dir + (c.failing[0] ? "/" : "") + c.failing, c.error};
        const std::string row = std::string(c.pattern) + ", " + c.failing + ": " +
                                strerror(c.error);
        const std::string path = dir + "/" + c.pattern;
        PlatFindData d = {};
        PlatLookupCounts counts = {0, 0};
        const PlatLookup found = PlatFindFirstThrough(path.c_str(), &d, &counts, &calls);
        const int64_t size = found == kPlatLookupFailed ? kFailed
                             : found == kPlatFound      ? (int64_t)d.size
                                                        : -1;
        EXPECT_EQ(size, c.size) << row;
        if (found == kPlatLookupFailed) {
            EXPECT_STREQ(d.failure, strerror(c.error)) << row;
        }
    }
    failing = {};
}

TEST_F(PosixLookupTest, SixtyFourBitSize)
{
    Make("big", (off_t)(4ll << 30) + 1, 0);
    EXPECT_EQ(First("big"), (4ll << 30) + 1);
}

TEST(PosixZone, StandardOffsetOfTz)
{
    const struct {
        const char *tz;
        int32_t west;
    } cases[] = {
        {"UTC0", 0}, {"EST5EDT", 18000}, {"CET-1CEST", -3600}, {"<+0530>-5:30", -19800},
    };
    const char *saved = getenv("TZ");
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
