// The pager: pages of the text with a More prompt after each, an End
// prompt after the last line, PgUp/PgDn/Home/End (Up and Down as PgUp and
// PgDn) to move, Esc to leave.
#include "help/pager.h"

#include "console/console.h"
#include "console/screen.h"
#include "help/help.h"
#include "platform/platform.h"

namespace {

const char kMorePrompt[] = "-- More (PgUp, PgDn, Home, End, Esc quits) --";
const char kEndPrompt[] = "-- End - ESC to Close --";

// Lines a page: the window less two rows, never more than the text, and
// at least one line even in a window of one or two rows.
int PageLength(int rows, int count)
{
    const int p = rows - 2 < count ? rows - 2 : count;
    return p < 1 ? 1 : p;
}

void ClearWholeScreen()
{
    ClearScreen(' ', -1);
}

void WriteLine(const char *const *lines, int i, int header_attr)
{
    if (i == 0) {
        SetTextAttr(header_attr | 0x0F);
        OutPrintf("%-79s", lines[0]);
        ResetTextAttr();
        OutPrintf("\n");
    } else {
        OutPrintf("%s\n", lines[i]);
    }
}

// Blanks the prompt's row (the row above the cursor) and leaves the cursor
// at its start, where the next line goes.
void ErasePrompt()
{
    const int32_t prompt_row = CursorRow() - 1;
    GotoXY(CursorColumn(), prompt_row);
    PadLine(' ');
    GotoXY(CursorColumn(), prompt_row);
    OutPrintf("\r");
}

int Quit()
{
    OutPrintf("\r");
    PadLine(' ');
    return kKeyEsc;
}

// The index of the last line before the next one to show, after a key at
// the More prompt that followed line i.
int MoveAfterMore(int key, int i, int count, int page)
{
    if (key != kKeyExtended)
        return i;
    switch (PlatReadKey()) {
    case kKeyHome:
        ClearWholeScreen();
        return -1;
    case kKeyUp:
    case kKeyPgUp:
        ClearWholeScreen();
        return i - 2 * page < -1 ? -1 : i - 2 * page;
    case kKeyEnd:
        ClearWholeScreen();
        return count - count % page - 1;
    case kKeyDown:
    case kKeyPgDn:
        ClearWholeScreen();
        return i;
    default:
        return i;
    }
}

// The restart index after a key at the End screen.
int RestartAfterEnd(int key, int start, int count, int page)
{
    if (key != kKeyExtended)
        return start;
    switch (PlatReadKey()) {
    case kKeyUp:
    case kKeyPgUp: {
        const int s = count - count % page - (count < page ? count : page);
        return s < 0 ? 0 : s;
    }
    case kKeyHome:
        return 0;
    default:
        return start;
    }
}

}  // namespace

int WaitKeyPrompt(const char *prompt, int newline_after)
{
    while (PlatKeyWaiting())
        PlatReadKey();  // keys typed ahead are dropped
    if (prompt && *prompt) {
        if (g_console.opened)
            ConsolePrintf("%s", prompt);
        else
            OutPrintf("%s", prompt);
    }
    while (!PlatKeyWaiting())
        PlatSleep(50);
    if (newline_after) {
        if (g_console.opened)
            ConsolePrintf("\r\n");
        else
            OutPrintf("\n");
    }
    return PlatReadKey();
}

int PageText(const char *const *lines, int count, int header_attr)
{
    if (!lines || !lines[0])
        return 0;
    int rows = ConsoleRows();
    ResetTextAttr();
    ClearWholeScreen();
    int start = 0;
    for (;;) {
        int page = PageLength(rows, count);
        for (int i = start; i < count; i++) {
            page = PageLength(rows, count);
            WriteLine(lines, i, header_attr);
            OutFlush();
            if (i >= 1 && (i + 1) % page == 0) {
                const int key = WaitKeyPrompt(kMorePrompt, 1);
                ErasePrompt();
                if (key == kKeyEsc)
                    return Quit();
                i = MoveAfterMore(key, i, count, page);
            }
            rows = ConsoleRows();
        }
        OutFlush();

        SetTextAttr(kAttrEndPrompt);
        OutPrintf("%s", kEndPrompt);
        ResetTextAttr();
        PadLine(' ');
        OutFlush();
        const int key = PlatReadKey();
        if (key == kKeyEsc)
            return Quit();
        start = RestartAfterEnd(key, start, count, page);
        ResetTextAttr();
        ClearWholeScreen();
    }
}

void ShowHelp(const char *const *lines, int count, int header_attr)
{
    PageText(lines, count, header_attr);
    ResetConsoleTitle();
}
