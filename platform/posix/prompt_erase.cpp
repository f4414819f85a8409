// The erasing of a prompt, as bytes for the terminal.
#include "platform/posix/prompt_erase.h"

#include "platform/pager_screen.h"

size_t FormatPromptErase(int32_t length, int32_t columns, bool row_ended, char *out)
{
    size_t n = 0;
    const int32_t up = ScreenRowsOf(length, columns > 0 ? columns : 1) - (row_ended ? 0 : 1);
    if (up > 0) {
        out[n++] = '\x1b';
        out[n++] = '[';
        // The digits, backwards, then turned.
        char digits[12];
        int count = 0;
        for (int32_t left = up; left > 0; left /= 10)
            digits[count++] = (char)('0' + left % 10);
        while (count > 0)
            out[n++] = digits[--count];
        out[n++] = 'A';
    }
    // Column 0, and everything from there to the end of the screen blank.
    static const char kFromColumnZero[] = "\r\x1b[J";
    for (size_t i = 0; i + 1 < sizeof kFromColumnZero; i++)
        out[n++] = kFromColumnZero[i];
    return n;
}
