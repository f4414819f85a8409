#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/console_state.h"
#include "platform/fake/fake_platform.h"

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeReset();
        ResetConsoleState();
    }
    FakeState &fake = FakePlatform();
    FakeConsole &con = FakePlatform().console;
};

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
    GeometryRecord g;
    fake.calls.clear();
    ConsoleGeometry(&g);
    EXPECT_EQ(fake.calls.at(0), "AllocConsole");  // still opens the console
    EXPECT_EQ(g_console.opened, 1);
}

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
    GotoXY(CursorColumn(), CursorRow() - 1);
    EXPECT_EQ(con.x, 10);
    EXPECT_EQ(con.y, 4);
}

TEST_F(ScreenTest, GotoXYHandles)
{
    GotoXY(3, 3);  // empty handle: passed on, refused
    EXPECT_EQ(fake.calls, std::vector<std::string>({"SetCursorPosition(2,2)"}));
    g_console.output_handle = kPlatInvalidHandle;
    fake.calls.clear();
    EXPECT_EQ(GotoXY(3, 3), 0);
    EXPECT_TRUE(fake.calls.empty());
}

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
    EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "FillCharacter(24000)"), fake.calls.end());
    for (const auto &cell : con.cells) {
        ASSERT_EQ(cell.c, ' ');
        ASSERT_EQ(cell.attr, 0x2A);
    }
    EXPECT_EQ(con.x, 0);
    EXPECT_EQ(con.y, 0);
    EXPECT_EQ(con.attr, 0x2A);
}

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
    for (const auto &c : fake.calls)
        EXPECT_EQ(c.find("Fill"), std::string::npos) << c;
}

TEST_F(ScreenTest, ConsoleGeometryCutsToEightBits)
{
    con.Resize(80, 400);
    con.top = 300;
    con.bottom = 324;
    con.x = 9;
    con.y = 310;
    con.attr = 0x1F;
    GeometryRecord g;
    memset(&g, 0xAA, sizeof g);
    ASSERT_EQ(ConsoleGeometry(&g), 1);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.top, 44);
    EXPECT_EQ(g.right, 79);
    EXPECT_EQ(g.bottom, 324 - 256);
    EXPECT_EQ(g.attribute, 0x1F);
    EXPECT_EQ(g.reserved1, 0);
    EXPECT_EQ(g.reserved2, 255);
    EXPECT_EQ(g.rows, 25);
    EXPECT_EQ(g.columns, 80);
    EXPECT_EQ(g.cursor_column, 10);
    EXPECT_EQ(g.cursor_row, 311 - 256);
    EXPECT_EQ(ConsoleGeometry(nullptr), 0);
}

TEST_F(ScreenTest, ConsoleGeometryLeavesTheRecordWhenUnreadable)
{
    con.readable = false;
    GeometryRecord g;
    memset(&g, 0xAA, sizeof g);
    EXPECT_EQ(ConsoleGeometry(&g), 0);
    EXPECT_EQ(g.top, 0xAA);
}

// PadLine counts at the window's full width; 256 and 300 columns, or a
// cursor beyond column 255, would go wrong in 8 bits.
TEST_F(ScreenTest, PadLineCounts)
{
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
        FakeReset();
        ResetConsoleState();
        FakePlatform().console.Resize(c.width, 25);
        FakePlatform().console.x = c.column - 1;
        PadLine(c.fill);
        EXPECT_EQ(FakePlatform().out, std::string(c.count, c.written)) << c.width << " " << c.column;
        EXPECT_EQ(FakePlatform().console.y, 0) << "no wrap";
        EXPECT_EQ(FakePlatform().console.x, c.width - 1) << "in the last column";
    }
}

TEST_F(ScreenTest, PadLineWithoutAConsole)
{
    con.readable = false;
    PadLine('.');
    EXPECT_EQ(fake.out, std::string(79, '.'));
}

// A terminal blanks its screen with one operation: no cell is filled by
// position, the old rows stay in its history, the cursor goes home.
TEST_F(ScreenTest, ClearScreenOnATerminal)
{
    const struct {
        int32_t attribute;
        uint16_t cells_after;
    } cases[] = {{-1, 0x2A}, {0x1F, 0x1F}};
    for (const auto &c : cases) {
        FakeReset();
        ResetConsoleState();
        FakeUseTerminal();
        for (auto &cell : con.cells)
            cell = {'#', 0x4E};
        con.x = 5;
        con.y = 9;
        ResetTextAttr();
        con.attr = 0x2A;  // the attribute in force
        ClearScreen(' ', c.attribute);
        for (const auto &call : fake.calls)
            EXPECT_EQ(call.find("Fill"), std::string::npos) << call;
        for (const auto &cell : con.cells) {
            ASSERT_EQ(cell.c, ' ');
            ASSERT_EQ(cell.attr, c.cells_after);
        }
        EXPECT_EQ(con.x, 0);
        EXPECT_EQ(con.y, 0);
        EXPECT_EQ(con.attr, c.attribute < 0 ? 0x2A : 7);
        ASSERT_EQ(con.history.size(), 25u);
        EXPECT_EQ(con.history[0], std::string(80, '#'));
    }
}

// The pager's blanking of the rest of a row: spaces up to one short of the
// edge on a console (its last column is left alone), an erase to the end
// on a terminal; the text before the cursor stays either way.
TEST_F(ScreenTest, BlankRestOfRow)
{
    for (bool terminal : {false, true}) {
        FakeReset();
        ResetConsoleState();
        if (terminal)
            FakeUseTerminal();
        ResetTextAttr();
        for (auto &cell : con.cells)
            cell = {'#', 7};
        con.x = 40;
        con.y = 3;
        BlankRestOfRow();
        EXPECT_EQ(con.Row(3), std::string(40, '#') + (terminal ? "" : std::string(39, ' ') + "#"))
            << terminal;
        EXPECT_EQ(con.Row(4), std::string(80, '#')) << terminal;
        EXPECT_EQ(con.y, 3) << terminal;
        EXPECT_EQ(con.x, terminal ? 40 : 79) << terminal;
        EXPECT_EQ(fake.out, terminal ? "" : std::string(39, ' ')) << terminal;
    }
}

// A terminal erases a prompt relative to the cursor, however many rows it
// wrapped onto; a console leaves it to the caller.
TEST_F(ScreenTest, EraseTerminalPrompt)
{
    const struct {
        bool terminal;
        int width;
        bool erased;
        int top_row;    // the prompt's first row, where the cursor ends
    } cases[] = {
        {false, 80, false, 5}, {true, 80, true, 5}, {true, 46, true, 5}, {true, 30, true, 4},
    };
    const std::string prompt(46, 'p');
    for (const auto &c : cases) {
        FakeReset();
        ResetConsoleState();
        if (c.terminal)
            FakeUseTerminal();
        con.Resize(c.width, 25);
        ResetTextAttr();
        con.y = c.top_row;
        for (char ch : prompt + "\n")
            con.Put(ch);
        EXPECT_EQ(EraseTerminalPrompt((int32_t)prompt.size()), c.erased) << c.width;
        if (!c.erased) {
            EXPECT_EQ(con.Row(c.top_row), prompt);
            continue;
        }
        for (int row = c.top_row - 1; row < 25; row++)
            EXPECT_EQ(con.Row(row), "") << c.width << " row " << row;
        EXPECT_EQ(con.x, 0) << c.width;
        EXPECT_EQ(con.y, c.top_row) << c.width;
    }
}

}  // namespace
