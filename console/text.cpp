// Text routines of the console library.
#include "console/text.h"

#include <string.h>

char *CopyBounded(char *dest, const char *src, int32_t limit)
{
    // An absent dest or src writes nothing, not even a terminator.
    if (!dest || !src)
        return dest;
    int32_t n = 0;
    while (n < limit && src[n] != '\0') {
        dest[n] = src[n];
        n++;
    }
    // A limit of zero or below still writes the terminator at dest[0].
    dest[n] = '\0';
    return dest;
}

char *TrimRight(char *text, const char *set)
{
    if (!text || !*text || !set || !*set)
        return text;
    size_t n = strlen(text);
    // Characters found in set are dropped from the end back, until one is not in it.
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
