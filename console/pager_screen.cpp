// The pager's screen on the Windows console: the console library's routines
// for colours, clearing, blanking and the cursor, and the run-time
// library's keyboard.  A navigation key's second code is read with its
// first, before the prompt is erased; the keys wait in the console's input
// either way.
#include "platform/pager_screen.h"

#include <string.h>

#include "console/console.h"
#include "console/console_api.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "platform/output.h"

namespace {

const int32_t kPromptPiece = 255;  // characters of a prompt written at once

// Whether a text of n characters written from a row's start left the
// cursor at the start of the next row already: it filled its last row, on
// a console that goes on at once, or in a window narrower than the buffer,
// where the writer ends each full row itself.  A newline there would leave
// an empty row that the pages do not count.
bool FilledItsLastRow(int32_t n, int32_t columns)
{
    return n > 0 && n % columns == 0 && (WrapsAtOnce() || BufferWiderThanWindow());
}

// A piece of a text: count characters from `from` on (a space for each
// past its length), then a newline when `newline`.
struct Piece {
    const char *text;
    int32_t length;  // of the whole text
    int32_t from;
    int32_t count;
    bool newline;
};

// The characters of the piece that come from the text, not spaces.
int32_t CharsOf(const Piece &p)
{
    return p.from >= p.length ? 0 : p.count < p.length - p.from ? p.count : p.length - p.from;
}

// Writes the piece to standard output, in one write.
void WriteTextPiece(const Piece &p)
{
    const int32_t chars = CharsOf(p);
    OutPrintf("%.*s%*s%s", (int)chars, p.text + p.from, (int)(p.count - chars), "",
              p.newline ? "\n" : "");
}

// Writes the piece where the help's prompts go.  A prompt is never filled
// with spaces.
void WritePromptPiece(const Piece &p)
{
    const int32_t chars = CharsOf(p);
    char piece[kPromptPiece + 2];
    for (int32_t at = 0; at < chars;) {
        const int32_t k = chars - at < kPromptPiece ? chars - at : kPromptPiece;
        memcpy(piece, p.text + p.from + at, (size_t)k);
        at += k;
        piece[k] = '\n';
        piece[k + (p.newline && at == chars ? 1 : 0)] = '\0';
        PromptWrite(piece);
    }
}

// Writes text filled with spaces to `width` characters, each piece with
// write_piece.  In a window narrower than the buffer the console would go
// on past the window's edge, out of sight, and the window would follow the
// cursor sideways: the text is cut at the window's edge instead, each row
// it fills ended there, as a console as wide as the window goes on at
// once.
void WriteInWindowRows(const char *text, int32_t width, void (*write_piece)(const Piece &))
{
    const int32_t length = (int32_t)strlen(text);
    const int32_t total = length > width ? length : width;
    int32_t room = 0;  // what the cursor's row holds up to the window's edge
    const int32_t columns = ConsoleColumns();
    if (BufferWiderThanWindow()) {
        OutFlush();
        room = columns - (CursorColumn() - 1);
    }
    if (room < 1 || total < room) {
        write_piece(Piece{text, length, 0, total, false});
        return;
    }
    for (int32_t at = 0; at < total; room = columns) {
        const int32_t count = total - at < room ? total - at : room;
        write_piece(Piece{text, length, at, count, count == room});
        at += count;
    }
}

}  // namespace

// Nobody pages in a console that nobody sees: one without a window (a
// launcher's, CREATE_NO_WINDOW) or with a hidden one (a launcher's or a
// scheduled task's, SW_HIDE), where the help would wait for ever.
bool ScreenCanPage(int32_t *columns, int32_t *rows)
{
    if (!PlatConsoleCanPage())
        return false;
    PlatScreenInfo info;
    if (!ConsoleSeen() || !PlatGetScreenInfo(PlatGetStdHandle(kPlatStdOutput), &info))
        return false;
    *columns = info.right - info.left + 1;
    *rows = info.bottom - info.top + 1;
    return true;
}

void ScreenOpen()
{
}

void ScreenClose()
{
    ResetConsoleTitle();
}

void ScreenSize(int32_t *columns, int32_t *rows)
{
    const int32_t c = ConsoleColumns();
    *columns = c < 1 ? 1 : c;
    *rows = ConsoleRows();
}

void ScreenClear(bool default_colours)
{
    if (default_colours)
        ResetTextAttr();
    ClearScreen(' ', -1);
}

void ScreenWrite(const char *text, int32_t width, TextAttr attr, bool end_row)
{
    const bool coloured = attr != kAttrDefault;
    if (coloured)
        SetTextAttr(attr);
    WriteInWindowRows(text, width, WriteTextPiece);
    if (coloured)
        ResetTextAttr();
    const int32_t n = (int32_t)strlen(text);
    if (end_row && !FilledItsLastRow(n > width ? n : width, ConsoleColumns()))
        OutPrintf("\n");
}

// On a console a blank is written, as spaces up to the window's last
// column, which is not blanked: the cursor stays there.
void ScreenBlankRestOfRow()
{
    PadLine(' ');
}

// A text that filled its last row leaves nothing to blank: the cursor is
// in the row's last column, or at the start of the next row already.
void ScreenWriteBlankingRow(const char *text, TextAttr attr)
{
    ScreenWrite(text, 0, attr, false);
    if ((int32_t)strlen(text) % ConsoleColumns() != 0)
        ScreenBlankRestOfRow();
}

void ScreenWritePrompt(const char *prompt)
{
    WriteInWindowRows(prompt, 0, WritePromptPiece);
}

void ScreenEndPromptRow(int32_t length)
{
    if (!FilledItsLastRow(length, ConsoleColumns()))
        PromptWrite("\n");
}

// By position in the console's cells.  A one-row prompt is blanked from
// the cursor's column 1 up to the window's last column; one that reached
// the last column of its rows has those rows blanked whole.
void ScreenErasePrompt(int32_t length, bool row_ended)
{
    const int32_t columns = ConsoleColumns();
    if (length < columns) {
        if (!row_ended) {
            OutPrintf("\r");
            PadLine(' ');
            return;
        }
        const int32_t prompt_row = CursorRow() - 1;
        GotoXY(CursorColumn(), prompt_row);
        PadLine(' ');
        GotoXY(CursorColumn(), prompt_row);
        OutPrintf("\r");
        return;
    }
    // The cursor is on the prompt's last row, or at the start of the next
    // when the row was ended or the prompt filled it on a console that
    // goes on at once.
    const int32_t rows = ScreenRowsOf(length, columns);
    const bool after = row_ended || FilledItsLastRow(length, columns);
    const int32_t prompt_row = CursorRow() - (after ? rows : rows - 1);
    BlankConsoleRows(prompt_row, rows);
    GotoXY(1, prompt_row);
}

// Ctrl+C ends the process as the run-time library has it; the console
// keeps what it shows.
void ScreenMarkPrompt(int32_t)
{
}

bool ScreenKeyWaiting()
{
    return PlatKeyWaiting();
}

// The run-time library's key functions never tell of a key before it is
// pressed: the wait looks every 50 milliseconds.
void ScreenWaitForKey()
{
    while (!PlatKeyWaiting())
        PlatSleep(50);
}

// The navigation keys' second codes are read straight after their first.
ScreenKey ScreenReadKey()
{
    return ScreenKeyOf(PlatReadKey(), PlatReadKey);
}

void ScreenFlush()
{
    OutFlush();
}
