// The pager: pages of the text with a More prompt after each, an End
// prompt after the last line, PgUp/PgDn/Home/End (Up and Down as PgUp and
// PgDn) to move, Esc to leave.
//
// A page is counted in screen rows, not lines: a line wider than the window
// wraps onto further rows, and a page holds the lines whose rows fit, so
// that the whole of it is on the screen when its prompt asks for a key.
#include "help/pager.h"

#include <string.h>

#include "console/console.h"
#include "console/screen.h"
#include "help/help.h"
#include "platform/platform.h"

namespace {

const char kMorePrompt[] = "-- More (PgUp, PgDn, Home, End, Esc quits) --";
const char kEndPrompt[] = "-- End - ESC to Close --";
const int32_t kMoreLength = (int32_t)sizeof kMorePrompt - 1;
const int32_t kEndLength = (int32_t)sizeof kEndPrompt - 1;
const int32_t kHeaderWidth = 79;  // the header bar, whatever its caption

// The window the pages are laid out in, read afresh before each line, so
// that a change of size takes effect from the next line on.
struct Window {
    int32_t columns, rows;
};

Window CurrentWindow()
{
    const int32_t columns = ConsoleColumns();
    return {columns < 1 ? 1 : columns, ConsoleRows()};
}

// The rows a text of n characters written from a row's start takes: a
// character more than a row holds starts the next one.
int32_t RowsOf(int32_t n, int32_t columns)
{
    return n > columns ? (n + columns - 1) / columns : 1;
}

// The characters line i takes on the screen.
int32_t LineLength(const char *const *lines, int i)
{
    const int32_t n = (int32_t)strlen(lines[i]);
    return i == 0 && n < kHeaderWidth ? kHeaderWidth : n;
}

// The rows item i takes: a line, or the End prompt (i == count), one row.
int32_t ItemRows(const char *const *lines, int count, int i, Window w)
{
    return i < count ? RowsOf(LineLength(lines, i), w.columns) : 1;
}

// The rows a page may fill: the window less the prompt's row and the row
// the newline after it goes to, never more than the whole text takes.
int32_t PageRows(const char *const *lines, int count, Window w)
{
    int32_t text = 0;
    for (int i = 0; i < count; i++)
        text += ItemRows(lines, count, i, w);
    return w.rows - 2 < text ? w.rows - 2 : text;
}

// The first line of the page that holds item `item` (a line, or count for
// the End prompt).  The pages are laid out from line 0: each takes lines
// while their rows fit in PageRows, and at least one.  In a window as wide
// as the widest line every line is one row, and a page is rows − 2 lines.
int PageStart(const char *const *lines, int count, int item, Window w)
{
    const int32_t budget = PageRows(lines, count, w);
    int start = 0;
    int32_t used = 0;
    for (int i = 0; i <= item; i++) {
        const int32_t rows = ItemRows(lines, count, i, w);
        if (i > start && used + rows > budget) {
            start = i;
            used = 0;
        }
        used += rows;
    }
    return start;
}

// True when a More prompt follows line i: the next item starts a page.
bool EndsPage(const char *const *lines, int count, int i, Window w)
{
    return PageStart(lines, count, i + 1, w) == i + 1;
}

// The first line of the page before the one that starts at `start`; 0 for
// the first page.
int PageBefore(const char *const *lines, int count, int start, Window w)
{
    return start > 0 ? PageStart(lines, count, start - 1, w) : 0;
}

void ClearWholeScreen()
{
    ClearScreen(' ', -1);
}

// Ends a row of text of n characters that began a row.  A console that
// goes on to the next row as soon as a row's last column is written is at
// its start already after a text that filled its last row: a newline would
// leave an empty row there, which the pages do not count.
void EndRow(int32_t n, int32_t columns, bool through_prompt)
{
    if (n > 0 && n % columns == 0 && WrapsAtOnce())
        return;
    if (through_prompt)
        PromptWrite("\n");
    else
        OutPrintf("\n");
}

void WriteLine(const char *const *lines, int i, int header_attr, Window w)
{
    if (i == 0) {
        SetTextAttr(header_attr | 0x0F);
        OutPrintf("%-79s", lines[0]);
        ResetTextAttr();
    } else {
        OutPrintf("%s", lines[i]);
    }
    EndRow(LineLength(lines, i), w.columns, false);
}

// Blanks the More prompt's rows (above the cursor, which starts the row
// after them) and leaves the cursor at the prompt's start, where the next
// line goes.
void ErasePrompt()
{
    if (EraseTerminalPrompt(kMoreLength))
        return;
    const int32_t columns = CurrentWindow().columns;
    const int32_t rows = RowsOf(kMoreLength, columns);
    const int32_t prompt_row = CursorRow() - rows;
    if (kMoreLength >= columns) {
        // The prompt filled rows up to their last column, which a padding
        // from the cursor does not reach.
        BlankConsoleRows(prompt_row, rows);
        GotoXY(1, prompt_row);
        return;
    }
    GotoXY(CursorColumn(), prompt_row);
    PadLine(' ');
    GotoXY(CursorColumn(), prompt_row);
    OutPrintf("\r");
}

// The End prompt, and the rest of its row blanked.  A prompt that filled
// its row leaves nothing to blank, and a terminal's cursor still stands on
// its last character then.
void ShowEndPrompt()
{
    SetTextAttr(kAttrEndPrompt);
    OutPrintf("%s", kEndPrompt);
    ResetTextAttr();
    if (kEndLength % CurrentWindow().columns != 0)
        BlankRestOfRow();
    OutFlush();
}

// The key read at the End prompt, which shows meanwhile (the End screen
// takes the next key as it comes, without dropping keys typed ahead).
int KeyAtEndPrompt()
{
    PlatPromptShowing(kEndLength);
    const int key = PlatReadKey();
    PlatPromptShowing(0);
    return key;
}

// Blanks the prompt's row; the cursor stays at its start, the text above.
int Quit()
{
    OutPrintf("\r");
    BlankRestOfRow();
    return kKeyEsc;
}

// Draws the screen again after others drew on it (the program was stopped
// and continued): cleared, then as many of the lines shown since the screen
// was last cleared, from `top`, up to `last`, as a page's rows hold.
void Redraw(const char *const *lines, int count, int top, int last, int header_attr)
{
    const Window w = CurrentWindow();
    const int32_t budget = PageRows(lines, count, w);
    int from = last;
    int32_t used = from >= 0 ? ItemRows(lines, count, from, w) : 0;
    while (from > top && used + ItemRows(lines, count, from - 1, w) <= budget) {
        from--;
        used += ItemRows(lines, count, from, w);
    }
    ResetTextAttr();
    ClearWholeScreen();
    for (int i = from > top ? from : top; i <= last; i++)
        WriteLine(lines, i, header_attr, w);
    OutFlush();
}

// The index of the last line before the next one to show, after a key at
// the More prompt that followed line i.  A move clears the screen, and the
// next line, the first on it, becomes *top.
int MoveAfterMore(int key, const char *const *lines, int count, int i, int *top)
{
    if (key != kKeyExtended)
        return i;
    const Window w = CurrentWindow();
    int last;
    switch (PlatReadKey()) {
    case kKeyHome:
        last = -1;
        break;
    case kKeyUp:
    case kKeyPgUp:
        last = PageBefore(lines, count, PageStart(lines, count, i, w), w) - 1;
        break;
    case kKeyEnd:
        last = PageStart(lines, count, count, w) - 1;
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

// The restart index after a key at the End screen: PgUp and Up restart at
// the page before the End prompt's.
int RestartAfterEnd(int key, const char *const *lines, int count, int start)
{
    if (key != kKeyExtended)
        return start;
    const Window w = CurrentWindow();
    switch (PlatReadKey()) {
    case kKeyUp:
    case kKeyPgUp:
        return PageBefore(lines, count, PageStart(lines, count, count, w), w);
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
    const int32_t length = prompt ? (int32_t)strlen(prompt) : 0;
    if (length > 0)
        PromptWrite(prompt);
    PlatPromptShowing(length);
    while (!PlatKeyWaiting())
        PlatSleep(50);
    PlatPromptShowing(0);
    if (newline_after)
        EndRow(length, CurrentWindow().columns, true);
    return PlatReadKey();
}

int PageText(const char *const *lines, int count, int header_attr)
{
    if (!lines || !lines[0])
        return 0;
    PlatPagerStart();
    ResetTextAttr();
    ClearWholeScreen();
    int start = 0;
    for (;;) {
        int top = start;  // the first line on the screen
        for (int i = start; i < count; i++) {
            WriteLine(lines, i, header_attr, CurrentWindow());
            OutFlush();
            if (EndsPage(lines, count, i, CurrentWindow())) {
                int key;
                while ((key = WaitKeyPrompt(kMorePrompt, true)) == kPlatKeyRedraw)
                    Redraw(lines, count, top, i, header_attr);
                ErasePrompt();
                if (key == kKeyEsc)
                    return Quit();
                i = MoveAfterMore(key, lines, count, i, &top);
            }
        }
        OutFlush();

        ShowEndPrompt();
        int key;
        while ((key = KeyAtEndPrompt()) == kPlatKeyRedraw) {
            Redraw(lines, count, top, count - 1, header_attr);
            ShowEndPrompt();
        }
        if (key == kKeyEsc)
            return Quit();
        start = RestartAfterEnd(key, lines, count, start);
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
