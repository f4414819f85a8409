// The screen the help is paged on, as the pager asks for it: its size,
// clearing it, a line in a colour, blanking a row, prompts, keys, and
// taking it and giving it back.
//
// Linux answers on the terminal (platform/posix/pager_screen.cpp), Windows
// through the console library (console/pager_screen.cpp), and the unit
// tests with a recording fake (platform/fake/fake_pager_screen.cpp).  Text goes
// where standard output goes, after what was written there before.
#ifndef PAIRVEX_PLATFORM_PAGER_SCREEN_H
#define PAIRVEX_PLATFORM_PAGER_SCREEN_H

#include <stdint.h>

// A console character attribute: bits 0-3 blue, green, red and bright text,
// bits 4-7 the same for the background.  A terminal shows the nearest of
// its colours, 7 as its own default ones.
typedef uint16_t TextAttr;

// The colours the pager writes in.
enum : TextAttr {
    kAttrDefault = 0x07,    // light grey on black
    kAttrEndPrompt = 0x70,  // black on light grey
};

// A key, as the pager tells keys apart.
enum ScreenKey {
    kScreenOther,   // any key the pager does not act on
    kScreenEsc,     // Esc (or Ctrl+C read as a key): the pager ends
    kScreenHome,    // Home: the first page
    kScreenUp,      // Up, as PgUp
    kScreenPgUp,    // PgUp: the page before
    kScreenEnd,     // End: the last page
    kScreenDown,    // Down, as PgDn
    kScreenPgDn,    // PgDn: the next page
    kScreenRedraw,  // no key: others drew on the screen while the program
                    // was stopped (Linux), so it must be drawn again
};

// The rows a text of n characters written from a row's start takes on a
// screen `columns` wide: a character more than a row holds starts the next.
// Any n up to INT32_MAX: the count is rounded up without a sum that could
// overflow.
inline int32_t ScreenRowsOf(int32_t n, int32_t columns)
{
    return n > columns ? (n - 1) / columns + 1 : 1;
}

// True when the help can be paged here: a screen to draw on and a keyboard
// to read (on Windows, in a console that has a window), with the window's
// width and height in character cells.  Only asks: nothing changes.
bool ScreenCanPage(int32_t *columns, int32_t *rows);
// Takes the screen for the pager, where ScreenCanPage said it can.  On
// Linux the terminal is taken before anything is drawn (its modes, and the
// title "Pairvex" with the user's saved); started in the background the
// process stops here until it is in the foreground.
void ScreenOpen();
// Gives the screen back: on Linux the user's modes and title, on Windows
// the console's title set to the program's name and the window's icons
// taken off.
void ScreenClose();

// The window's width and height in character cells (80 by 24 when they
// cannot be read); the width is at least 1.
void ScreenSize(int32_t *columns, int32_t *rows);
// Blanks the screen and puts the cursor at its top-left; what a terminal
// showed stays in its history.  With default_colours the colours go back to
// the default first, so that the blank screen takes them.
void ScreenClear(bool default_colours);
// Writes text at the cursor, filled with spaces to `width` characters, in
// the colours of attr (the default ones after it); with end_row the cursor
// then goes to the start of the next row.
void ScreenWrite(const char *text, int32_t width, TextAttr attr, bool end_row);
// Blanks the cursor's row from the cursor on, as far as the screen can
// without leaving the row (a console keeps its last column); the cursor
// stays on the row.
void ScreenBlankRestOfRow();
// Writes text, begun at a row's start, in the colours of attr, then blanks
// the rest of the row it ends on in the default colours; the cursor stays
// after the text.
void ScreenWriteBlankingRow(const char *text, TextAttr attr);

// Writes a prompt where the help's prompts go, in the default colours.
void ScreenWritePrompt(const char *prompt);
// Ends the row of a prompt of `length` characters written at a row's start:
// the cursor goes to the start of the row after it.
void ScreenEndPromptRow(int32_t length);
// Erases a prompt of `length` characters that began a row, the cursor
// after it (row_ended false) or at the start of the row after it (true):
// the rows it took are blanked, and the cursor goes back to the prompt's
// first row, to its start when the row was ended.
void ScreenErasePrompt(int32_t length, bool row_ended);
// A prompt of `length` characters shows from the start of the cursor's
// row, the cursor after it, while a key is awaited; 0: none shows.  On
// Linux a signal that ends the process meanwhile blanks it first, as Esc
// does.
void ScreenMarkPrompt(int32_t length);

// True when a key (or kScreenRedraw) is waiting to be read.
bool ScreenKeyWaiting();
// Waits until a key is waiting, without reading it.
void ScreenWaitForKey();
// Reads the next key without echo, waiting for one when none is waiting.
// On Linux the end of the terminal ends the process as a hang-up would.
ScreenKey ScreenReadKey();

// Writes out whatever was written and is still held back.
void ScreenFlush();

#endif
