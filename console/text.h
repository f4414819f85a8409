// The small text routines of the console library:
// bounded copies, character searches and trimming, on NUL-terminated
// 8-bit texts.  None of them allocates; an absent text is allowed wherever
// a result for it is given.
#ifndef PAIRVEX_TEXT_H
#define PAIRVEX_TEXT_H

#include <stdint.h>

// Copies at most limit characters of src into dest, then a terminator;
// dest holds limit + 1 bytes.  Returns dest (unchanged when either is
// absent).
char *CopyBounded(char *dest, const char *src, int32_t limit);
// The 1-based position of the first c in text; 0 when it does not occur,
// when text is absent or empty, and for c = 0.
int32_t FindFirstChar(const char *text, char c);
// Cuts every trailing character that occurs in set off text, in place, and
// returns text.
char *TrimRight(char *text, const char *set);

#endif
