// Colour, cursor and screen helpers.  Only SetTextAttr (the handle) and
// PadLine (the console) acquire anything; the rest use the stored output
// handle as it is, even when it is still empty.
#include "console/screen.h"

#include "console/console.h"
#include "console/console_state.h"
#include "platform/output.h"

static bool ReadScreen(PlatScreenInfo *info)
{
    return PlatGetScreenInfo(g_console.output_handle, info);
}

int32_t SetTextAttr(int32_t attribute)
{
    if (!g_console.output_handle)
        g_console.output_handle = PlatGetStdHandle(kPlatStdOutput);
    return PlatSetTextAttribute(g_console.output_handle, (uint16_t)attribute);
}

int32_t ResetTextAttr()
{
    return SetTextAttr(kAttrDefault);
}

int16_t ConsoleColumns()
{
    PlatScreenInfo info;
    return ReadScreen(&info) ? (int16_t)(info.right - info.left + 1) : 80;
}

int16_t ConsoleRows()
{
    PlatScreenInfo info;
    return ReadScreen(&info) ? (int16_t)(info.bottom - info.top + 1) : 24;
}

int32_t CursorColumn()
{
    PlatScreenInfo info;
    return ReadScreen(&info) ? info.cursor_x + 1 : 0;
}

int32_t CursorRow()
{
    PlatScreenInfo info;
    return ReadScreen(&info) ? info.cursor_y + 1 : 0;
}

int32_t GotoXY(int32_t column, int32_t row)
{
    const int32_t x = column - 1 < 0 ? 0 : column - 1;
    const int32_t y = row - 1 < 0 ? 0 : row - 1;
    if (g_console.output_handle == kPlatInvalidHandle)
        return 0;
    return PlatSetCursorPosition(g_console.output_handle, x, y);
}

void ClearScreen(char fill, int32_t attribute)
{
    if (attribute >= 0)
        SetTextAttr(attribute);
    PlatScreenInfo info;
    // Without the buffer's size there is nothing to clear; the attribute
    // still goes back to the default below.
    if (ReadScreen(&info)) {
        const uint32_t cells = (uint32_t)info.size_x * (uint32_t)info.size_y;
        PlatFillCharacter(g_console.output_handle, fill, cells, 0, 0);
        PlatFillAttribute(g_console.output_handle, info.attributes, cells, 0, 0);
        PlatSetCursorPosition(g_console.output_handle, 0, 0);
    }
    if (attribute >= 0)
        ResetTextAttr();
}

// Fills from the cursor up to, not including, the window's last column, so
// the cursor stays on its row, however wide the window.  The first call in
// a help run acquires the console.  Without a console 79 characters are
// written.
void PadLine(char fill)
{
    if (!g_console.opened)
        OpenConsole(0);
    PlatScreenInfo info;
    int32_t columns = 0, cursor_column = 0;
    if (ReadScreen(&info)) {
        columns = info.right - info.left + 1;
        cursor_column = info.cursor_x + 1;
    }
    if (!fill)
        fill = ' ';
    const int32_t count = columns ? columns - cursor_column : 79 - cursor_column;
    for (int32_t i = 0; i < count; i++)
        OutPutChar(fill);
}

bool WrapsAtOnce()
{
    return PlatWrapsAtOnce(g_console.output_handle);
}

bool BufferWiderThanWindow()
{
    PlatScreenInfo info;
    return ReadScreen(&info) && info.size_x > info.right - info.left + 1;
}

void BlankConsoleRows(int32_t row, int32_t count)
{
    PlatScreenInfo info;
    if (count < 1 || row < 1 || !ReadScreen(&info))
        return;
    PlatFillCharacter(g_console.output_handle, ' ', (uint32_t)count * (uint32_t)info.size_x, 0,
                      row - 1);
}
