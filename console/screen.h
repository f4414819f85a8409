// Colour, cursor and screen helpers over the console output handle.
// Columns and rows count from 1 here, from 0 on the platform.
#ifndef PAIRVEX_CONSOLE_SCREEN_H
#define PAIRVEX_CONSOLE_SCREEN_H

#include <stdint.h>

#include "platform/pager_screen.h"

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
// Fills the console's whole buffer with fill in the attribute (negative:
// the one in force) and puts the cursor at the top-left; later text comes
// in attribute 7 when an attribute was given.  Nothing is cleared when the
// buffer cannot be read.
void ClearScreen(char fill, int32_t attribute);
// Opens the console when it is not open, then writes the fill character
// (0: a space) to standard output from the cursor up to, not including,
// the window's last column, at the window's full width; 79 characters when
// there is no console.
void PadLine(char fill);

// True when the cursor goes on to the next row's start as soon as text
// fills a row's last column (a console not set to process terminal
// sequences).
bool WrapsAtOnce();
// True when the buffer is wider than the window: the console then wraps a
// row at the buffer's edge, out of the window's sight.
bool BufferWiderThanWindow();
// Blanks `count` whole rows of the console's buffer from row `row` (from
// 1) on, last columns included; the cells keep their attributes and the
// cursor stays.
void BlankConsoleRows(int32_t row, int32_t count);

#endif
