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
    if (EraseTerminalPrompt((int32_t)sizeof kMorePrompt - 1))
        return;
    const int32_t prompt_row = CursorRow() - 1;
    GotoXY(CursorColumn(), prompt_row);
    PadLine(' ');
    GotoXY(CursorColumn(), prompt_row);
    OutPrintf("\r");
}

void ShowEndPrompt()
{
    SetTextAttr(kAttrEndPrompt);
    OutPrintf("%s", kEndPrompt);
    ResetTextAttr();
    BlankRestOfRow();
    OutFlush();
}

// Blanks the prompt's row; the cursor stays at its start, the text above.
int Quit()
{
    OutPrintf("\r");
    BlankRestOfRow();
    return kKeyEsc;
}

// Draws the screen again after others drew on it (the program was stopped
// and continued): cleared, then the last page's worth of the lines shown
// since the screen was last cleared, from `top`, up to `last`.
void Redraw(const char *const *lines, int count, int top, int last, int header_attr)
{
    const int from = last + 1 - PageLength(ConsoleRows(), count);
    ResetTextAttr();
    ClearWholeScreen();
    for (int i = from > top ? from : top; i <= last; i++)
        WriteLine(lines, i, header_attr);
    OutFlush();
}

// The index of the last line before the next one to show, after a key at
// the More prompt that followed line i.  A move clears the screen, and the
// next line, the first on it, becomes *top.
int MoveAfterMore(int key, int i, int count, int page, int *top)
{
    if (key != kKeyExtended)
        return i;
    int last;
    switch (PlatReadKey()) {
    case kKeyHome:
        last = -1;
        break;
    case kKeyUp:
    case kKeyPgUp:
        last = i - 2 * page < -1 ? -1 : i - 2 * page;
        break;
    case kKeyEnd:
        last = count - count % page - 1;
        break;
    case kKeyDown:
    case kKeyPgDn:
        last = i;
        break;
    default:
        return i;
    }
    ClearWholeScreen();
    *top = last + 1;
    return last;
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

int WaitKeyPrompt(const char *prompt, bool newline_after)
{
    // Keys typed ahead are dropped; a redraw is the caller's to do first.
    while (PlatKeyWaiting()) {
        if (PlatReadKey() == kPlatKeyRedraw)
            return kPlatKeyRedraw;
    }
    if (prompt && *prompt)
        PromptWrite(prompt);
    while (!PlatKeyWaiting())
        PlatSleep(50);
    if (newline_after)
        PromptWrite("\n");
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
        int top = start;  // the first line on the screen
        for (int i = start; i < count; i++) {
            page = PageLength(rows, count);
            WriteLine(lines, i, header_attr);
            OutFlush();
            if (i >= 1 && (i + 1) % page == 0) {
                int key;
                while ((key = WaitKeyPrompt(kMorePrompt, true)) == kPlatKeyRedraw)
                    Redraw(lines, count, top, i, header_attr);
                ErasePrompt();
                if (key == kKeyEsc)
                    return Quit();
                i = MoveAfterMore(key, i, count, page, &top);
            }
            rows = ConsoleRows();
        }
        OutFlush();

        ShowEndPrompt();
        int key;
        while ((key = PlatReadKey()) == kPlatKeyRedraw) {
            Redraw(lines, count, top, count - 1, header_attr);
            ShowEndPrompt();
        }
        if (key == kKeyEsc)
            return Quit();
        start = RestartAfterEnd(key, start, count, page);
        ResetTextAttr();
        ClearWholeScreen();
    }
}

void ShowHelp(const char *const *lines, int count, int header_attr)
{
    if (!PlatHelpIsPaged()) {
        // Plain lines for a file, a pipe or a run without a keyboard.
        for (int i = 0; lines && i < count && lines[i]; i++)
            OutPrintf("%s\n", lines[i]);
        return;
    }
    PageText(lines, count, header_attr);
    ResetConsoleTitle();
}
