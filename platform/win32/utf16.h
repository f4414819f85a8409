// UTF-8 and UTF-16 at the Windows edge.  Windows hands out names and takes
// them back as UTF-16; the program itself works on 8-bit text, which on
// Windows is UTF-8.  A name may hold a lone surrogate (NTFS keeps any
// sequence of 16-bit units): it is written as the three bytes UTF-8 would
// give its code point, and read back as that one unit, so every name comes
// back unchanged.  None of the routines allocates.
#ifndef PAIRVEX_UTF16_WIN32_H
#define PAIRVEX_UTF16_WIN32_H

#include <stdint.h>

// Writes the UTF-8 form of the NUL-terminated text into out (size bytes,
// terminator included).  Returns its length, -1 when it does not fit.
int32_t Utf16ToUtf8(const wchar_t *text, char *out, int32_t size);

// Writes the UTF-16 form of the NUL-terminated UTF-8 text into out (size
// units, terminator included).  Returns its length in units, -1 when the
// text is not UTF-8 or does not fit.
int32_t Utf8ToUtf16(const char *text, wchar_t *out, int32_t size);

// Writes the code point as one or two UTF-16 units; returns how many.
int32_t EncodeUtf16(uint32_t code, wchar_t *out);

// Whether every byte of the text is below 0x80.
bool IsAscii(const char *text, int32_t length);

// Whether the text is UTF-8 from end to end (lone surrogates allowed).
bool IsUtf8(const char *text, int32_t length);

// Writes the three bytes of U+FFFD, the replacement character, over those of
// each surrogate in the text (length bytes), in place: the text is then
// UTF-8 as every other program reads it, and as long as before.  Only a lone
// surrogate is written so (a pair takes four bytes); anything that is not
// UTF-8 stays as it is.
void ReplaceSurrogates(char *text, int32_t length);

#endif
