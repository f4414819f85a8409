#include "help/pager.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/fake/fake_platform.h"

namespace {

// A group of keys that arrive together.
using Keys = std::vector<ScreenKey>;
const Keys kPgUp = {kScreenPgUp}, kPgDn = {kScreenPgDn}, kHome = {kScreenHome},
           kEnd = {kScreenEnd}, kUp = {kScreenUp}, kDown = {kScreenDown}, kEsc = {kScreenEsc},
           kOther = {kScreenOther}, kRedraw = {kScreenRedraw};
// Two keys at once, as a console reads a function key (its two codes).
const Keys kTwoOthers = {kScreenOther, kScreenOther};
const std::string kMore = "-- More (PgUp, PgDn, Home, End, Esc quits) --";
const std::string kEndPrompt = "-- End - ESC to Close --";

// Where the help is shown: the Windows console, under the console library,
// or a Linux terminal.  This program has the one that it was linked with.
enum Screen { kConsole, kTerminal };
const Screen kScreen = kFakeTerminal ? kTerminal : kConsole;

// Skips a test of the other screen than this program's.
#define ONLY_ON(side)                                                       \
    if (kScreen != (side))                                                  \
        GTEST_SKIP() << "on the " << Name(side) << " only";
const char *Name(Screen s)
{
    return s == kConsole ? "console" : "terminal";
}

// The help text this program's screen shows: Linux's on a terminal.
const HelpLines kHelp = HelpLinesOf(kFakeTerminal ? kHelpUnix : kHelpWindows);

std::string Trimmed(const char *text)
{
    std::string s = text;
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// What a screen shows: the help lines first to last (none when first is
// past last) from row `row` on, then the More or End prompt on the row
// after them, and nothing below.
struct View {
    int row, first, last;
    const std::string &prompt;
};
View FirstPage(int page)
{
    return {0, 0, page - 1, kMore};
}

class PagerTest : public ::testing::Test {
protected:
    // The seams of both sides of the pager's screen.
    Fake<FakeOutput> output;
    Fake<FakeScreen> screen;
    Fake<FakeKeyboard> keyboard;
    Fake<FakeTitle> title;
    Fake<FakePagerScreen> pager;
    Fake<FakeConsoleApi> console_api;
    Fake<FakeWindow> window;

    void SetUp() override { Fresh(); }
    // Every run ends on a key the test typed, never for want of one; and
    // the pager never waits inside a key read, where a console would take
    // Ctrl+C for a key.
    void TearDown() override
    {
        EXPECT_FALSE(keyboard.ran_out_of_keys);
        EXPECT_EQ(keyboard.blocking_reads, 0);
    }

    void Fresh()
    {
        output.Reset();
        screen.Reset();
        keyboard.Reset();
        title.Reset();
        pager.Reset();
        console_api.Reset();
        window.Reset();
        FakeResetScreenSide();
    }

    // The screen operations of the side linked, in order.
    const std::vector<std::string> &ScreenCalls()
    {
        return kFakeTerminal ? pager.calls : console_api.calls;
    }

    // Runs the pager over the help text in a window of `rows` rows on a
    // fresh screen; `ahead` is waiting from the start, and the user types
    // one group of keys at each wait.
    // With buffer_columns wider than columns the window shows the buffer's
    // first columns only.
    // With wrap_deferred the console waits to wrap, as a terminal does.
    int Run(int rows, const std::vector<Keys> &typed, int columns = 80, const Keys &ahead = {},
            int buffer_columns = 0, bool wrap_deferred = false)
    {
        Fresh();
        screen.Resize(buffer_columns > columns ? buffer_columns : columns, rows);
        screen.right = columns - 1;
        if (wrap_deferred)
            screen.wrap_deferred = true;
        keyboard.TypeAhead(ahead);
        for (auto &k : typed)
            keyboard.TypeLater(k);
        // As ShowHelp runs it.
        int32_t c, r;
        if (!ScreenCanPage(&c, &r))
            return -1;
        ScreenOpen();
        const int quit = PageText(kHelp.line, kHelpLineCount, kHelpHeaderAttr);
        ScreenClose();
        return quit;
    }

    // ShowHelp over the help text in a window of 80 x 25, the user typing
    // one group of keys at each wait.
    void ShowHelpWith(const std::vector<Keys> &typed)
    {
        Fresh();
        for (auto &k : typed)
            keyboard.TypeLater(k);
        ShowHelp(kHelp.line, kHelpLineCount, kHelpHeaderAttr);
    }

    // The screen at the n-th wait for a key.
    const FakeScreen &Shown(size_t n) { return keyboard.screens.at(n); }

    // Rows from `row` on hold the help lines from `first` to `last`.
    static void ExpectLines(const FakeScreen &s, int row, int first, int last)
    {
        for (int i = first; i <= last; i++, row++)
            EXPECT_EQ(s.Row(row), Trimmed(kHelp.line[i])) << "row " << row << " line " << i;
    }

    static void ExpectView(const FakeScreen &s, const View &v)
    {
        ExpectLines(s, v.row, v.first, v.last);
        const int prompt_row = v.row + (v.last >= v.first ? v.last - v.first + 1 : 0);
        EXPECT_EQ(s.Row(prompt_row), v.prompt);
        if (&v.prompt == &kEndPrompt) {
            for (int x = 0; x < 24; x++)
                EXPECT_EQ(s.AttrAt(x, prompt_row), 0x70) << x;
            EXPECT_EQ(s.AttrAt(24, prompt_row), 7);
        }
        if (v.first == 0 && v.row == 0 && v.last >= 0) {
            for (int x = 0; x < 79; x++)
                ASSERT_EQ(s.AttrAt(x, 0), 0x1F) << x;
            EXPECT_EQ(s.AttrAt(79, 0), 7);
            EXPECT_EQ(s.AttrAt(0, 1), 7);
        }
        for (int row = prompt_row + 1; row < s.height; row++)
            EXPECT_EQ(s.Row(row), "") << "row " << row;
    }
};

// The keys at the prompts, on both screens: what the next screen shows.
TEST_F(PagerTest, KeysAtThePrompts)
{
    const struct {
        const char *name;
        int rows;
        std::vector<Keys> typed;  // the last group quits
        size_t screen;            // the wait whose screen is checked
        View view;
    } cases[] = {
        {"first page", 25, {kEsc}, 0, FirstPage(23)},
        {"PgDn: the rest from the top", 25, {kPgDn, kEsc}, 1, {0, 23, 35, kEndPrompt}},
        {"Down acts as PgDn", 25, {kDown, kEsc}, 1, {0, 23, 35, kEndPrompt}},
        {"End: the last page", 25, {kEnd, kEsc}, 1, {0, 23, 35, kEndPrompt}},
        {"PgUp at the first prompt", 25, {kPgUp, kEsc}, 1, FirstPage(23)},
        {"Up acts as PgUp", 25, {kUp, kEsc}, 1, FirstPage(23)},
        {"Home at the first prompt", 25, {kHome, kEsc}, 1, FirstPage(23)},
        {"PgUp at the End screen", 25, {kPgDn, kPgUp, kEsc}, 2, FirstPage(23)},
        // At a later prompt PgUp goes back two pages from the last line.
        {"PgUp at the second prompt", 14, {kOther, kPgUp, kEsc}, 2, FirstPage(12)},
        {"Home at the second prompt", 14, {kOther, kHome, kEsc}, 2, FirstPage(12)},
        {"PgDn at the second prompt", 14, {kOther, kPgDn, kEsc}, 2, {0, 24, 35, kMore}},
        // 38 rows: all 36 lines and the prompt after them.
        {"38 rows: one page", 38, {kEsc}, 0, FirstPage(36)},
        {"38 rows: PgDn shows the End alone", 38, {kPgDn, kEsc}, 1, {0, 36, 35, kEndPrompt}},
        {"38 rows: Enter puts the End below", 38, {kOther, kEsc}, 1, {0, 0, 35, kEndPrompt}},
        // 14 rows: End at the first prompt goes straight to the End screen;
        // PgUp there restarts at index 24, the last full page.
        {"14 rows: End", 14, {kEnd, kEsc}, 1, {0, 36, 35, kEndPrompt}},
        {"14 rows: End, PgUp", 14, {kEnd, kPgUp, kEsc}, 2, {0, 24, 35, kMore}},
        {"14 rows: End, Up", 14, {kEnd, kUp, kEsc}, 2, {0, 24, 35, kMore}},
        {"14 rows: End, PgUp, Enter", 14, {kEnd, kPgUp, kOther, kEsc}, 3, {0, 24, 35, kEndPrompt}},
        // Home at the End screen, the pass having begun mid-text.
        {"14 rows: End, PgUp, Enter, Home", 14, {kEnd, kPgUp, kOther, kHome, kEsc}, 4,
         FirstPage(12)},
        // Any other key at the End screen: again from the pass's start.
        {"End at the End screen", 25, {kPgDn, kEnd, kEsc}, 2, FirstPage(23)},
        {"14 rows: End, PgUp, Enter, Enter", 14, {kEnd, kPgUp, kOther, kOther, kEsc}, 4,
         {0, 24, 35, kMore}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.rows, c.typed), 27);
        ASSERT_EQ(keyboard.screens.size(), c.typed.size());
        ExpectView(Shown(c.screen), c.view);
    }
}

// Keys other than the navigation keys scroll on without clearing: the rest
// follows on the blanked prompt row, and the End prompt on the last row.
// (Which keys are other keys: each screen's own tests.)
TEST_F(PagerTest, OtherKeysScrollOn)
{
    Run(25, {kOther, kEsc});
    const FakeScreen &end = Shown(1);
    ExpectLines(end, 11, 23, 35);
    EXPECT_EQ(end.Row(10), Trimmed(kHelp.line[22]));
    EXPECT_EQ(end.Row(24), kEndPrompt);
}

// A window wider than 255 columns is blanked to its last column: the More
// prompt leaves nothing behind, on the row the next line takes or on the
// row Esc leaves.
TEST_F(PagerTest, WindowOfThreeHundredColumns)
{
    const struct {
        std::vector<Keys> typed;
    } cases[] = {{{kOther, kEsc}}, {{kEsc}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.typed.size()) + " keys");
        Run(25, c.typed, 300);
        if (c.typed.size() == 2) {
            ExpectLines(Shown(1), 11, 23, 35);
            EXPECT_EQ(Shown(1).Row(24), kEndPrompt);
        } else {
            ExpectLines(screen, 0, 0, 22);
            EXPECT_EQ(screen.Row(23), "");
            EXPECT_EQ(screen.y, 23);
        }
    }
}

