// Where a path's last component begins, written once for every system:
// Linux, Windows and the tests' fake differ only in their separators and in
// the width of their characters.
#ifndef PAIRVEX_RULES_PATHS_H
#define PAIRVEX_RULES_PATHS_H

#include <stddef.h>

// Whether c is a pattern's wildcard, "*" or "?".
template <typename Char>
bool IsWildcard(Char c)
{
    return c == '*' || c == '?';
}

// Whether the last component of path, what follows its last separator (any
// character of separators) once trailing separators are set aside, holds a
// wildcard.
template <typename Char>
bool LastComponentWild(const Char *path, const Char *separators)
{
    auto separator = [separators](Char c) {
        for (const Char *s = separators; *s; s++) {
            if (c == *s)
                return true;
        }
        return false;
    };
    size_t end = 0;
    while (path[end])
        end++;
    while (end > 0 && separator(path[end - 1]))
        end--;
    size_t start = end;
    while (start > 0 && !separator(path[start - 1]))
        start--;
    for (size_t i = start; i < end; i++) {
        if (IsWildcard(path[i]))
            return true;
    }
    return false;
}

#endif
