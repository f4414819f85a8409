// The sequence that erases a prompt on a terminal, written once for the
// pager's screen and for the signal handlers that blank the prompt on the
// way out.
#ifndef PAIRVEX_POSIX_PROMPT_ERASE_H
#define PAIRVEX_POSIX_PROMPT_ERASE_H

#include <stddef.h>
#include <stdint.h>

// The most bytes FormatPromptErase writes.
enum { kPromptEraseMax = 24 };

// Formats into out (kPromptEraseMax bytes) the moves that erase a prompt of
// `length` characters begun at a row's start on a screen `columns` wide,
// the cursor after it (row_ended false; a prompt that filled its last row
// leaves the cursor on that row) or at the start of the row after it
// (true): up to the prompt's first row, to column 0, everything below
// blanked.  A length of 0 erases from the cursor's row.  Returns the
// bytes' count.  Async-signal-safe.
size_t FormatPromptErase(int32_t length, int32_t columns, bool row_ended, char *out);

#endif