// Esc blanks the prompt's row and leaves the page above.  On a terminal
// the cursor starts that row, where the shell's prompt goes next; in the
// console it stays where the blanking left it, in the last column.
TEST_F(PagerTest, EscBlanksThePromptRow)
{
    const struct {
        std::vector<Keys> typed;
        int first, last, row;
    } cases[] = {
        {{kEsc}, 0, 22, 23},            // at a More prompt
        {{kEnd, kEsc}, 23, 35, 13},     // at the End screen
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(Run(25, c.typed), 27);
        ExpectLines(screen, 0, c.first, c.last);
        EXPECT_EQ(screen.Row(c.row), "");
        EXPECT_EQ(screen.y, c.row);
        EXPECT_EQ(screen.x, kScreen == kTerminal ? 0 : 79);
    }
}

// After a stop, the screen is drawn again: cleared, the last page's worth
// of the lines shown since it was last cleared, and the prompt.
TEST_F(PagerTest, RedrawAfterAStop)
{
    ONLY_ON(kTerminal);  // a console is never drawn on while the pager waits
    const struct {
        const char *name;
        int rows;
        std::vector<Keys> typed;
        View view;  // the screen after the redraw
    } cases[] = {
        {"first page", 25, {kRedraw, kEsc}, FirstPage(23)},
        {"after scrolling on", 14, {kOther, kRedraw, kEsc}, {0, 12, 23, kMore}},
        {"the End screen", 25, {kPgDn, kRedraw, kEsc}, {0, 23, 35, kEndPrompt}},
        {"the End screen after scrolling on", 25, {kOther, kRedraw, kEsc},
         {0, 13, 35, kEndPrompt}},
        {"the End prompt alone", 14, {kEnd, kRedraw, kEsc}, {0, 36, 35, kEndPrompt}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.rows, c.typed), 27);
        ASSERT_EQ(keyboard.screens.size(), c.typed.size());
        ExpectView(Shown(c.typed.size() - 1), c.view);
    }
}

