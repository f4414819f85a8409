// A console attribute as a terminal shows it.
#ifndef PAIRVEX_POSIX_COLOURS_H
#define PAIRVEX_POSIX_COLOURS_H

#include <stddef.h>

#include "platform/pager_screen.h"

// The SGR sequence for a console attribute; 7 is the terminal's default
// colours, and bits above the eighth are ignored.  Without colour every
// other attribute is reverse video.  Returns its length.
int FormatSgr(TextAttr attribute, bool colour, char *out, size_t size);

// True for a TERM that takes the screen's sequences: set, and not "dumb"
// (a terminal that moves no cursor and shows no colour).
bool TerminalTakesSequences(const char *term);
// True unless NO_COLOR, given as its value (null when unset), asks for no
// colour: any value but the empty one does.
bool ColourWanted(const char *no_color);

#endif
