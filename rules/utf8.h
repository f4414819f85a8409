// Reading UTF-8, written once: the Linux patterns read names a character at
// a time with it, and the Windows edge turns names into UTF-16.
#ifndef PAIRVEX_RULES_UTF8_H
#define PAIRVEX_RULES_UTF8_H

#include <stddef.h>
#include <stdint.h>

// Reads the UTF-8 sequence at text (length bytes there) into *code and
// returns its bytes, 1 to 4; 0 when the bytes there are none: overlong,
// beyond U+10FFFF, cut short, or a surrogate's code point (U+D800 to
// U+DFFF) unless lone_surrogates allows it (a Windows name may hold one).
int32_t DecodeUtf8(const char *text, size_t length, bool lone_surrogates, uint32_t *code);

#endif