// A stop while the page was being written: the redraw comes first, and the
// keys typed ahead are still dropped.
TEST_F(PagerTest, RedrawTypedAhead)
{
    ONLY_ON(kTerminal);
    EXPECT_EQ(Run(25, {kEsc}, 80, {kScreenOther, kScreenRedraw, kScreenOther}), 27);
    ASSERT_EQ(keyboard.screens.size(), 1u);
    ExpectView(Shown(0), FirstPage(23));
}

TEST_F(PagerTest, FourteenRowsPromptAfterEveryTwelveLines)
{
    ONLY_ON(kConsole);
    Run(14, {kOther, kOther, kOther, kEsc});
    ASSERT_EQ(keyboard.screens.size(), 4u);
    for (int n = 0; n < 3; n++) {
        const FakeScreen &s = Shown(n);
        EXPECT_EQ(s.Row(s.y), kMore) << n;
        EXPECT_EQ(s.Row(s.y - 1), Trimmed(kHelp.line[11 + 12 * n])) << n;
    }
    EXPECT_EQ(Shown(3).Row(12), kEndPrompt);
}

TEST_F(PagerTest, PercentSignsStay)
{
    ONLY_ON(kConsole);
    Run(38, {kEsc});
    EXPECT_NE(Shown(0).Row(33).find("%%i in ('Pairvex.exe"), std::string::npos);
    EXPECT_NE(Shown(0).Row(33).find("PAIRVEX=%%i"), std::string::npos);
}

