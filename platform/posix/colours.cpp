// Console attributes as terminal colours.
#include "platform/posix/colours.h"

#include <stdio.h>
#include <string.h>

namespace {

// Console colour bits are blue, green, red; the terminal's are red, green,
// blue.
int AnsiColour(int bits)
{
    return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0);
}

}  // namespace

int FormatSgr(TextAttr attribute, bool colour, char *out, size_t size)
{
    attribute &= 0xFF;
    if (attribute == kAttrDefault)
        return snprintf(out, size, "\x1b[0m");
    if (!colour)
        return snprintf(out, size, "\x1b[7m");
    const int fg = attribute & 0x0F, bg = attribute >> 4;
    return snprintf(out, size, "\x1b[%d;%dm", (fg & 8 ? 90 : 30) + AnsiColour(fg),
                    (bg & 8 ? 100 : 40) + AnsiColour(bg));
}

bool TerminalTakesSequences(const char *term)
{
    return term && *term && strcmp(term, "dumb") != 0;
}

bool ColourWanted(const char *no_color)
{
    return !no_color || !*no_color;
}
