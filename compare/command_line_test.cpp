#include "compare/compare.h"

#include <string.h>

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

#include <string>
#include <vector>

namespace {

// Runs the walk over the arguments, the program's path put first.
struct Walked {
    std::vector<std::string> args;
    std::vector<const char *> argv;
    Options options{};
    const char *file1 = nullptr;
    const char *file2 = nullptr;
    WalkResult result;

    Walked(std::vector<std::string> a, bool slash_names_are_files = false, bool long_options = false)
        : args(std::move(a))
    {
        args.insert(args.begin(), "pairvex");
        for (auto &s : args)
            argv.push_back(s.c_str());
        const Walk w = WalkArguments((int)argv.size(), argv.data(), slash_names_are_files,
                                     long_options);
        result = w.result;
        options = w.options;
        file1 = w.file1;
        file2 = w.file2;
    }
};

TEST(WalkArguments, ModePrecedence)
{
    struct Case {
        std::vector<std::string> switches;
        CompareMode mode;
    } cases[] = {
        {{}, kModeSize},
        {{"/TIME", "/DATE"}, kModeDate},
        {{"/DATE", "/SIZE"}, kModeDate},
        {{"/DATETIME", "/TIME"}, kModeTime},
        {{"/ALL", "/DATETIME"}, kModeDateTime},
        {{"/ALL"}, kModeAll},
        {{"/ALL", "/SIZE"}, kModeSize},
        {{"/SIZE", "/ALL"}, kModeAll},
        {{"/ALL", "/SIZE", "/ALL"}, kModeAll},
        {{"/SIZE"}, kModeSize},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"a", "b"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        Walked w(args);
        EXPECT_EQ(w.result, kWalkCompare);
        EXPECT_EQ(w.options.opt_mode, c.mode) << ::testing::PrintToString(c.switches);
    }
}

TEST(WalkArguments, SwitchSpellings)
{
    struct Case {
        const char *arg;
        int16_t verbose, crlf, debug;
        CompareMode mode;
    } cases[] = {
        {"/v", 1, 0, 0, kModeSize},       {"-V", 1, 0, 0, kModeSize},
        {"/Date", 0, 0, 0, kModeDate},    {"-dEbUg", 0, 0, 1, kModeSize},
        {"/crlf", 0, 1, 0, kModeSize},    {"-datetime", 0, 0, 0, kModeDateTime},
        {"/Vx", 0, 0, 0, kModeSize},      {"/D", 0, 0, 0, kModeSize},
        {"/help", 0, 0, 0, kModeSize},    {"-", 0, 0, 0, kModeSize},
        {"/", 0, 0, 0, kModeSize},        {"/X", 0, 0, 0, kModeSize},
        // Only A to Z fold: an accented capital is not an E.
        {"/DAT\xC9", 0, 0, 0, kModeSize}, {"/tim\xE9", 0, 0, 0, kModeSize},
    };
    for (const Case &c : cases) {
        Walked w({"a", c.arg, "b"});
        EXPECT_EQ(w.result, kWalkCompare) << c.arg;
        EXPECT_STREQ(w.file1, "a");
        EXPECT_STREQ(w.file2, "b") << c.arg;
        EXPECT_EQ(w.options.opt_verbose, c.verbose) << c.arg;
        EXPECT_EQ(w.options.opt_crlf, c.crlf) << c.arg;
        EXPECT_EQ(w.options.opt_debug, c.debug) << c.arg;
        EXPECT_EQ(w.options.opt_mode, c.mode) << c.arg;
    }
}

// Only the 26 ASCII letters fold, the ends of their range too; the bytes
// beside them (@ [ ` {) and every other byte match only themselves.
TEST(SwitchSpellingEquals, FoldsOnlyTheLettersAToZ)
{
    struct Case {
        const char *arg, *name;
        bool equal;
    } cases[] = {
        {"A", "a", true},    {"a", "A", true},    {"Z", "z", true},    {"z", "Z", true},
        {"A", "A", true},    {"z", "z", true},    {"ZZ", "zz", true},  {"aZ", "Az", true},
        {"@", "`", false},   {"`", "@", false},   {"[", "{", false},   {"{", "[", false},
        {"@", "@", true},    {"`", "`", true},    {"[", "[", true},    {"{", "{", true},
        {"@", "a", false},   {"A", "`", false},   {"[", "z", false},   {"Z", "{", false},
        {"?", "_", false},   {"_", "?", false},   {"\xC9", "\xE9", false},
        {"DAT", "DATE", false}, {"DATE", "DAT", false}, {"", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SwitchSpellingEquals(c.arg, c.name), c.equal) << c.arg << " against " << c.name;
    // Every pair of bytes: equal when the same byte, or the same letter in
    // the other case, by the alphabets written out.
    const char upper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", lower[] = "abcdefghijklmnopqrstuvwxyz";
    for (int a = 1; a < 256; a++) {
        for (int b = 1; b < 256; b++) {
            const char x[2] = {(char)a, 0}, y[2] = {(char)b, 0};
            const char *ux = strchr(upper, a), *lx = strchr(lower, a);
            const int letter_x = ux ? (int)(ux - upper) : lx ? (int)(lx - lower) : -1;
            const char *uy = strchr(upper, b), *ly = strchr(lower, b);
            const int letter_y = uy ? (int)(uy - upper) : ly ? (int)(ly - lower) : -1;
            const bool want = a == b || (letter_x >= 0 && letter_x == letter_y);
            ASSERT_EQ(SwitchSpellingEquals(x, y), want) << a << " against " << b;
        }
    }
}

// The help asked for and the help for want of names are told apart: main
// ends the first with 0 and the second with 3.
TEST(WalkArguments, HelpTooFewAndTooMany)
{
    struct Case {
        std::vector<std::string> args;
        WalkResult result;
    } cases[] = {
        {{}, kWalkTooFew},
        {{"a"}, kWalkTooFew},
        {{"a", "/v", "/date"}, kWalkTooFew},
        {{"/x", "-help", "a"}, kWalkTooFew},
        {{"/?"}, kWalkHelp},
        {{"a", "-H"}, kWalkHelp},
        {{"a", "b", "c"}, kWalkTooMany},
        {{"a", "b", "c", "/?"}, kWalkTooMany},
        {{"/?", "a", "b", "c"}, kWalkHelp},
        {{"a", "/H", "b"}, kWalkHelp},
        {{"a", "b", "-h"}, kWalkHelp},
        {{"-?", "a", "b"}, kWalkHelp},
        {{"", "b"}, kWalkCompare},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Walked(c.args).result, c.result) << ::testing::PrintToString(c.args);
}

TEST(WalkArguments, HelpStopsTheWalkBeforeLaterNames)
{
    Walked w({"a", "/H", "b"});
    EXPECT_STREQ(w.file1, "a");
    EXPECT_EQ(w.file2, nullptr);
}

// The arguments stay as they were given, a switch's leading "-" too.
TEST(WalkArguments, ArgumentsStayAsGiven)
{
    Walked w({"-v", "a", "b"});
    EXPECT_EQ(std::string(w.argv[1]), "-v");
    EXPECT_EQ(w.options.opt_verbose, 1);
}

TEST(WalkArguments, FlagsStaySet)
{
    Walked w({"/v", "a", "/crlf", "b", "/debug", "/v", "/size"});
    EXPECT_EQ(w.options.opt_verbose, 1);
    EXPECT_EQ(w.options.opt_crlf, 1);
    EXPECT_EQ(w.options.opt_debug, 1);
}

// With slash_names_are_files (Linux), an unknown "/..." argument is a path.
TEST(WalkArguments, SlashNamesAsFiles)
{
    struct Case {
        std::vector<std::string> args;
        int16_t rule;
        WalkResult result;
        const char *file1;
    } cases[] = {
        {{"/tmp/a", "/tmp/b"}, 1, kWalkCompare, "/tmp/a"},
        {{"/tmp/a", "/tmp/b"}, 0, kWalkTooFew, nullptr},
        {{"/", "b"}, 1, kWalkCompare, "/"},
        {{"/help", "b"}, 1, kWalkCompare, "/help"},
        {{"/V", "a", "b"}, 1, kWalkCompare, "a"},
        {{"/h", "a", "b"}, 1, kWalkHelp, nullptr},
        // A leading dash always makes a switch.
        {{"-", "-tmp", "a", "b"}, 1, kWalkCompare, "a"},
        {{"/a", "/b", "/c"}, 1, kWalkTooMany, "/a"},
    };
    for (const Case &c : cases) {
        Walked w(c.args, c.rule);
        EXPECT_EQ(w.result, c.result) << ::testing::PrintToString(c.args);
        if (c.file1) {
            EXPECT_STREQ(w.file1, c.file1);
        }
    }
}

// With long_options (Linux), "--help" asks for the help and "--version" for
// the version, spelt exactly so, and "--" ends the switches; without, all
// three are unknown switches.
TEST(WalkArguments, LongOptions)
{
    struct Case {
        std::vector<std::string> args;
        bool rule;
        WalkResult result;
        const char *file1 = nullptr;  // checked where given
        const char *file2 = nullptr;
    } cases[] = {
        {{"--help"}, 1, kWalkHelp},
        {{"--version"}, 1, kWalkVersion},
        {{"a", "b", "--version"}, 1, kWalkVersion},
        {{"a", "--help", "b"}, 1, kWalkHelp},
        {{"--version", "--help"}, 1, kWalkVersion},
        {{"a", "b", "c", "--help"}, 1, kWalkTooMany},  // the third name came first
        {{"--HELP", "a", "b"}, 1, kWalkCompare},
        {{"--Version", "a", "b"}, 1, kWalkCompare},
        {{"--help", "a", "b"}, 0, kWalkCompare},
        {{"--version", "a", "b"}, 0, kWalkCompare},
        {{"--help"}, 0, kWalkTooFew},
        // After "--" everything is a name: dashes, slashes, "--help", "--".
        {{"--", "-c.txt", "a.txt"}, 1, kWalkCompare, "-c.txt", "a.txt"},
        {{"/v", "--", "/V", "-"}, 1, kWalkCompare, "/V", "-"},
        {{"--", "--help", "--"}, 1, kWalkCompare, "--help", "--"},
        {{"--", "--version", "/?"}, 1, kWalkCompare, "--version", "/?"},
        {{"a", "--", "-b", "-c"}, 1, kWalkTooMany},
        {{"a", "--", "/date", "/v"}, 1, kWalkTooMany},
        {{"--", "-x"}, 1, kWalkTooFew},
        // Without long_options "--" is an unknown switch, and so is "-c.txt".
        {{"--", "-c.txt", "a.txt", "b.txt"}, 0, kWalkCompare, "a.txt", "b.txt"},
    };
    for (const Case &c : cases) {
        const Walked w(c.args, 1, c.rule);
        EXPECT_EQ(w.result, c.result) << ::testing::PrintToString(c.args) << " rule " << c.rule;
        if (c.file1) {
            EXPECT_STREQ(w.file1, c.file1) << ::testing::PrintToString(c.args);
            EXPECT_STREQ(w.file2, c.file2) << ::testing::PrintToString(c.args);
        }
    }
}

// A third name's message names the help as the system's users ask for it.
TEST(PairvexMain, TooManyNamesTheHelpOfItsSystem)
{
    for (bool unix_help : {false, true}) {
        Fake<FakeConventions> conventions;
        Fake<FakeOutput> output;
        conventions.unix_help = unix_help;
        char program[] = "pairvex", a[] = "a", b[] = "b", c[] = "c";
        char *argv[] = {program, a, b, c, nullptr};
        EXPECT_EQ(PairvexMain(4, argv), 3);
        EXPECT_EQ(output.out, unix_help ? "Too many parameters: use pairvex --help for help\n"
                                        : "Too many parameters: use Pairvex /? for help\n");
    }
}

// The whole command shows the help of the system it runs on: the batch
// files' on Windows, the shells' on Linux.
TEST(PairvexMain, ShowsTheHelpOfItsSystem)
{
    for (bool unix_help : {false, true}) {
        Fake<FakeConventions> conventions;
        Fake<FakeOutput> output;
        Fake<FakeScreen> screen;
        screen.can_page = false;  // the plain lines
        conventions.unix_help = unix_help;
        char program[] = "pairvex", help[] = "/?";
        char *argv[] = {program, help, nullptr};
        EXPECT_EQ(PairvexMain(2, argv), 0);
        const std::string &out = output.out;
        EXPECT_EQ(out.find("ERRORLEVEL") != std::string::npos, !unix_help) << out;
        EXPECT_EQ(out.find("v=$(pairvex file1 file2 /date)") != std::string::npos, unix_help) << out;
    }
}

}  // namespace