// Two keys at once, as a function key is on a console: the first scrolls
// on, the second is the End screen's key: a new pass.
TEST_F(PagerTest, SecondOfTwoKeysIsTakenByTheEndScreen)
{
    Run(25, {kTwoOthers, kEsc});
    ASSERT_EQ(keyboard.screens.size(), 2u);
    ExpectView(Shown(1), FirstPage(23));
}

// The next More prompt drops the second key: it does not answer the prompt.
TEST_F(PagerTest, SecondOfTwoKeysIsDroppedByTheNextPrompt)
{
    Run(14, {kTwoOthers, kEsc});
    ASSERT_EQ(keyboard.screens.size(), 2u);
    EXPECT_EQ(Shown(1).Row(Shown(1).y - 1), Trimmed(kHelp.line[23]));
}

// Every key typed ahead is read and dropped before the prompt waits: four
// codes on a console, three keys on a terminal, and the Esc at the prompt.
TEST_F(PagerTest, KeysTypedAheadAreDropped)
{
    EXPECT_EQ(Run(25, {kEsc}, 80, {kScreenOther, kScreenEsc, kScreenPgDn}), 27);
    ASSERT_EQ(keyboard.screens.size(), 1u);
    EXPECT_EQ(keyboard.key_reads, kScreen == kConsole ? 5 : 4);
}

// The prompt goes through standard output until the console library has
// opened the console (the first blanking of a row), then straight to the
// console.  A terminal is never opened as a console: every prompt takes
// standard output.  Esc ends no row.
TEST_F(PagerTest, PromptPathOnAConsole)
{
    ONLY_ON(kConsole);
    Run(14, {kOther, kOther, kEsc});
    EXPECT_NE(output.out.find(kMore + "\n"), std::string::npos);
    ASSERT_GE(console_api.writes.size(), 2u);
    EXPECT_EQ(console_api.writes[0], kMore);
    EXPECT_EQ(console_api.writes[1], "\r\n");
    EXPECT_EQ(console_api.writes.back(), kMore);
}

TEST_F(PagerTest, PromptPathOnATerminal)
{
    ONLY_ON(kTerminal);
    Run(14, {kOther, kOther, kEsc});
    size_t prompts = 0;
    for (size_t at = 0; (at = output.out.find(kMore, at)) != std::string::npos; at++)
        prompts++;
    EXPECT_EQ(prompts, 3u);
    prompts = 0;
    for (size_t at = 0; (at = output.out.find(kMore + "\n", at)) != std::string::npos; at++)
        prompts++;
    EXPECT_EQ(prompts, 2u);
}

// A window of two rows: each page is one line, the header's too, so the
// header is on the screen when the first prompt asks for a key.
TEST_F(PagerTest, TinyWindowPagesOneLineAtATime)
{
        EXPECT_EQ(Run(2, {kOther, kOther, kEsc}), 27);
    ASSERT_EQ(keyboard.screens.size(), 3u);
    EXPECT_EQ(Shown(0).Row(0), Trimmed(kHelp.line[0]));
    EXPECT_EQ(Shown(0).Row(1), kMore);
    EXPECT_EQ(Shown(2).Row(Shown(2).y), kMore);
    EXPECT_EQ(Shown(2).Row(Shown(2).y - 1), Trimmed(kHelp.line[2]));
}

// The rows line i takes in a window `columns` wide: its text (the header
// bar padded to 79) cut into rows, each without its trailing blanks.
std::vector<std::string> RowsOfLine(int i, int columns)
{
    std::string text = kHelp.line[i];
    if (i == 0)
        text.resize(std::max<size_t>(text.size(), 79), ' ');
    std::vector<std::string> rows;
    for (size_t at = 0; at == 0 || at < text.size(); at += (size_t)columns)
        rows.push_back(Trimmed(text.substr(at, (size_t)columns).c_str()));
    return rows;
}

