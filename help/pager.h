// The keyboard pager that shows the help.
#ifndef PAIRVEX_PAGER_H
#define PAIRVEX_PAGER_H

#include "platform/pager_screen.h"

enum { kPagerQuit = 27 };  // what PageText returns when the user quits with Esc

// Shows the lines a page at a time until the user presses Esc; returns
// kPagerQuit then, or 0 without writing anything when there is no text.
// The screen is the caller's to open and close.
int PageText(const char *const *lines, int count, int header_attr);

// Shows the prompt, waits for a key and returns it; with newline_after the
// cursor then moves to the next row, unless the key is Esc: a prompt on
// the window's bottom row would scroll the text up as the help ends.
// Returns
// kScreenRedraw, without waiting, when the screen must be drawn again
// first.
ScreenKey WaitKeyPrompt(const char *prompt, bool newline_after);

#endif
