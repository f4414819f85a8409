// UTF-8 sequences.
#include "rules/utf8.h"

int32_t DecodeUtf8(const char *text, size_t length, bool lone_surrogates, uint32_t *code)
{
    if (length == 0)
        return 0;
    const unsigned char lead = (unsigned char)text[0];
    int32_t n;
    uint32_t value;
    uint32_t least;  // the smallest code point of that length: no overlong forms
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    // Leads C0 and C1 could only start overlong two-byte forms, and F5 to FF only values past
    // U+10FFFF, so they fail here like continuation bytes 80 to BF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Checked before any continuation is read, so no byte past length is touched.
    if (length < (size_t)n)
        return 0;
    for (int32_t i = 1; i < n; i++) {
        const unsigned char next = (unsigned char)text[i];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // E0 80 AF builds 0x2F, below 0x800, so this overlong slash fails.
    if (value < least || value > 0x10FFFF)
        return 0;
    if (!lone_surrogates && value >= 0xD800 && value <= 0xDFFF)
        return 0;
    *code = value;
    return n;
}
