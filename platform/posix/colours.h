// A console attribute as a terminal shows it.
#ifndef PAIRVEX_POSIX_COLOURS_H
#define PAIRVEX_POSIX_COLOURS_H

#include <stddef.h>

#include "platform/pager_screen.h"

// The SGR sequence for a console attribute; 7 is the terminal's default
// colours, and bits above the eighth are ignored.  Returns its length.
int FormatSgr(TextAttr attribute, char *out, size_t size);

#endif
