// The pager's screen on a Linux terminal: text and control sequences held
// for the terminal that standard output is, keys from it.  Every move is
// relative to where the cursor is, so the terminal is never asked where
// that is.
#include "platform/pager_screen.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/posix/colours.h"
#include "platform/posix/keys.h"
#include "platform/posix/prompt_erase.h"
#include "platform/posix/terminal.h"

namespace {

// Holds text for the terminal, to go out with the page (TtyWriteOut).
void Hold(const char *text)
{
    TtyHold(text, strlen(text));
}

// Writes out what the screen's calls held since: only while the process is
// the terminal's foreground job.  In the background it is dropped, the
// terminal being another job's; the process draws its page anew once it
// is the foreground again.
void WriteOut()
{
    TtyWriteOut();
}

// Reads one key: kScreenRedraw once the process went on after a stop and
// is in the foreground again.  The end of the terminal ends the process as
// a hang-up.
ScreenKey ReadKey()
{
    for (;;) {
        if (TtyTakeContinued())
            return kScreenRedraw;
        unsigned char seq[kKeySequenceMax];
        const int length = ReadKeySequence(seq, kForever);
        if (length == kInputEnd)
            TtyHangUp();
        if (length > 0)
            return DecodeKey(seq, length);
        // Went on after a stop: drawn again once in the foreground.
    }
}

}  // namespace

// Paged only when standard input and standard output are both the
// controlling terminal, and that terminal understands the screen's
// sequences (TERM).  Started in the background, the pager waits in
// ScreenOpen until it is the foreground job.
bool ScreenCanPage(int32_t *columns, int32_t *rows)
{
    if (!TerminalTakesSequences(getenv("TERM")) || !TtyIsStandardInAndOut())
        return false;
    ScreenSize(columns, rows);
    return true;
}

// A terminal that refuses its modes (a process group in the background
// that no shell watches) can give no keys: that ends the run as a hang-up
// would, before anything is drawn.  What standard output held goes first;
// the screen's text is held from then on (TtyHold), to go out whole where
// the pager writes it out, through the writer that asks whose the
// terminal is.
void ScreenOpen()
{
    fflush(stdout);
    if (!TtyTake())
        TtyHangUp();
}

void ScreenClose()
{
    WriteOut();
    TtyGiveBack();
}

void ScreenSize(int32_t *columns, int32_t *rows)
{
    if (!TtyWindowSize(STDOUT_FILENO, columns, rows)) {
        *columns = 80;
        *rows = 24;
    }
}

// ESC [ 2 J blanks the screen and keeps the history (ESC [ 3 J would wipe
// it); the blank cells take the background in force.
void ScreenClear(bool default_colours)
{
    if (default_colours)
        Hold("\x1b[0m");
    Hold("\x1b[H\x1b[2J");
}

void ScreenWrite(const char *text, int32_t width, TextAttr attr, bool end_row)
{
    const bool coloured = attr != kAttrDefault;
    if (coloured) {
        char sgr[32];
        FormatSgr(attr, ColourWanted(getenv("NO_COLOR")), sgr, sizeof sgr);
        Hold(sgr);
    }
    Hold(text);
    for (int32_t n = (int32_t)strlen(text); n < width; n++)
        Hold(" ");
    if (coloured)
        Hold("\x1b[0m");
    if (end_row)
        Hold("\n");
}

void ScreenBlankRestOfRow()
{
    Hold("\x1b[K");
}

// A text that filled its last row leaves nothing to blank, and the cursor
// still stands on its last character, which the blanking would take.
void ScreenWriteBlankingRow(const char *text, TextAttr attr)
{
    ScreenWrite(text, 0, attr, false);
    int32_t columns, rows;
    ScreenSize(&columns, &rows);
    if ((int32_t)strlen(text) % columns != 0)
        ScreenBlankRestOfRow();
}

void ScreenWritePrompt(const char *prompt)
{
    Hold(prompt);
}

// A terminal keeps the cursor on a row that the prompt filled until the
// next character: a newline always starts the next row.
void ScreenEndPromptRow(int32_t)
{
    Hold("\n");
}

// Up over the rows the prompt took, to its start, then blank everything
// below.  A cursor after a prompt that filled its last row is still on
// that row.
void ScreenErasePrompt(int32_t length, bool row_ended)
{
    int32_t columns, rows;
    ScreenSize(&columns, &rows);
    char seq[kPromptEraseMax];
    TtyHold(seq, FormatPromptErase(length, columns, row_ended, seq));
}

void ScreenMarkPrompt(int32_t length)
{
    TtyMarkPrompt(length);
}

bool ScreenKeyWaiting()
{
    WriteOut();
    return TtyContinued() || TtyInputWaiting();
}

void ScreenWaitForKey()
{
    WriteOut();
    TtyWaitForInput();
}

ScreenKey ScreenReadKey()
{
    WriteOut();
    return ReadKey();
}

void ScreenFlush()
{
    WriteOut();
}