// Where the pages of the help start in a window of columns x rows; 36 is
// the End prompt alone.
struct Layout {
    int columns, rows;
    std::vector<int> starts;
    std::vector<int> unix_starts;  // of the Linux text, where its lines wrap otherwise
};
const Layout kLayouts[] = {
    {80, 25, {0, 23}, {}},
    {80, 14, {0, 12, 24, 36}, {}},
    {79, 25, {0, 23}, {}},
    {300, 60, {0, 36}, {}},
    {78, 25, {0, 22}, {}},
    {40, 12, {0, 6, 14, 21, 28, 35}, {0, 6, 13, 20, 27, 34}},
    {45, 14, {0, 8, 18, 27, 35}, {}},
    {30, 14, {0, 5, 14, 21, 28, 35}, {0, 4, 11, 17, 23, 31}},
    {24, 30, {0, 15, 29}, {0, 14, 28}},
    // The More prompt wraps onto three rows and more: each page leaves
    // room for all of them.
    {22, 24, {0, 10, 21, 31}, {0, 10, 19, 28}},
    {10, 24, {0, 3, 9, 16, 21, 26, 31, 35}, {0, 3, 7, 13, 17, 21, 26, 29, 35}},
    // The More prompt fills its three rows: the cursor after it takes a
    // fourth, where a console goes on at once.
    {15, 25, {0, 5, 16, 24, 31}, {0, 4, 13, 20, 27, 35}},
    {20, 7, {0, 1, 2, 3, 4, 5, 8, 10, 11, 13, 16, 18, 19, 21, 22, 25, 26, 27, 28, 30, 31, 32,
             33, 34, 35, 36},
     {0, 1, 2, 3, 4, 5, 8, 10, 11, 13, 14, 16, 18, 19, 21, 22, 23, 26, 27, 28, 29, 31, 32, 35,
      36}},
    {80, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
             19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, {}},
};
// The page starts of a layout for the text this program shows.
const std::vector<int> &Starts(const Layout &l)
{
    return kFakeTerminal && !l.unix_starts.empty() ? l.unix_starts : l.starts;
}
std::string Name(const Layout &l)
{
    return std::to_string(l.columns) + "x" + std::to_string(l.rows);
}

// The prompt cut into the rows it takes.
std::vector<std::string> RowsOfPrompt(const std::string &prompt, int columns)
{
    std::vector<std::string> rows;
    for (size_t at = 0; at < prompt.size(); at += (size_t)columns)
        rows.push_back(Trimmed(prompt.substr(at, (size_t)columns).c_str()));
    return rows;
}

// Pages are counted in screen rows.  PgDn goes from page to page; each is
// drawn whole from the top of the cleared screen, its lines wrapped at the
// window's width and its prompt right below, so nothing scrolls away before
// the prompt asks for a key; the pages start where they should (a window
// at least 79 columns wide pages as it always has); the last one ends with
// the End prompt.
TEST_F(PagerTest, PagesCountScreenRows)
{
    for (const Layout &l : kLayouts) {
        SCOPED_TRACE(Name(l));
        const std::vector<int> &starts = Starts(l);
        std::vector<Keys> typed(starts.size() - 1, kPgDn);
        typed.push_back(kEsc);
        EXPECT_EQ(Run(l.rows, typed, l.columns), 27);
        ASSERT_EQ(keyboard.screens.size(), typed.size());
        for (size_t page = 0; page < starts.size(); page++) {
            SCOPED_TRACE("page " + std::to_string(page));
            const FakeScreen &s = Shown(page);
            const bool last = page + 1 == starts.size();
            const int end = last ? kHelpLineCount : starts[page + 1];
            int row = 0;
            for (int i = starts[page]; i < end; i++) {
                for (const std::string &text : RowsOfLine(i, l.columns))
                    ASSERT_EQ(s.Row(row++), text) << "line " << i;
            }
            for (const std::string &text : RowsOfPrompt(last ? kEndPrompt : kMore, l.columns))
                EXPECT_EQ(s.Row(row++), text);
            ASSERT_LE(row, l.rows);
            for (; row < l.rows; row++)
                EXPECT_EQ(s.Row(row), "") << "row " << row;
        }
    }
}

// Any other key scrolls on: the prompt, however many rows it took, is
// blanked whole, and the next line takes its first row, so that every row
// of the text, from the first, follows the one before, above the next
// prompt and in the rows that scrolled away.  Esc there leaves no piece of
// the prompt either.
TEST_F(PagerTest, ScrollingOnKeepsEveryRow)
{
    for (const Layout &l : kLayouts) {
        SCOPED_TRACE(Name(l));
        EXPECT_EQ(Run(l.rows, {kOther, kEsc}, l.columns), 27);
        ASSERT_EQ(keyboard.screens.size(), 2u);
        std::vector<std::string> expected;
        const int end = Starts(l).size() > 2 ? Starts(l)[2] : kHelpLineCount;
        for (int i = 0; i < end; i++) {
            for (const std::string &text : RowsOfLine(i, l.columns))
                expected.push_back(text);
        }
        for (const std::string &text : RowsOfPrompt(end < kHelpLineCount ? kMore : kEndPrompt, l.columns))
            expected.push_back(text);
        // The rows that scrolled away since the first clear (a terminal
        // keeps the blank screen it cleared), then the screen's.
        const FakeScreen &s = Shown(1);
        std::vector<std::string> shown(s.history.begin() + (kScreen == kTerminal ? l.rows : 0),
                                       s.history.end());
        for (int row = 0; row < l.rows; row++)
            shown.push_back(s.Row(row));
        while (!shown.empty() && shown.back().empty() && shown.size() > expected.size())
            shown.pop_back();
        EXPECT_EQ(shown, expected);
        for (int row = 0; row < l.rows && end < kHelpLineCount; row++)
            EXPECT_EQ(screen.Row(row).find("-- More"), std::string::npos) << row;
        for (const std::string &piece : RowsOfPrompt(kMore, l.columns)) {
            for (int row = 0; row < l.rows && end < kHelpLineCount; row++)
                EXPECT_NE(screen.Row(row), piece) << row;
        }
    }
}

