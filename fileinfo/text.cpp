// Text routines of the file queries and the console library.
#include "fileinfo/text.h"

#include <string.h>

static char base_name[kBaseNameSize];

char *CopyBounded(char *dest, const char *src, int32_t limit)
{
    if (!dest || !src)
        return dest;
    int32_t n = 0;
    while (n < limit && src[n] != '\0') {
        dest[n] = src[n];
        n++;
    }
    dest[n] = '\0';
    return dest;
}

int32_t FindLastChar(const char *text, char c)
{
    if (!text)
        return 0;
    for (int32_t i = (int32_t)strlen(text) - 1; i >= 0; i--) {
        if (text[i] == c)
            return i + 1;
    }
    return 0;
}

int16_t HasWildcards(const char *text)
{
    if (!text)
        return 0;
    for (; *text; text++) {
        if (*text == '*' || *text == '?')
            return 1;
    }
    return 0;
}

const char *BaseName(const char *path)
{
    memset(base_name, 0, sizeof base_name);
    if (!path || !*path || strcmp(path, ".") == 0 || strcmp(path, "..") == 0)
        return base_name;
    // A backslash anywhere decides, even when a forward slash follows it.
    int32_t start = FindLastChar(path, '\\');
    if (start <= 0)
        start = FindLastChar(path, '/');
    if (start < 0)
        start = 0;
    // Count characters, not bytes, so that a wildcard within the first 259
    // characters of a name in any script is seen.  A byte 10xxxxxx
    // continues a character.
    const char *base = path + start;
    int32_t bytes = 0;
    for (int32_t characters = 0; bytes < kBaseNameSize - 1 && base[bytes] != '\0'; bytes++) {
        if ((base[bytes] & 0xC0) != 0x80 && ++characters > kBaseNameCharacters)
            break;
    }
    return CopyBounded(base_name, base, bytes);
}

char *TrimRight(char *text, const char *set)
{
    if (!text || !*text || !set || !*set)
        return text;
    size_t n = strlen(text);
    while (n > 0 && FindFirstChar(set, text[n - 1]))
        n--;
    text[n] = '\0';
    return text;
}

int32_t FindFirstChar(const char *text, char c)
{
    if (!text || !c)
        return 0;
    for (int32_t i = 0; text[i]; i++) {
        if (text[i] == c)
            return i + 1;
    }
    return 0;
}
