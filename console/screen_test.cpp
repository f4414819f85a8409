/*
 * Tests the console's screen routines against the fake platform: size and cursor queries, the text
 * attribute, cursor moves, clearing, padding a line and blanking the rest of a row. The fixture is
 * new for each test, so its fakes start anew, and SetUp resets the global console state. Most
 * tests call ResetTextAttr first, then read the fake's cells, cursor and call log.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/console_state.h"
#include "platform/fake/fake_platform.h"

namespace {

class ScreenTest : public ::testing::Test {
protected:
    // g_console outlives the fixture; without this reset, a handle or the opened flag would carry
    // into the next test.
    void SetUp() override { ResetConsoleState(); }
    Fake<FakeConsoleApi> api;
    Fake<FakeWindow> window;
    Fake<FakeTitle> title;
    Fake<FakeScreen> con;
    Fake<FakeOutput> output;
    Fake<FakeKeyboard> keyboard;
};

// Before any handle the queries give 24 by 80 and cursor 0, whatever the fake's size; after
// ResetTextAttr they read the fake, whose x = y = 0 reads as column 1, row 1.
TEST_F(ScreenTest, FallbacksBeforeAnyHandle)
{
    con.Resize(100, 40);
    EXPECT_EQ(ConsoleRows(), 24);
    EXPECT_EQ(ConsoleColumns(), 80);
    EXPECT_EQ(CursorColumn(), 0);
    EXPECT_EQ(CursorRow(), 0);
    ResetTextAttr();
    EXPECT_EQ(ConsoleRows(), 40);
    EXPECT_EQ(ConsoleColumns(), 100);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ScreenTest, SetTextAttrStoresTheHandleOnly)
{
    EXPECT_NE(SetTextAttr(0x1F), 0);
    EXPECT_EQ(g_console.output_handle, kFakeOutput);
    EXPECT_EQ(g_console.opened, 0);
    EXPECT_EQ(con.attr, 0x1F);
    api.calls.clear();
    PadLine(' ');
    EXPECT_EQ(api.calls.at(0), "AllocConsole");  // still opens the console
    EXPECT_EQ(g_console.opened, 1);
}

// Positions are 1-based: 1,1 and anything at or below 0 land on cell 0,0.
TEST_F(ScreenTest, GotoXYClampsAtTheTopLeft)
{
    ResetTextAttr();
    const struct {
        int col, row;
    } cases[] = {{0, 0}, {1, 1}, {-5, 1}, {1, -5}};
    for (const auto &c : cases) {
        con.x = con.y = 7;
        EXPECT_NE(GotoXY(c.col, c.row), 0);
        EXPECT_EQ(con.x, 0);
        EXPECT_EQ(con.y, 0);
    }
    EXPECT_EQ(GotoXY(81, 1), 0);  // beyond the buffer: the platform refuses
    con.x = 10;
    con.y = 5;
    // From x = 10, y = 5 the queries give 11 and 6, so one row less moves to y = 4 and x stays.
    GotoXY(CursorColumn(), CursorRow() - 1);
    EXPECT_EQ(con.x, 10);
    EXPECT_EQ(con.y, 4);
}

// With no handle stored the call still goes out, 3,3 turned into the 0-based 2,2; only
// kPlatInvalidHandle stops it.
TEST_F(ScreenTest, GotoXYHandles)
{
    GotoXY(3, 3);  // empty handle: passed on, refused
    EXPECT_EQ(api.calls, std::vector<std::string>({"SetCursorPosition(2,2)"}));
    g_console.output_handle = kPlatInvalidHandle;
    api.calls.clear();
    EXPECT_EQ(GotoXY(3, 3), 0);
    EXPECT_TRUE(api.calls.empty());
}

// The buffer is 80 by 300 with the window on rows 276 to 299, so the fill must cover all 24000
// cells, and -1 takes the attribute in force.
TEST_F(ScreenTest, ClearScreenFillsTheWholeBuffer)
{
    con.Resize(80, 300);
    con.top = 276;
    con.bottom = 299;
    for (auto &cell : con.cells)
        cell = {'#', 0x4E};
    con.attr = 0x4E;
    con.x = 5;
    con.y = 290;
    ResetTextAttr();
    con.attr = 0x2A;  // the attribute in force
    ClearScreen(' ', -1);
    EXPECT_NE(std::find(api.calls.begin(), api.calls.end(), "FillCharacter(24000)"), api.calls.end());
    for (const auto &cell : con.cells) {
        ASSERT_EQ(cell.c, ' ');
        ASSERT_EQ(cell.attr, 0x2A);
    }
    EXPECT_EQ(con.x, 0);
    EXPECT_EQ(con.y, 0);
    EXPECT_EQ(con.attr, 0x2A);
}

// An explicit attribute colours the cells but leaves the attribute in force at 7.
TEST_F(ScreenTest, ClearScreenWithAnAttribute)
{
    ResetTextAttr();
    ClearScreen(' ', 0x1F);
    for (const auto &cell : con.cells)
        ASSERT_EQ(cell.attr, 0x1F);
    EXPECT_EQ(con.attr, 7);
}

TEST_F(ScreenTest, ClearScreenWithoutAConsole)
{
    con.readable = false;
    ClearScreen(' ', 0x1F);
    for (const auto &c : api.calls)
        EXPECT_EQ(c.find("Fill"), std::string::npos) << c;
}

// PadLine counts at the window's full width; 256 and 300 columns, or a
// cursor beyond column 255, would go wrong in 8 bits.
TEST_F(ScreenTest, PadLineCounts)
{
    // The count is width minus the 1-based column: 300 wide at column 200 writes 100, and a NUL
    // fill is written as spaces.
    const struct {
        int width;
        int column;      // 1-based cursor column
        char fill;
        size_t count;
        char written;
    } cases[] = {
        {80, 1, '-', 79, '-'},   {80, 80, '-', 0, '-'},    {80, 41, '\0', 39, ' '},
        {300, 1, '-', 299, '-'}, {300, 200, '-', 100, '-'}, {300, 270, '.', 30, '.'},
        {300, 300, '-', 0, '-'}, {256, 1, ' ', 255, ' '},   {1000, 10, '=', 990, '='},
    };
    for (const auto &c : cases) {
        api.Reset();
        con.Reset();
        output.Reset();
        ResetConsoleState();
        con.Resize(c.width, 25);
        con.x = c.column - 1;
        PadLine(c.fill);
        EXPECT_EQ(output.out, std::string(c.count, c.written)) << c.width << " " << c.column;
        EXPECT_EQ(con.y, 0) << "no wrap";
        EXPECT_EQ(con.x, c.width - 1) << "in the last column";
    }
}

// Without a readable console PadLine writes 79 characters, the count for 80 columns from column 1.
TEST_F(ScreenTest, PadLineWithoutAConsole)
{
    con.readable = false;
    PadLine('.');
    EXPECT_EQ(output.out, std::string(79, '.'));
}

// The pager's blanking of the rest of a row on a console: spaces up to one
// short of the edge, its last column left alone; the text before the
// cursor stays.
TEST_F(ScreenTest, BlankRestOfRow)
{
    ResetTextAttr();
    for (auto &cell : con.cells)
        cell = {'#', 7};
    con.x = 40;
    con.y = 3;
    ScreenBlankRestOfRow();
    // From x = 40 the 39 spaces cover x 40 to 78; x 79 and all of row 4 keep their '#'.
    EXPECT_EQ(con.Row(3), std::string(40, '#') + std::string(39, ' ') + "#");
    EXPECT_EQ(con.Row(4), std::string(80, '#'));
    EXPECT_EQ(con.y, 3);
    EXPECT_EQ(con.x, 79);
    EXPECT_EQ(output.out, std::string(39, ' '));
}

}  // namespace
