// The pager: pages of the text with a More prompt after each, an End
// prompt after the last line, PgUp/PgDn/Home/End (Up and Down as PgUp and
// PgDn) to move, Esc to leave.
//
// A page is counted in screen rows, not lines: a line wider than the window
// wraps onto further rows, and a page holds the lines whose rows fit, so
// that the whole of it is on the screen when its prompt asks for a key.
#include "help/pager.h"

#include <string.h>

#include "help/help.h"
#include "platform/output.h"
#include "platform/pager_screen.h"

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
    Window w;
    ScreenSize(&w.columns, &w.rows);
    return w;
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
    return i < count ? ScreenRowsOf(LineLength(lines, i), w.columns) : 1;
}

// The rows the More prompt takes, wrapped at the window's width, with the
// cursor after it: a prompt that fills its last row puts the cursor on the
// next one on a console that goes on at once, and that row must be in the
// window too, or the page's first row scrolls away before the key.
int32_t MoreRows(Window w)
{
    return ScreenRowsOf(kMoreLength + 1, w.columns);
}

// The rows a page may fill: the window less the More prompt's rows, and
// less two rows at least (the prompt's and the one the newline after it
// goes to), never more than the whole text takes.
int32_t PageRows(const char *const *lines, int count, Window w)
{
    int32_t text = 0;
    for (int i = 0; i < count; i++)
        text += ItemRows(lines, count, i, w);
    const int32_t below = MoreRows(w) > 2 ? MoreRows(w) : 2;
    return w.rows - below < text ? w.rows - below : text;
}

// True when every line, wrapped at the window's width, fits above the More
// prompt: each page then shows from its first row when its prompt asks
// for a key.
bool HoldsEveryPage(const char *const *lines, int count, Window w)
{
    for (int i = 0; lines && i < count && lines[i]; i++) {
        if (ItemRows(lines, count, i, w) + MoreRows(w) > w.rows)
            return false;
    }
    return true;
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

void WriteLine(const char *const *lines, int i, int header_attr)
{
    if (i == 0)
        ScreenWrite(lines[0], kHeaderWidth, (TextAttr)(header_attr | 0x0F), true);
    else
        ScreenWrite(lines[i], 0, kAttrDefault, true);
}

// The End prompt, and the rest of its row blanked.
void ShowEndPrompt()
{
    ScreenWriteBlankingRow(kEndPrompt, kAttrEndPrompt);
    ScreenFlush();
}

// The key read at the End prompt, which shows meanwhile.  The End screen
// takes the next key as it comes, without dropping keys typed ahead; it
// waits for one as a More prompt does, so that Ctrl+C ends the help here
// too (a console's key read would take it as a key).
ScreenKey KeyAtEndPrompt()
{
    ScreenMarkPrompt(kEndLength);
    ScreenWaitForKey();
    const ScreenKey key = ScreenReadKey();
    ScreenMarkPrompt(0);
    return key;
}

// Esc at the More prompt, erased already: blanks the row where it was; the
// text stays above.
int QuitAtMore()
{
    ScreenWrite("\r", 0, kAttrDefault, false);
    ScreenBlankRestOfRow();
    return kPagerQuit;
}

// Esc at the End prompt: blanks its rows; the cursor goes to where it
// began, the text above.
int QuitAtEnd()
{
    ScreenErasePrompt(kEndLength, false);
    return kPagerQuit;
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
    ScreenClear(true);
    // From top when nothing was shown since the clear (top is past last).
    for (int i = from > top ? from : top; i <= last; i++)
        WriteLine(lines, i, header_attr);
    ScreenFlush();
}

// The index of the last line before the next one to show, after a key at
// the More prompt that followed line i.  A move clears the screen, and the
// next line, the first on it, becomes *top.
int MoveAfterMore(ScreenKey key, const char *const *lines, int count, int i, int *top)
{
    const Window w = CurrentWindow();
    int last;
    switch (key) {
    case kScreenHome:
        last = -1;
        break;
    case kScreenUp:
    case kScreenPgUp:
        last = PageBefore(lines, count, PageStart(lines, count, i, w), w) - 1;
        break;
    case kScreenEnd:
        last = PageStart(lines, count, count, w) - 1;
        break;
    case kScreenDown:
    case kScreenPgDn:
        last = i;
        break;
    default:
        return i;
    }
    ScreenClear(false);
    *top = last + 1;
    return last;
}

// The restart index after a key at the End screen: PgUp and Up restart at
// the page before the End prompt's, Home at the first.
int RestartAfterEnd(ScreenKey key, const char *const *lines, int count, int start)
{
    switch (key) {
    case kScreenUp:
    case kScreenPgUp: {
        const Window w = CurrentWindow();
        return PageBefore(lines, count, PageStart(lines, count, count, w), w);
    }
    case kScreenHome:
        return 0;
    default:
        return start;
    }
}

}  // namespace

// Esc ends no row: this is the one place that decides it.
PromptAnswer WaitKeyPrompt(const char *prompt)
{
    // Keys typed ahead are dropped; a redraw is the caller's to do first.
    while (ScreenKeyWaiting()) {
        if (ScreenReadKey() == kScreenRedraw)
            return PromptAnswer{kScreenRedraw, false};
    }
    const int32_t length = prompt ? (int32_t)strlen(prompt) : 0;
    if (length > 0)
        ScreenWritePrompt(prompt);
    ScreenMarkPrompt(length);
    ScreenWaitForKey();
    ScreenMarkPrompt(0);
    const ScreenKey key = ScreenReadKey();
    const bool row_ended = key != kScreenEsc;
    if (row_ended)
        ScreenEndPromptRow(length);
    return PromptAnswer{key, row_ended};
}

int PageText(const char *const *lines, int count, int header_attr)
{
    if (!lines || !lines[0])
        return 0;
    ScreenClear(true);
    int start = 0;
    for (;;) {
        int top = start;  // the first line on the screen
        for (int i = start; i < count; i++) {
            WriteLine(lines, i, header_attr);
            ScreenFlush();
            if (EndsPage(lines, count, i, CurrentWindow())) {
                PromptAnswer answer;
                while ((answer = WaitKeyPrompt(kMorePrompt)).key == kScreenRedraw)
                    Redraw(lines, count, top, i, header_attr);
                ScreenErasePrompt(kMoreLength, answer.row_ended);
                if (answer.key == kScreenEsc)
                    return QuitAtMore();
                i = MoveAfterMore(answer.key, lines, count, i, &top);
            }
        }
        ScreenFlush();

        ShowEndPrompt();
        ScreenKey key;
        while ((key = KeyAtEndPrompt()) == kScreenRedraw) {
            Redraw(lines, count, top, count - 1, header_attr);
            ShowEndPrompt();
        }
        if (key == kScreenEsc)
            return QuitAtEnd();
        start = RestartAfterEnd(key, lines, count, start);
        ScreenClear(true);
    }
}

void ShowHelp(const char *const *lines, int count, int header_attr)
{
    Window w;
    if (!ScreenCanPage(&w.columns, &w.rows) || !HoldsEveryPage(lines, count, w)) {
        // Plain lines for a file, a pipe, a run without a keyboard or a
        // window, or a window too small for a page.
        for (int i = 0; lines && i < count && lines[i]; i++)
            OutPrintf("%s\n", lines[i]);
        return;
    }
    ScreenOpen();
    PageText(lines, count, header_attr);
    ScreenClose();
}