// Esc at a More prompt blanks the prompt's rows and moves nothing: every
// row above it is as it was while the prompt waited, however many rows the
// prompt took and though it took the window's bottom row; the same after
// the text scrolled on with another key, the prompt at the bottom.
TEST_F(PagerTest, EscMovesNoText)
{
    for (const Layout &l : kLayouts) {
        const std::vector<int> &starts = Starts(l);
        const std::vector<std::vector<Keys>> runs = {
            {kEsc}, {kPgDn, kEsc}, {kPgDn, kPgDn, kEsc}, {kOther, kEsc}};
        for (const std::vector<Keys> &typed : runs) {
            if (typed.size() + 1 > starts.size())
                continue;
            SCOPED_TRACE(Name(l) + ", Esc at prompt " + std::to_string(typed.size()));
            EXPECT_EQ(Run(l.rows, typed, l.columns), 27);
            ASSERT_EQ(keyboard.screens.size(), typed.size());
            const FakeScreen &waiting = Shown(typed.size() - 1);
            const std::vector<std::string> prompt = RowsOfPrompt(kMore, l.columns);
            // The prompt's first row: the last rows of the screen that
            // hold its pieces, the cursor on its last row.
            int row = waiting.y - (int)prompt.size() + 1;
            if (waiting.x == 0 && prompt.back().size() == (size_t)l.columns)
                row--;  // the cursor went on after a prompt that filled its row
            ASSERT_GE(row, 0);
            for (size_t k = 0; k < prompt.size(); k++)
                ASSERT_EQ(waiting.Row(row + (int)k), prompt[k]) << k;
            for (int above = 0; above < row; above++)
                EXPECT_EQ(screen.Row(above), waiting.Row(above)) << "row " << above;
            for (size_t k = 0; k < prompt.size(); k++)
                EXPECT_EQ(screen.Row(row + (int)k), "") << "prompt row " << k;
            EXPECT_EQ(screen.history.size(), waiting.history.size());
        }
    }
}

// A window narrower than its buffer shows what a buffer as wide as the
// window shows, at every prompt and after Esc: the text wraps at the
// window's edge, not out of its sight at the buffer's, and no line is lost
// when a prompt is erased; on a console that waits to wrap too.
TEST_F(PagerTest, WindowNarrowerThanItsBuffer)
{
    ONLY_ON(kConsole);
    const std::vector<std::vector<Keys>> runs = {
        {kOther, kOther, kEsc}, {kPgDn, kPgDn, kEsc}, {kEnd, kEsc}, {kOther, kPgUp, kEsc}};
    struct Console {
        int columns, buffer;  // the window's width, the buffer's
        bool deferred;        // it waits to wrap
    };
    std::vector<Console> consoles;
    for (int columns : {40, 20, 16}) {
        for (int buffer : {80, columns + 1}) {
            consoles.push_back({columns, buffer, false});
            consoles.push_back({columns, buffer, true});
        }
    }
    for (const Console &c : consoles) {
        for (const std::vector<Keys> &typed : runs) {
            const int columns = c.columns;
            SCOPED_TRACE(std::to_string(columns) + " columns, buffer " + std::to_string(c.buffer) +
                         (c.deferred ? ", waits to wrap, " : ", ") +
                         std::to_string(typed.size()) + " keys");
            EXPECT_EQ(Run(25, typed, columns, {}, 0, c.deferred), 27);
            const std::vector<FakeScreen> same_width = keyboard.screens;
            const FakeScreen after_same_width = screen;
            EXPECT_EQ(Run(25, typed, columns, {}, c.buffer, c.deferred), 27);
            ASSERT_EQ(keyboard.screens.size(), same_width.size());
            for (size_t n = 0; n <= same_width.size(); n++) {
                const FakeScreen &wide = n < same_width.size() ? Shown(n) : screen;
                const FakeScreen &narrow = n < same_width.size() ? same_width[n] : after_same_width;
                for (int row = 0; row < 25; row++)
                    EXPECT_EQ(wide.Row(row), narrow.Row(row)) << "screen " << n << " row " << row;
                EXPECT_EQ(wide.y, narrow.y) << "screen " << n;
                EXPECT_LT(wide.x, columns) << "screen " << n;
            }
        }
    }
}

