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
    kAttrHeader = 0x1F,     // bright white on blue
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

int32_t SetTextAttr(int32_t attribute);
int32_t ResetTextAttr();
int16_t ConsoleColumns();
int16_t ConsoleRows();
int32_t CursorColumn();
int32_t CursorRow();
int32_t GotoXY(int32_t column, int32_t row);
void ClearScreen(char fill, int32_t attribute);
// Opens the console when it is not open, then fills the record; 1 when
// filled, 0 (record untouched) when there is no record or no console.
int32_t ConsoleGeometry(GeometryRecord *record);
// Writes the fill character (0: a space) to standard output from the cursor
// up to, not including, the window's last column, at the window's full
// width; 79 characters when there is no console.
void PadLine(char fill);

#endif
