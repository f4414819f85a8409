// Colour, cursor and screen helpers.  Only SetTextAttr (the handle) and
// ConsoleGeometry (the console) acquire anything; the rest use the stored
// output handle as it is, even when it is still empty.
#include "console/screen.h"

#include "console/console.h"
#include "console/console_state.h"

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
    int32_t columns, rows;
    return PlatGetWindowSize(g_console.output_handle, &columns, &rows) ? (int16_t)columns : 80;
}

int16_t ConsoleRows()
{
    int32_t columns, rows;
    return PlatGetWindowSize(g_console.output_handle, &columns, &rows) ? (int16_t)rows : 24;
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
    // A terminal blanks its screen itself.  Without a console buffer's size
    // there is nothing to clear; the attribute still goes back to the
    // default below.
    if (!PlatTerminalClear(g_console.output_handle) && ReadScreen(&info)) {
        const uint32_t cells = (uint32_t)info.size_x * (uint32_t)info.size_y;
        PlatFillCharacter(g_console.output_handle, fill, cells, 0, 0);
        PlatFillAttribute(g_console.output_handle, info.attributes, cells, 0, 0);
        PlatSetCursorPosition(g_console.output_handle, 0, 0);
    }
    if (attribute >= 0)
        ResetTextAttr();
}

namespace {

// The window and cursor at full width, for the routines that draw.
struct FullGeometry {
    int32_t columns;        // 0 when the console could not be read
    int32_t cursor_column;  // counted from 1; 0 when it could not be read
};

// Opens the console when it is not open yet, then reads the window and
// cursor once.  False, leaving full alone, when they cannot be read.
bool ReadGeometry(PlatScreenInfo *info, FullGeometry *full)
{
    if (!g_console.opened)
        OpenConsole(0);
    if (!ReadScreen(info))
        return false;
    full->columns = info->right - info->left + 1;
    full->cursor_column = info->cursor_x + 1;
    return true;
}

}  // namespace

int32_t ConsoleGeometry(GeometryRecord *record)
{
    if (!record)
        return 0;
    PlatScreenInfo info;
    FullGeometry full = {0, 0};
    if (!ReadGeometry(&info, &full))
        return 0;
    // The record keeps 8 bits a field for its callers; nothing that draws
    // reads it.
    record->left = (uint8_t)info.left;
    record->top = (uint8_t)info.top;
    record->right = (uint8_t)info.right;
    record->bottom = (uint8_t)info.bottom;
    record->attribute = (uint8_t)info.attributes;
    record->reserved1 = 0;
    record->reserved2 = 255;
    record->rows = (uint8_t)ConsoleRows();
    record->columns = (uint8_t)ConsoleColumns();
    record->cursor_column = (uint8_t)full.cursor_column;
    record->cursor_row = (uint8_t)(info.cursor_y + 1);
    return 1;
}

// Fills from the cursor up to, not including, the window's last column, so
// the cursor stays on its row, however wide the window.  Without a console
// both values stay 0 and 79 characters are written.
void PadLine(char fill)
{
    PlatScreenInfo info;
    FullGeometry full = {0, 0};
    ReadGeometry(&info, &full);
    if (!fill)
        fill = ' ';
    const int32_t count = full.columns ? full.columns - full.cursor_column : 79 - full.cursor_column;
    for (int32_t i = 0; i < count; i++)
        OutPutChar(fill);
}

bool WrapsAtOnce()
{
    return PlatWrapsAtOnce(g_console.output_handle);
}

void BlankConsoleRows(int32_t row, int32_t count)
{
    PlatScreenInfo info;
    if (count < 1 || row < 1 || !ReadScreen(&info))
        return;
    PlatFillCharacter(g_console.output_handle, ' ', (uint32_t)count * (uint32_t)info.size_x, 0,
                      row - 1);
}

void BlankRestOfRow()
{
    if (!PlatTerminalBlankRestOfRow(g_console.output_handle))
        PadLine(' ');
}

bool EraseTerminalPrompt(int32_t length)
{
    return PlatTerminalErasePrompt(g_console.output_handle, length);
}
