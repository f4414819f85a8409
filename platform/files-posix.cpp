// File lookup and the time zone on Linux.
#include "platform/platform.h"
#include "platform/files-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

// ---- file lookup ----------------------------------------------------------
//
// A name without "*" or "?" is one stat call.  A pattern is searched depth
// first, one level per component that holds a wildcard.  Each level reads
// its directory once and closes it at once, keeping the matching names
// sorted in a store on the heap; the levels live in an array, not on the
// call stack, so neither descriptors nor stack grow with the depth.  The
// first match is the one whose names come first in byte order, level by
// level, and only such a candidate is ever stat'ed.
//
// The store holds, for each level on the way down, the matching names of
// one directory: the memory follows the directories being searched, never
// the size of the tree below them.

namespace {

PlatLookupCounts g_counts;

// Where directory entries are read into, one directory at a time.
alignas(8) char g_entries[32768];

void DescribeEntry(const struct stat *st, PlatFindData *data)
{
    struct tm tm;
    const time_t t = st->st_mtime;
    PlatFileTime *w = &data->write_time;
    if (gmtime_r(&t, &tm)) {
        w->year = (int64_t)tm.tm_year + 1900;
        w->month = tm.tm_mon + 1;
        w->day = tm.tm_mday;
        w->hour = tm.tm_hour;
        w->minute = tm.tm_min;
        w->second = tm.tm_sec;
        w->valid = 1;
    } else {
        memset(w, 0, sizeof *w);
    }
    const uint64_t size = (uint64_t)st->st_size;
    data->size_high = (uint32_t)(size >> 32);
    data->size_low = (uint32_t)size;
}

// Follows symbolic links: a dangling link is not found.
bool StatPath(const char *path, PlatFindData *data)
{
    struct stat st;
    g_counts.stats++;
    if (stat(path, &st) != 0)
        return false;
    DescribeEntry(&st, data);
    return true;
}

bool IsWildcard(char c)
{
    return c == '*' || c == '?';
}

// Whether the n bytes at name match the n bytes of pattern piece, in which
// "?" stands for any byte.
bool PieceMatches(const char *piece, const char *name, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (piece[i] != name[i] && piece[i] != '?')
            return false;
    return true;
}

// Whether the name matches the pattern component pattern[0..len).  Only
// "*" (any run of bytes) and "?" (any one byte) are special; like the
// shell's, neither matches a leading dot.  The pieces before the first and
// after the last "*" are fixed to the name's two ends; each piece between
// is taken at its first place, which leaves the most room for the rest.
bool NameMatches(const char *pattern, size_t len, const char *name)
{
    if (name[0] == '.' && pattern[0] != '.')
        return false;
    const size_t n = strlen(name);
    size_t head = 0;
    while (head < len && pattern[head] != '*')
        head++;
    if (head == len)
        return n == len && PieceMatches(pattern, name, n);
    size_t tail_from = len;
    while (pattern[tail_from - 1] != '*')
        tail_from--;
    const size_t tail = len - tail_from;
    if (n < head + tail || !PieceMatches(pattern, name, head) ||
        !PieceMatches(pattern + tail_from, name + n - tail, tail))
        return false;
    size_t at = head;
    const size_t end = n - tail;
    for (size_t p = head; p < tail_from;) {
        while (p < tail_from && pattern[p] == '*')
            p++;
        const size_t from = p;
        while (p < tail_from && pattern[p] != '*')
            p++;
        const size_t piece = p - from;
        while (at + piece <= end && !PieceMatches(pattern + from, name + at, piece))
            at++;
        if (at + piece > end)
            return false;
        at += piece;
    }
    return true;
}

// One wildcard component of the pattern and the directory it is matched in.
struct Level {
    size_t wild, wild_len;  // the component, as a span of the pattern
    size_t lit, lit_len;    // the literal text after it, up to the next level's component
    size_t dir_len;         // the directory: the first dir_len bytes of the path
    size_t first, end;      // its matching names, sorted: store indexes first..end-1
    size_t next;            // the next of them to try
    size_t bytes_from;      // where its names begin in the store's bytes
};

// The matching names of the levels being searched, each level's after its
// parent's, so that a level that is done gives its room back.
struct NameStore {
    char *bytes;
    size_t bytes_used, bytes_room;
    size_t *starts;  // where each name begins in bytes
    size_t count, starts_room;
};

// The block, moved if need be, with room for `need` units of `unit` bytes
// (doubling); null when memory is short, the block then left as it was.
void *Enlarge(void *block, size_t *room, size_t need, size_t unit)
{
    if (need <= *room)
        return block;
    size_t room2 = *room ? *room : 64;
    while (room2 < need)
        room2 *= 2;
    void *grown = realloc(block, room2 * unit);
    if (grown)
        *room = room2;
    return grown;
}

// Room for `bytes` bytes of names and `names` names in all.
bool MakeRoom(NameStore *store, size_t bytes, size_t names)
{
    void *grown = Enlarge(store->bytes, &store->bytes_room, bytes, 1);
    if (!grown)
        return false;
    store->bytes = static_cast<char *>(grown);
    grown = Enlarge(store->starts, &store->starts_room, names, sizeof(size_t));
    if (!grown)
        return false;
    store->starts = static_cast<size_t *>(grown);
    return true;
}

bool StoreName(NameStore *store, const char *name)
{
    const size_t n = strlen(name) + 1;
    if (!MakeRoom(store, store->bytes_used + n, store->count + 1))
        return false;
    memcpy(store->bytes + store->bytes_used, name, n);
    store->starts[store->count++] = store->bytes_used;
    store->bytes_used += n;
    return true;
}

struct Search {
    const char *pattern;
    Level *levels;
    size_t level_count;
    NameStore store;
    bool out_of_memory;
    char path[PATH_MAX];  // the directory or candidate being tried
};

// Appends n bytes to the path, which holds len bytes; false when the path
// would be too long for any system call.
bool AppendToPath(Search *s, size_t *len, const char *bytes, size_t n)
{
    if (*len + n >= sizeof s->path)
        return false;
    memcpy(s->path + *len, bytes, n);
    *len += n;
    s->path[*len] = '\0';
    return true;
}

// Splits the pattern into its literal beginning and one level per
// component that holds a wildcard; returns the length of the beginning.
size_t SplitPattern(const char *pattern, Level *levels)
{
    size_t prefix = 0, count = 0, pos = 0;
    while (pattern[pos] != '\0') {
        const size_t start = pos;
        bool wild = false;
        for (; pattern[pos] != '\0' && pattern[pos] != '/'; pos++)
            wild = wild || IsWildcard(pattern[pos]);
        if (wild) {
            if (count == 0)
                prefix = start;
            else
                levels[count - 1].lit_len = start - levels[count - 1].lit;
            Level *l = &levels[count++];
            l->wild = start;
            l->wild_len = pos - start;
            l->lit = pos;
        }
        if (pattern[pos] == '/')
            pos++;
    }
    levels[count - 1].lit_len = pos - levels[count - 1].lit;
    return prefix;
}

// The number of components that hold a wildcard.
size_t CountLevels(const char *pattern)
{
    size_t count = 0;
    bool wild = false;
    for (const char *p = pattern;; p++) {
        if (*p == '/' || *p == '\0') {
            count += wild;
            wild = false;
            if (*p == '\0')
                return count;
        } else {
            wild = wild || IsWildcard(*p);
        }
    }
}

// Reads the directory once, closes it and stores the names that match the
// level's component, sorted.  A name that has to be a directory for the
// rest of the pattern and is known not to be one is left out.  False when
// the directory cannot be opened, or when the names do not fit in memory
// (out_of_memory is then set and the level holds no names).
bool ReadLevel(Search *s, Level *l, const char *dir)
{
    g_counts.directory_opens++;
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    NameStore *store = &s->store;
    const char *wild = s->pattern + l->wild;
    const bool dirs_only = l->lit_len > 0;  // the rest of the pattern begins with "/"
    l->first = l->next = store->count;
    l->bytes_from = store->bytes_used;
    ssize_t got;
    while (!s->out_of_memory && (got = getdents64(fd, g_entries, sizeof g_entries)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const struct dirent64 *e = reinterpret_cast<const struct dirent64 *>(g_entries + at);
            at += e->d_reclen;
            if (dirs_only && e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                continue;
            if (NameMatches(wild, l->wild_len, e->d_name) && !StoreName(store, e->d_name)) {
                s->out_of_memory = true;
                break;
            }
        }
    }
    close(fd);
    if (s->out_of_memory) {
        store->count = l->first;
        store->bytes_used = l->bytes_from;
        return false;
    }
    l->end = store->count;
    const char *bytes = store->bytes;
    std::sort(store->starts + l->first, store->starts + l->end,
              [bytes](size_t a, size_t b) { return strcmp(bytes + a, bytes + b) < 0; });
    return true;
}

// Gives the room of a level's names back once all of them are tried.
void LeaveLevel(Search *s, Level *l)
{
    s->store.count = l->first;
    s->store.bytes_used = l->bytes_from;
}

// Searches below the pattern's literal beginning (prefix bytes long), each
// level's names in order, going down a level at a time and back up when a
// level's names are used up; true with the first match described.
bool SearchLevels(Search *s, size_t prefix, PlatFindData *data)
{
    const size_t last = s->level_count - 1;
    size_t len = 0;
    if (!AppendToPath(s, &len, s->pattern, prefix))
        return false;
    Level *top = &s->levels[0];
    top->dir_len = len;
    if (!ReadLevel(s, top, len ? s->path : "."))
        return false;
    size_t depth = 0;
    for (;;) {
        Level *l = &s->levels[depth];
        if (l->next == l->end) {
            LeaveLevel(s, l);
            if (depth == 0)
                return false;
            depth--;
            continue;
        }
        const char *name = s->store.bytes + s->store.starts[l->next++];
        size_t n = l->dir_len;
        if (!AppendToPath(s, &n, name, strlen(name)) ||
            !AppendToPath(s, &n, s->pattern + l->lit, l->lit_len))
            continue;
        if (depth == last) {
            if (StatPath(s->path, data))
                return true;
            continue;
        }
        Level *child = &s->levels[depth + 1];
        child->dir_len = n;
        if (ReadLevel(s, child, s->path))
            depth++;
        else if (s->out_of_memory)
            return false;
    }
}

// The search of a pattern with level_count (1 or more) wildcard components.
bool FindFirstMatch(const char *pattern, size_t level_count, PlatFindData *data)
{
    Search *s = static_cast<Search *>(calloc(1, sizeof(Search)));
    if (!s)
        return false;
    s->pattern = pattern;
    s->level_count = level_count;
    s->levels = static_cast<Level *>(calloc(level_count, sizeof(Level)));
    const bool ready = s->levels && MakeRoom(&s->store, 4096, 256);
    const bool found = ready && SearchLevels(s, SplitPattern(pattern, s->levels), data);
    free(s->store.bytes);
    free(s->store.starts);
    free(s->levels);
    free(s);
    return found;
}

// Whether the last component, what follows the last "/" once trailing
// slashes are set aside, holds a wildcard; a backslash is an ordinary byte.
bool LastComponentWild(const char *path)
{
    size_t end = strlen(path);
    while (end > 0 && path[end - 1] == '/')
        end--;
    size_t start = end;
    while (start > 0 && path[start - 1] != '/')
        start--;
    for (size_t i = start; i < end; i++) {
        if (IsWildcard(path[i]))
            return true;
    }
    return false;
}

}  // namespace

PlatLookup PlatFindFirst(const char *path, PlatFindData *data)
{
    data->last_component_wild = LastComponentWild(path);
    const size_t levels = CountLevels(path);
    if (levels == 0)
        return StatPath(path, data) ? kPlatFound : kPlatNotFound;
    return FindFirstMatch(path, levels, data) ? kPlatFound : kPlatNotFound;
}

PlatLookupCounts PlatLookupCountsSoFar()
{
    return g_counts;
}

int32_t PlatStandardOffsetWest()
{
    tzset();
    return (int32_t)timezone;
}
