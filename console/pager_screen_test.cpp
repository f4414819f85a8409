#include "platform/pager_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "platform/fake/fake_platform.h"

namespace {

const char kPrompt[] = "-- More (PgUp, PgDn, Home, End, Esc quits) --";  // 45
const char kEnd[] = "-- End - ESC to Close --";                          // 24

class PagerScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(80, 10); }
    Fake<FakeConsoleApi> api;
    Fake<FakeWindow> window;
    Fake<FakeTitle> title;
    Fake<FakeScreen> con;
    Fake<FakeOutput> output;
    Fake<FakeKeyboard> keyboard;

    // Every fake back to its start, and the console library's record.
    void Reset()
    {
        api.Reset();
        window.Reset();
        title.Reset();
        con.Reset();
        output.Reset();
        keyboard.Reset();
        ResetConsoleState();
    }

    // A console of columns x rows, its handle stored, a row of text above
    // row 2 and the cursor at the start of row 2.
    void Fresh(int columns, int rows)
    {
        Reset();
        con.Resize(columns, rows);
        ResetTextAttr();
        con.y = 1;
        for (const char *c = "above"; *c; c++)
            con.Put(*c);
        con.x = 0;
        con.y = 2;
    }
};

// Paged only on a console screen with a keyboard and a window the system
// knows that someone sees: a shown one, or a pseudo-console's, never shown
// itself while a terminal shows the text; the size is then told.
TEST_F(PagerScreenTest, CanPage)
{
    const char kConsoleClass[] = "ConsoleWindowClass";
    const char kPseudoClass[] = "PseudoConsoleWindow";
    const struct {
        const char *name;
        bool console;       // output a console screen, keyboard there
        bool readable;      // the screen buffer can be read
        PlatWindow window;  // what GetConsoleWindow gives
        bool visible;       // the window is shown
        const char *window_class;
        bool paged;
    } cases[] = {
        {"a console with a window", true, true, kFakeWindow, true, kConsoleClass, true},
        {"no console", false, true, kFakeWindow, true, kConsoleClass, false},
        {"no window", true, true, 0, true, kConsoleClass, false},
        {"a value that is no window", true, true, 999, true, kConsoleClass, false},
        {"a screen buffer that cannot be read", true, false, kFakeWindow, true, kConsoleClass,
         false},
        {"a hidden window", true, true, kFakeWindow, false, kConsoleClass, false},
        {"a pseudo-console, its window hidden", true, true, kFakeWindow, false, kPseudoClass,
         true},
        {"a pseudo-console, its window shown", true, true, kFakeWindow, true, kPseudoClass, true},
        {"a hidden window of a class that starts alike", true, true, kFakeWindow, false,
         "PseudoConsoleWindowX", false},
        {"a hidden window of a class cut short", true, true, kFakeWindow, false, "PseudoConsole",
         false},
        {"a hidden window of no class", true, true, kFakeWindow, false, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        con.Resize(33, 12);
        con.can_page = c.console;
        con.readable = c.readable;
        window.console_window = c.window;
        window.visible = c.visible;
        window.window_class = c.window_class;
        int32_t columns = 0, rows = 0;
        EXPECT_EQ(ScreenCanPage(&columns, &rows), c.paged);
        if (c.paged) {
            EXPECT_EQ(columns, 33);
            EXPECT_EQ(rows, 12);
        }
    }
}

// A prompt is erased whole, however many rows it took and whether the
// console went on to the next row as it filled one: the row above stays,
// and the cursor is back on the prompt's first row, at its start once the
// row was ended.
TEST_F(PagerScreenTest, ErasePrompt)
{
    const struct {
        int columns;
        bool ended;
        bool wraps_at_once;
        int rows;           // the rows the prompt takes
    } cases[] = {
        {80, true, true, 1},  {80, false, true, 1}, {30, true, true, 2},
        {30, false, true, 2}, {15, true, true, 3},  {15, false, true, 3},
        {15, true, false, 3}, {15, false, false, 3}, {45, true, true, 1},
        {45, false, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, ended " + std::to_string(c.ended) +
                     ", wraps at once " + std::to_string(c.wraps_at_once));
        Fresh(c.columns, 10);
        con.wrap_deferred = !c.wraps_at_once;
        ScreenWritePrompt(kPrompt);
        if (c.ended)
            ScreenEndPromptRow(45);
        ScreenErasePrompt(45, c.ended);
        ScreenFlush();
        EXPECT_EQ(con.Row(1), "above");
        for (int row = 2; row < 2 + c.rows; row++)
            EXPECT_EQ(con.Row(row), "") << "row " << row;
        EXPECT_EQ(con.y, 2);
        if (c.ended) {
            EXPECT_EQ(con.x, 0);
        }
    }
}

// The rest of the row is blanked after a text that does not fill it, up
// to the last column, which a console cannot blank without moving on; a
// text that filled its row leaves the row below alone.
TEST_F(PagerScreenTest, WriteBlankingRow)
{
    for (int columns : {80, 24}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        Fresh(columns, 10);
        con.y = 3;
        for (const char *c = "below"; *c; c++)
            con.Put(*c);
        con.y = 2;
        con.x = 0;
        for (int i = 0; i + 1 < columns; i++)
            con.Put('x');
        con.x = 0;
        con.y = 2;
        ScreenWriteBlankingRow(kEnd, kAttrEndPrompt);
        ScreenFlush();
        EXPECT_EQ(con.Row(2), kEnd);
        EXPECT_EQ(con.AttrAt(0, 2), kAttrEndPrompt);
        EXPECT_EQ(con.AttrAt(23, 2), kAttrEndPrompt);
        EXPECT_EQ(con.Row(3), "below");
    }
}

// The run-time library's codes as the pager's keys: Esc, and Ctrl+C where
// the console's input is not processed, the navigation keys (alone or with
// Shift), and any other key; a function key is two codes, its second read
// as the next key.
TEST_F(PagerScreenTest, ReadKey)
{
    const struct {
        const char *name;
        std::vector<int> codes;
        std::vector<ScreenKey> keys;
    } cases[] = {
        {"Esc", {kCodeEsc}, {kScreenEsc}},
        {"Ctrl+C, read as a key", {kCodeCtrlC}, {kScreenEsc}},
        {"Ctrl+B", {2}, {kScreenOther}},
        {"Ctrl+D", {4}, {kScreenOther}},
        {"Home", {kCodeNavigation, kCodeHome}, {kScreenHome}},
        {"Up", {kCodeNavigation, kCodeUp}, {kScreenUp}},
        {"PgUp", {kCodeNavigation, kCodePgUp}, {kScreenPgUp}},
        {"End", {kCodeNavigation, kCodeEnd}, {kScreenEnd}},
        {"Down", {kCodeNavigation, kCodeDown}, {kScreenDown}},
        {"PgDn", {kCodeNavigation, kCodePgDn}, {kScreenPgDn}},
        {"Enter", {13}, {kScreenOther}},
        {"space", {' '}, {kScreenOther}},
        {"q", {'q'}, {kScreenOther}},
        {"Ctrl+Home", {kCodeNavigation, 119}, {kScreenOther}},
        {"Left", {kCodeNavigation, 75}, {kScreenOther}},
        {"F1", {kCodeFunction, kCodeF1}, {kScreenOther, kScreenOther}},
    };
    for (const auto &c : cases) {
        keyboard.Reset();
        keyboard.keys.assign(c.codes.begin(), c.codes.end());
        std::vector<ScreenKey> read;
        while (ScreenKeyWaiting())
            read.push_back(ScreenReadKey());
        EXPECT_EQ(read, c.keys) << c.name;
        EXPECT_EQ(keyboard.key_reads, (int)c.codes.size()) << c.name;
    }
}

}  // namespace
