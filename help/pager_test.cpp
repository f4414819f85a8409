#include "help/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "help/help.h"
#include "platform/fake_platform.h"

namespace {

using Keys = std::vector<int>;
const Keys kPgUp = {224, 73}, kPgDn = {224, 81}, kHome = {224, 71}, kEnd = {224, 79},
           kUp = {224, 72}, kDown = {224, 80}, kEsc = {27}, kEnter = {13};
const std::string kMore = "-- More (PgUp, PgDn, Home, End, Esc quits) --";
const std::string kEndPrompt = "-- End - ESC to Close --";

std::string Trimmed(const char *text)
{
    std::string s = text;
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

class PagerTest : public ::testing::Test {
protected:
    FakeState &fake = FakePlatform();

    void SetUp() override
    {
        FakeReset();
        g_console = ConsoleState();
    }
    // Every run ends on a key the test typed, never for want of one.
    void TearDown() override { EXPECT_FALSE(fake.ran_out_of_keys); }

    // Runs the pager over the help text in a window of `rows` rows; the
    // user types one group of keys at each wait.
    int Run(int rows, std::vector<Keys> typed, int columns = 80)
    {
        fake.console.Resize(columns, rows);
        for (auto &k : typed)
            fake.typed_later.push_back(k);
        return PageText(HelpLines, kHelpLineCount, kHelpHeaderAttr);
    }

    // The screen at the n-th wait for a key.
    const FakeConsole &Screen(size_t n) { return fake.screens.at(n); }

    // Rows from `row` on hold the help lines from `first` to `last`.
    void ExpectLines(const FakeConsole &s, int row, int first, int last)
    {
        for (int i = first; i <= last; i++, row++)
            EXPECT_EQ(s.Row(row), Trimmed(HelpLines[i])) << "row " << row << " line " << i;
    }

    void ExpectEndPrompt(const FakeConsole &s, int row)
    {
        EXPECT_EQ(s.Row(row), kEndPrompt);
        for (int x = 0; x < 24; x++)
            EXPECT_EQ(s.AttrAt(x, row), 0x70) << x;
        EXPECT_EQ(s.AttrAt(24, row), 7);
    }

    void ExpectBlankFrom(const FakeConsole &s, int row)
    {
        for (; row < s.height; row++)
            EXPECT_EQ(s.Row(row), "") << "row " << row;
    }

    void ExpectFirstPage(const FakeConsole &s, int page)
    {
        ExpectLines(s, 0, 0, page - 1);
        for (int x = 0; x < 79; x++)
            ASSERT_EQ(s.AttrAt(x, 0), 0x1F) << x;
        EXPECT_EQ(s.AttrAt(79, 0), 7);
        EXPECT_EQ(s.AttrAt(0, 1), 7);
        EXPECT_EQ(s.Row(page), kMore);
        EXPECT_EQ(s.y, page);
    }
};

TEST_F(PagerTest, TwentyFiveRows)
{
    EXPECT_EQ(Run(25, {kPgDn, kPgUp, kEsc}), 27);
    ASSERT_EQ(fake.screens.size(), 3u);
    ExpectFirstPage(Screen(0), 23);
    ExpectLines(Screen(1), 0, 23, 35);  // PgDn: the rest from the top
    ExpectEndPrompt(Screen(1), 13);
    ExpectBlankFrom(Screen(1), 14);
    ExpectFirstPage(Screen(2), 23);     // PgUp at the End screen: from the top
    // Esc: the prompt's row is blanked, the page stays.
    ExpectLines(fake.console, 0, 0, 22);
    EXPECT_EQ(fake.console.Row(23), "");
}

TEST_F(PagerTest, EndAtTheFirstPromptGivesTheLastPage)
{
    Run(25, {kEnd, kEsc});
    ExpectLines(Screen(1), 0, 23, 35);
    ExpectEndPrompt(Screen(1), 13);
    // Esc at the End screen blanks its row.
    EXPECT_EQ(fake.console.Row(13), "");
    ExpectLines(fake.console, 0, 23, 35);
}

TEST_F(PagerTest, DownActsAsPgDnAndUpAsPgUp)
{
    Run(25, {kDown, kEsc});
    ExpectLines(Screen(1), 0, 23, 35);
    ExpectEndPrompt(Screen(1), 13);

    SetUp();
    Run(25, {kUp, kPgUp, kEsc});
    ExpectFirstPage(Screen(1), 23);
    ExpectFirstPage(Screen(2), 23);
}

TEST_F(PagerTest, ThirtyEightRowsPromptAfterTheLastLine)
{
    Run(38, {kPgDn, kEsc});
    ExpectFirstPage(Screen(0), 36);
    ExpectEndPrompt(Screen(1), 0);  // alone at the top
    ExpectBlankFrom(Screen(1), 1);
    // "%%i" keeps both percent signs.
    EXPECT_NE(Screen(0).Row(33).find("%%i in ('Pairvex.exe"), std::string::npos);
    EXPECT_NE(Screen(0).Row(33).find("PAIRVEX=%%i"), std::string::npos);
}

TEST_F(PagerTest, ThirtyEightRowsEnterPutsTheEndOnThePromptRow)
{
    Run(38, {kEnter, kEsc});
    ExpectLines(Screen(1), 0, 0, 35);
    ExpectEndPrompt(Screen(1), 36);
}

TEST_F(PagerTest, FourteenRows)
{
    // Prompts after lines 11, 23 and 35.
    Run(14, {kEnter, kEnter, kEnter, kEsc});
    ASSERT_EQ(fake.screens.size(), 4u);
    for (int n = 0; n < 3; n++) {
        const FakeConsole &s = Screen(n);
        EXPECT_EQ(s.Row(s.y), kMore) << n;
        EXPECT_EQ(s.Row(s.y - 1), Trimmed(HelpLines[11 + 12 * n])) << n;
    }
    ExpectEndPrompt(Screen(3), 13 - 1);
}

TEST_F(PagerTest, FourteenRowsEndThenPgUp)
{
    Run(14, {kEnd, kPgUp, kEnter, kEsc});
    ExpectEndPrompt(Screen(1), 0);  // End: straight to the End screen
    ExpectBlankFrom(Screen(1), 1);
    ExpectLines(Screen(2), 0, 24, 35);  // PgUp there: the last full page
    EXPECT_EQ(Screen(2).Row(12), kMore);
    ExpectEndPrompt(Screen(3), 12);
}

TEST_F(PagerTest, OtherKeysScrollOnWithoutClearing)
{
    const Keys others[] = {kEnter, {' '}, {'q'}, {224, 119} /* Ctrl+Home */, {224, 75}};
    for (const Keys &k : others) {
        SetUp();
        Run(25, {k, kEsc});
        const FakeConsole &end = Screen(1);
        ExpectLines(end, 11, 23, 35);  // scrolled up, no clear
        ExpectEndPrompt(end, 24);
        EXPECT_EQ(end.Row(10), Trimmed(HelpLines[22])) << k[0];
    }
}

// A window wider than 255 columns is blanked to its last column: the More
// prompt leaves nothing behind, on the row the next line takes or on the
// row Esc leaves.
TEST_F(PagerTest, WindowOfThreeHundredColumns)
{
    Run(25, {kEnter, kEsc}, 300);
    const FakeConsole &end = Screen(1);
    ExpectLines(end, 11, 23, 35);
    ExpectEndPrompt(end, 24);
    SetUp();
    Run(25, {kEsc}, 300);
    ExpectLines(fake.console, 0, 0, 22);
    EXPECT_EQ(fake.console.Row(23), "");
    EXPECT_EQ(fake.console.y, 23);
}

TEST_F(PagerTest, FunctionKeySecondCodeIsTakenByTheEndScreen)
{
    Run(25, {{0, 59}, kEsc});
    // F1's 0 scrolls on; its 59 is the End screen's key: a new pass.
    ASSERT_EQ(fake.screens.size(), 2u);
    ExpectFirstPage(Screen(1), 23);
}

TEST_F(PagerTest, FunctionKeySecondCodeIsDroppedByTheNextPrompt)
{
    Run(14, {{0, 59}, kEsc});
    ASSERT_EQ(fake.screens.size(), 2u);  // the 59 did not answer the prompt
    EXPECT_EQ(Screen(1).Row(Screen(1).y - 1), Trimmed(HelpLines[23]));
}

TEST_F(PagerTest, KeysTypedAheadAreDropped)
{
    fake.keys = {'x', 27, 224, 81};
    EXPECT_EQ(Run(25, {kEsc}), 27);
    ASSERT_EQ(fake.screens.size(), 1u);
    EXPECT_EQ(fake.key_reads, 5);
}

TEST_F(PagerTest, FirstPromptOnStandardOutputLaterOnesOnTheConsole)
{
    Run(14, {kEnter, kEsc});
    EXPECT_NE(fake.out.find(kMore + "\n"), std::string::npos);
    ASSERT_GE(fake.writes.size(), 2u);
    EXPECT_EQ(fake.writes[0], kMore);
    EXPECT_EQ(fake.writes[1], "\r\n");
}

TEST_F(PagerTest, TinyWindowPagesOneLineAtATime)
{
    EXPECT_EQ(Run(2, {kEnter, kEsc}), 27);
    ASSERT_EQ(fake.screens.size(), 2u);
    EXPECT_EQ(Screen(1).Row(Screen(1).y), kMore);
    EXPECT_EQ(Screen(1).Row(Screen(1).y - 1), Trimmed(HelpLines[2]));
}

TEST_F(PagerTest, NoConsoleToQuery)
{
    // Rows fall back to 24: pages of 22 lines.
    fake.console.readable = false;
    fake.typed_later.push_back(kEsc);
    EXPECT_EQ(PageText(HelpLines, kHelpLineCount, kHelpHeaderAttr), 27);
    const std::string expected_start = std::string(HelpLines[0]) + std::string(79 - 24, ' ') + "\n";
    EXPECT_EQ(fake.out.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(fake.out.find(std::string(HelpLines[21]) + "\n" + kMore + "\n"), std::string::npos);
    EXPECT_EQ(fake.out.find(HelpLines[22]), std::string::npos);
}

TEST_F(PagerTest, NoText)
{
    EXPECT_EQ(PageText(nullptr, 3, 0x10), 0);
    const char *absent[] = {nullptr, "x"};
    EXPECT_EQ(PageText(absent, 2, 0x10), 0);
    EXPECT_TRUE(fake.out.empty());
    EXPECT_TRUE(fake.calls.empty());
}

// The caller ends the run, with 0 or 3 as the reason for the help says.
TEST_F(PagerTest, ShowHelpResetsTheTitleAndReturns)
{
    fake.console.Resize(80, 25);
    fake.typed_later.push_back(kEsc);
    ShowHelp(HelpLines, kHelpLineCount, kHelpHeaderAttr);
    EXPECT_EQ(fake.title, "Pairvex");
}

}  // namespace
