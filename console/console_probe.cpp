// Exercises the console library in a real terminal for tests/console_tmux.sh:
// asks where the cursor starts (the one place the terminal is asked: nothing
// written has placed it yet), clears the screen, moves the cursor, reads the
// geometry back, draws a header bar and sets the title.
#include "console/console.h"
#include "console/console_state.h"
#include "console/screen.h"
#include "platform/platform.h"

int main()
{
    ResetTextAttr();
    const int32_t start_column = CursorColumn(), start_row = CursorRow();
    ClearScreen(' ', -1);
    GotoXY(10, 5);
    const int32_t column = CursorColumn(), row = CursorRow();
    GotoXY(1, 1);
    SetTextAttr(0x1F);
    OutPrintf("%-79s", " Header bar");
    ResetTextAttr();
    OutPrintf("\n");
    GeometryRecord g = {};
    const int32_t filled = ConsoleGeometry(&g);
    OutPrintf("rows=%d columns=%d cursor=%d,%d start=%d,%d\n", ConsoleRows(), ConsoleColumns(),
              (int)column, (int)row, (int)start_column, (int)start_row);
    OutPrintf("geometry=%d bottom=%d right=%d cursor_row=%d opened=%d", (int)filled, g.bottom,
              g.right, g.cursor_row, g_console.opened);
    PadLine('.');
    OutPrintf("\n");
    SetTextAttr(0x70);
    OutPrintf("END");
    ResetTextAttr();
    ResetConsoleTitle();
    OutPrintf("\n");
    return 0;
}