// Esc at an End prompt that wrapped onto two rows, or that filled its one
// row to the last column, blanks its rows, and leaves the cursor where the
// prompt began, the text above as it was.
TEST_F(PagerTest, EscBlanksAWrappedEndPrompt)
{
    for (int columns : {20, 24}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        EXPECT_EQ(Run(30, {kEnd, kEsc}, columns), 27);
        ASSERT_EQ(keyboard.screens.size(), 2u);
        const FakeScreen &waiting = Shown(1);  // the End screen, as it waited
        const std::vector<std::string> prompt = RowsOfPrompt(kEndPrompt, columns);
        int row = 0;
        while (row < waiting.height && waiting.Row(row) != prompt[0])
            row++;
        ASSERT_LE(row + (int)prompt.size(), waiting.height);
        for (size_t k = 0; k < prompt.size(); k++) {
            EXPECT_EQ(waiting.Row(row + (int)k), prompt[k]);
            EXPECT_EQ(screen.Row(row + (int)k), "") << k;
        }
        EXPECT_EQ(screen.y, row);
        EXPECT_EQ(screen.x, 0);
        for (int above = 0; above < row; above++)
            EXPECT_EQ(screen.Row(above), waiting.Row(above)) << above;
    }
}

// A console that waits to wrap, as a terminal does (one set to process
// terminal sequences), takes a newline after a line that filled its row.
TEST_F(PagerTest, ConsoleThatWaitsToWrap)
{
    ONLY_ON(kConsole);
    screen.Resize(40, 12);
    screen.wrap_deferred = true;
    keyboard.TypeLater(kPgDn);
    keyboard.TypeLater(kEsc);
    int32_t c, r;
    ASSERT_TRUE(ScreenCanPage(&c, &r));
    ScreenOpen();
    EXPECT_EQ(PageText(kHelp.line, kHelpLineCount, kHelpHeaderAttr), 27);
    ScreenClose();
    // The second page starts with line 7, 40 characters, then an empty one.
    ASSERT_EQ(keyboard.screens.size(), 2u);
    EXPECT_EQ(Shown(1).Row(0), Trimmed(kHelp.line[6]));
    EXPECT_EQ(Shown(1).Row(1), "");
    EXPECT_EQ(Shown(1).Row(2), Trimmed(kHelp.line[8]));
}

// The pager takes the screen and the keyboard before it writes a byte (a
// pager in the background stops there on Linux), and tells the screen
// which prompt shows while it waits for a key, so that a signal can blank
// it; none once the key came, while the pager writes.
TEST_F(PagerTest, StartsBeforeDrawingAndNamesItsPrompts)
{
    ONLY_ON(kTerminal);  // a console is the process's own, its prompt stays
    const struct {
        std::vector<Keys> typed;
        std::vector<int32_t> prompts;  // the length of the prompt at each wait
    } runs[] = {
        {{kPgDn, kEsc}, {45, 24}},
        {{kOther, kRedraw, kEsc}, {45, 24, 24}},  // a redraw at the End prompt
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(std::to_string(r.typed.size()) + " keys");
        ShowHelpWith(r.typed);
        EXPECT_EQ(pager.opens, 1);
        EXPECT_EQ(pager.out_at_open, 0u);
        ASSERT_FALSE(pager.calls.empty());
        EXPECT_EQ(pager.calls.front(), "PagerStart");
        EXPECT_EQ(keyboard.prompts_at_waits, r.prompts);
        EXPECT_EQ(pager.writes_under_prompt, 0);
        EXPECT_EQ(pager.prompt_showing, 0);
    }
}

