// UTF-8 and UTF-16 at the Windows edge, written out by hand: the system's
// converters turn a lone surrogate into U+FFFD, and a name that holds one
// would then name another file or none.
#include "platform/win32/utf16.h"

#include "rules/utf8.h"

namespace {

// A surrogate pair is a high unit D800 to DBFF followed by a low unit DC00 to DFFF.
bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-8 length of a code point.
int32_t Utf8Length(uint32_t code)
{
    // A surrogate's code point counts as any other below 0x10000: 0xD83D gives 3, and EncodeUtf8
    // writes it as ED A0 BD.
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Writes exactly Utf8Length(code) bytes and no terminator, so the caller checks for room first.
void EncodeUtf8(uint32_t code, char *out)
{
    switch (Utf8Length(code)) {
    case 1:
        out[0] = (char)code;
        break;
    case 2:
        out[0] = (char)(0xC0 | (code >> 6));
        out[1] = (char)(0x80 | (code & 0x3F));
        break;
    case 3:
        out[0] = (char)(0xE0 | (code >> 12));
        out[1] = (char)(0x80 | ((code >> 6) & 0x3F));
        out[2] = (char)(0x80 | (code & 0x3F));
        break;
    default:
        out[0] = (char)(0xF0 | (code >> 18));
        out[1] = (char)(0x80 | ((code >> 12) & 0x3F));
        out[2] = (char)(0x80 | ((code >> 6) & 0x3F));
        out[3] = (char)(0x80 | (code & 0x3F));
        break;
    }
}

}  // namespace

int32_t Utf16ToUtf8(const wchar_t *text, char *out, int32_t size)
{
    int32_t used = 0;
    for (int32_t i = 0; text[i]; i++) {
        uint32_t code = (uint16_t)text[i];
        // A high unit joins only a low unit right after it; text[i + 1] is at worst the
        // terminator, which is no low surrogate, so a lone or trailing high unit falls through and
        // is written as three bytes.
        if (IsHighSurrogate(code) && IsLowSurrogate((uint16_t)text[i + 1])) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + ((uint16_t)text[i + 1] - 0xDC00);
            i++;
        }
        const int32_t n = Utf8Length(code);
        // Greater or equal keeps a byte for the terminator: with size 7, "ab" and an emoji reach 6
        // and fit, while with size 6 they fail.
        if (used + n >= size)
            return -1;
        EncodeUtf8(code, out + used);
        used += n;
    }
    if (used >= size)
        return -1;
    out[used] = 0;
    return used;
}

int32_t EncodeUtf16(uint32_t code, wchar_t *out)
{
    if (code < 0x10000) {
        out[0] = (wchar_t)code;
        return 1;
    }
    code -= 0x10000;
    out[0] = (wchar_t)(0xD800 + (code >> 10));
    out[1] = (wchar_t)(0xDC00 + (code & 0x3FF));
    return 2;
}

int32_t Utf8ToUtf16(const char *text, wchar_t *out, int32_t size)
{
    int32_t length = 0;
    while (text[length])
        length++;
    int32_t used = 0;
    for (int32_t i = 0; i < length;) {
        uint32_t code;
        // Lone surrogates are allowed so that ED A0 BD decodes to 0xD83D and EncodeUtf16 writes it
        // back as that one unit.
        const int32_t n = DecodeUtf8(text + i, (size_t)(length - i), true, &code);
        if (n == 0)
            return -1;
        if (used + (code < 0x10000 ? 1 : 2) >= size)
            return -1;
        used += EncodeUtf16(code, out + used);
        i += n;
    }
    if (used >= size)
        return -1;
    out[used] = 0;
    return used;
}

bool IsAscii(const char *text, int32_t length)
{
    for (int32_t i = 0; i < length; i++) {
        if ((unsigned char)text[i] >= 0x80)
            return false;
    }
    return true;
}

bool IsUtf8(const char *text, int32_t length)
{
    uint32_t code;
    for (int32_t i = 0; i < length;) {
        const int32_t n = DecodeUtf8(text + i, (size_t)(length - i), true, &code);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

void ReplaceSurrogates(char *text, int32_t length)
{
    for (int32_t i = 0; i < length;) {
        uint32_t code;
        const int32_t n = DecodeUtf8(text + i, (size_t)(length - i), true, &code);
        if (n == 0) {
            i++;
            continue;
        }
        // A surrogate's code point always takes three bytes, so the replacement keeps the length;
        // a pair arrives as one four-byte code point above 0xFFFF and is left alone.
        if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            text[i] = '\xEF';
            text[i + 1] = '\xBF';
            text[i + 2] = '\xBD';
        }
        i += n;
    }
}
