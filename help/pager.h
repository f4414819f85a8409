// The keyboard pager that shows the help.
#ifndef PAIRVEX_PAGER_H
#define PAIRVEX_PAGER_H

#include "platform/pager_screen.h"

enum { kPagerQuit = 27 };  // what PageText returns when the user quits with Esc

// Shows the lines a page at a time until the user presses Esc; returns
// kPagerQuit then, or 0 without writing anything when there is no text.
// The screen is the caller's to open and close.
int PageText(const char *const *lines, int count, int header_attr);

// What a More prompt was answered with: the key, and whether the prompt's
// row was ended (the cursor at the start of the row after it), which is
// how the prompt is to be erased.
struct PromptAnswer {
    ScreenKey key;   // the key, or kScreenRedraw
    bool row_ended;  // the cursor went on to the next row
};

// Shows the prompt, waits for a key and returns it; the cursor then moves
// to the next row, unless the key is Esc: a prompt on the window's bottom
// row would scroll the text up as the help ends.  kScreenRedraw comes
// without waiting (and without the prompt) when the screen must be drawn
// again first.
PromptAnswer WaitKeyPrompt(const char *prompt);

#endif
