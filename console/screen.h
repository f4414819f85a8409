// Colour, cursor and screen helpers over the console output handle.
// Columns and rows count from 1 here, from 0 on the platform.
#ifndef PAIRVEX_SCREEN_H
#define PAIRVEX_SCREEN_H

#include <stdint.h>

// A console character attribute: bits 0-3 blue, green, red, bright text;
// bits 4-7 the same for the background.
typedef uint16_t TextAttr;

enum : TextAttr {
    kAttrDefault = 0x07,    // light grey on black
    kAttrEndPrompt = 0x70,  // black on light grey
};

// A snapshot of window, colour and cursor; every field is cut to 8 bits
// (a window 300 columns wide reads as 44), so nothing that draws uses it.
struct GeometryRecord {
    uint8_t left, top, right, bottom;
    uint8_t attribute;
    uint8_t reserved1;      // always 0
    uint8_t reserved2;      // always 255
    uint8_t rows, columns;
    uint8_t cursor_column, cursor_row;
};

// Sets the attribute (its low 16 bits) for the text written next, first
// storing the standard output handle when none is stored.  Returns the
// platform's result, nonzero on success.
int32_t SetTextAttr(int32_t attribute);
// SetTextAttr(kAttrDefault).
int32_t ResetTextAttr();
// The window's width in columns; 80 when it cannot be read.
int16_t ConsoleColumns();
// The window's height in rows; 24 when it cannot be read.
int16_t ConsoleRows();
// The cursor's column, from 1; 0 when it cannot be read.
int32_t CursorColumn();
// The cursor's row, from 1; 0 when it cannot be read.
int32_t CursorRow();
// Moves the cursor to column and row (from 1; below 1 counts as 1).
// Returns the platform's result; 0, doing nothing, when the stored handle
// is the invalid one.
int32_t GotoXY(int32_t column, int32_t row);
// Clears the screen: a console's whole buffer is filled with fill in the
// attribute (negative: the one in force), a terminal's screen is blanked;
// the cursor goes to the top-left and later text comes in attribute 7 when
// an attribute was given.  Nothing is cleared when the screen cannot be
// read.
void ClearScreen(char fill, int32_t attribute);
// Opens the console when it is not open, then fills the record; 1 when
// filled, 0 (record untouched) when there is no record or no console.
int32_t ConsoleGeometry(GeometryRecord *record);
// Writes the fill character (0: a space) to standard output from the cursor
// up to, not including, the window's last column, at the window's full
// width; 79 characters when there is no console.
void PadLine(char fill);

// True when the cursor goes on to the next row's start as soon as text
// fills a row's last column (a console); false on a terminal, which waits
// for the next character, and without a screen.
bool WrapsAtOnce();
// Blanks `count` whole rows of a console's buffer from row `row` (from 1)
// on, last columns included; the cells keep their attributes and the
// cursor stays.  Nothing where there are no cells to fill (a terminal).
void BlankConsoleRows(int32_t row, int32_t count);

// Blanks the rest of the cursor's row for the pager: a terminal erases it
// and the cursor stays; on a console PadLine(' ') writes the spaces.
void BlankRestOfRow();
// On a terminal, erases a prompt of `length` characters that began a row
// and was ended by a newline, and leaves the cursor where it began; true.
// False on a console, where the caller erases it by position.
bool EraseTerminalPrompt(int32_t length);

#endif