TEST_F(PagerTest, NoConsoleToQuery)
{
    // Rows fall back to 24: pages of 22 lines.
    screen.readable = false;
    keyboard.TypeLater(kEsc);
    EXPECT_EQ(PageText(kHelp.line, kHelpLineCount, kHelpHeaderAttr), 27);
    const std::string expected_start = std::string(kHelp.line[0]) + std::string(79 - 24, ' ') + "\n";
    EXPECT_EQ(output.out.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(output.out.find(std::string(kHelp.line[21]) + "\n" + kMore + "\r"), std::string::npos);
    EXPECT_EQ(output.out.find(kHelp.line[22]), std::string::npos);
}

TEST_F(PagerTest, NoText)
{
    EXPECT_EQ(PageText(nullptr, 3, 0x10), 0);
    const char *absent[] = {nullptr, "x"};
    EXPECT_EQ(PageText(absent, 2, 0x10), 0);
    EXPECT_TRUE(output.out.empty());
    EXPECT_TRUE(ScreenCalls().empty());
}

// The caller ends the run, with 0 or 3 as the reason for the help says.
// The console's title is the program's name after the help; a terminal's
// is "Pairvex" while the help shows, and the user's again after it.
TEST_F(PagerTest, ShowHelpSetsTheTitleAndReturns)
{
    ShowHelpWith({kEsc});
    EXPECT_EQ(title.text, kScreen == kConsole ? "Pairvex" : "old title");
    if (kScreen == kTerminal) {
        ASSERT_EQ(keyboard.screens.size(), 1u);
        EXPECT_EQ(keyboard.titles_at_waits, std::vector<std::string>({"Pairvex"}));
    }
}

// The help is paged only where a page shows whole: a window that cannot
// show the More prompt, the cursor after it, and the tallest line above it
// (the header bar, 79 wide, wrapped) gets the plain lines, at once.
TEST_F(PagerTest, WindowTooSmallForAPage)
{
    const struct {
        int columns, rows;
        bool paged;
    } cases[] = {
        {80, 1, false}, {80, 2, true},  {20, 6, false}, {20, 7, true},
        {10, 12, false}, {10, 13, true}, {1, 200, true}, {1, 123, false},
        // A prompt that fills its last row: the cursor after it takes a
        // row more, where a console goes on at once.
        {45, 3, false}, {45, 4, true}, {15, 9, false}, {15, 10, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        Fresh();
        screen.Resize(c.columns, c.rows);
        keyboard.TypeLater(kEsc);
        ShowHelp(kHelp.line, kHelpLineCount, kHelpHeaderAttr);
        EXPECT_EQ(keyboard.screens.size(), c.paged ? 1u : 0u);
        if (!c.paged) {
            EXPECT_EQ(output.out.substr(0, strlen(kHelp.line[0]) + 1), std::string(kHelp.line[0]) + "\n");
            keyboard.typed_later.clear();
        }
    }
}

// A console without a window (a launcher's), one whose window is no window
// the system knows, or one whose window is hidden (a launcher's, a hidden
// task's) gets the plain lines: nobody can page.  A pseudo-console's
// window is hidden too, but a terminal shows the text: paged.
TEST_F(PagerTest, ConsoleWithoutAWindow)
{
    ONLY_ON(kConsole);
    const struct {
        const char *name;
        PlatWindow window;
        bool visible;
        const char *window_class;
        bool paged;
    } cases[] = {
        {"a window", kFakeWindow, true, "ConsoleWindowClass", true},
        {"none", 0, true, "ConsoleWindowClass", false},
        {"not a window", 999, true, "ConsoleWindowClass", false},
        {"a hidden window", kFakeWindow, false, "ConsoleWindowClass", false},
        {"a pseudo-console", kFakeWindow, false, "PseudoConsoleWindow", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        window.console_window = c.window;
        window.visible = c.visible;
        window.window_class = c.window_class;
        keyboard.TypeLater(kEsc);
        ShowHelp(kHelp.line, kHelpLineCount, kHelpHeaderAttr);
        EXPECT_EQ(keyboard.screens.size(), c.paged ? 1u : 0u);
        if (!c.paged) {
            std::string expected;
            for (const char *line : kHelp.line)
                expected += std::string(line) + "\n";
            EXPECT_EQ(output.out, expected);
            EXPECT_EQ(title.text, "old title");
            EXPECT_EQ(keyboard.key_reads, 0);
            keyboard.typed_later.clear();
        }
    }
}

// Not paged (standard output a file or a pipe, or no keyboard): the lines,
// each with a "\n", and nothing else; no key is read, the console is not
// touched, and the title stays.
TEST_F(PagerTest, ShowHelpNotPaged)
{
    screen.can_page = false;
    keyboard.TypeAhead({kScreenEsc});
    ShowHelp(kHelp.line, kHelpLineCount, kHelpHeaderAttr);
    std::string expected;
    for (const char *line : kHelp.line)
        expected += std::string(line) + "\n";
    EXPECT_EQ(output.out, expected);
    EXPECT_EQ(keyboard.key_reads, 0);
    EXPECT_TRUE(ScreenCalls().empty());
    EXPECT_EQ(title.text, "old title");
}

}  // namespace
