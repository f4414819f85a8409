// The install folder on a Path value, and off it again.
#include "installer/path_edit.h"

namespace {

// The length of name without its final backslashes.
int32_t WithoutFinalBackslashes(const char16_t *name, int32_t length)
{
    while (length > 0 && name[length - 1] == u'\\')
        length--;
    return length;
}

// Where the entry that starts at start ends: its separator, or the end.
int32_t EntryEnd(const char16_t *value, int32_t length, int32_t start)
{
    int32_t end = start;
    while (end < length && value[end] != u';')
        end++;
    return end;
}

void CopyUnits(const char16_t *from, int32_t count, char16_t *to)
{
    for (int32_t i = 0; i < count; i++)
        to[i] = from[i];
}

}  // namespace

bool PathEntryNamesFolder(const char16_t *entry, int32_t length, const char16_t *folder, int32_t folder_length,
                          const PathNameRules &rules)
{
    // Windows reads "C:\A;B" within quotes as one name; quotes around an
    // entry are not part of it.
    if (length >= 2 && entry[0] == u'"' && entry[length - 1] == u'"') {
        entry++;
        length -= 2;
    }
    if (length == 0)
        return false;
    char16_t expanded[kPathMaxUnits];
    const int32_t expanded_length = rules.expand(entry, length, expanded, kPathMaxUnits);
    if (expanded_length < 0)
        return false;
    const int32_t a = WithoutFinalBackslashes(expanded, expanded_length);
    const int32_t b = WithoutFinalBackslashes(folder, folder_length);
    if (a != b || a == 0)
        return false;
    for (int32_t i = 0; i < a; i++) {
        if (rules.fold(expanded[i]) != rules.fold(folder[i]))
            return false;
    }
    return true;
}

PathAddResult AddPathEntry(const char16_t *value, int32_t length, const char16_t *folder, int32_t folder_length,
                           const PathNameRules &rules, char16_t *out, int32_t *out_length)
{
    if (length > kPathMaxUnits)
        return kPathTooLong;
    for (int32_t start = 0; start <= length;) {
        const int32_t end = EntryEnd(value, length, start);
        if (PathEntryNamesFolder(value + start, end - start, folder, folder_length, rules))
            return kPathPresent;
        start = end + 1;
    }
    // "" -> "DIR", "A;" -> "A;DIR;", "A" -> "A;DIR".
    const bool empty = length == 0;
    const bool separator_last = !empty && value[length - 1] == u';';
    const int32_t total = length + folder_length + (empty ? 0 : 1);
    if (total > kPathMaxUnits)
        return kPathTooLong;
    CopyUnits(value, length, out);
    int32_t at = length;
    if (!empty && !separator_last)
        out[at++] = u';';
    CopyUnits(folder, folder_length, out + at);
    at += folder_length;
    if (separator_last)
        out[at++] = u';';
    *out_length = at;
    return kPathAdded;
}

bool RemovePathEntry(const char16_t *value, int32_t length, const char16_t *entry, int32_t entry_length,
                     char16_t *out, int32_t *out_length)
{
    if (entry_length == 0)
        return false;
    // The last entry that is entry unit for unit: the one added last.
    int32_t found = -1;
    for (int32_t start = 0; start <= length;) {
        const int32_t end = EntryEnd(value, length, start);
        bool same = end - start == entry_length;
        for (int32_t i = 0; same && i < entry_length; i++)
            same = value[start + i] == entry[i];
        if (same)
            found = start;
        start = end + 1;
    }
    if (found < 0)
        return false;
    // What goes: the entry and the separator after it, or, when it is the
    // last, the separator before it.
    int32_t cut_start = found;
    int32_t cut_end = found + entry_length;
    if (cut_end < length)
        cut_end++;
    else if (cut_start > 0)
        cut_start--;
    CopyUnits(value, cut_start, out);
    CopyUnits(value + cut_end, length - cut_end, out + cut_start);
    *out_length = length - (cut_end - cut_start);
    return true;
}

int32_t PathEntryLength(const char16_t *folder, int32_t length)
{
    if (length < 2 || folder[length - 1] != u'\\' || folder[length - 2] == u':')
        return length;
    return length - 1;
}
