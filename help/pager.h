// The keyboard pager that shows the help.
#ifndef PAIRVEX_PAGER_H
#define PAIRVEX_PAGER_H

#include "platform/key_codes.h"

// Shows the lines a page at a time until the user presses Esc; returns 27
// then, or 0 without writing anything when there is no text.
int PageText(const char *const *lines, int count, int header_attr);

// Shows the prompt, waits for a key and returns its first code; with
// newline_after the cursor moves to the next row before the key is read.
// Returns kPlatKeyRedraw, without waiting, when the screen must be drawn
// again first.
int WaitKeyPrompt(const char *prompt, bool newline_after);

#endif
