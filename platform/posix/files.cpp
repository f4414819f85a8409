// File lookup and the time zone on Linux.
#include "platform/posix/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "rules/calendar.h"
#include "rules/paths.h"
#include "rules/utf8.h"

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
//
// A failure that only says the name names nothing (no such entry, not a
// directory, no permission, too long, a loop of links) is "not found", and
// a pattern's search goes on past it.  Any other failure (memory, file
// descriptors, I/O) ends the lookup: the system could not tell.

namespace {

// The years of the C library's calendar (struct tm), as gmtime has them: a
// time in any other year is no date.
constexpr int64_t kFirstDated = UtcSeconds(INT_MIN + 1900LL, 1, 1, 0, 0, 0);
constexpr int64_t kPastDated = UtcSeconds(INT_MAX + 1901LL, 1, 1, 0, 0, 0);

void DescribeEntry(const struct stat *st, PlatFindData *data)
{
    const int64_t t = st->st_mtime;
    data->write_time = t >= kFirstDated && t < kPastDated ? t : kPlatNoDate;
    data->size = (uint64_t)st->st_size;
}

// Whether a failure with this errno only says that the name names nothing.
bool NamesNothing(int error)
{
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ENAMETOOLONG ||
           error == ELOOP;
}

// What a failure with this errno makes of the lookup.
PlatLookup FailureOf(int error, PlatFindData *data)
{
    if (NamesNothing(error))
        return kPlatNotFound;
    data->failure = strerror(error);
    return kPlatLookupFailed;
}

// Follows symbolic links: a dangling link is not found.
PlatLookup StatPath(const char *path, PlatFindData *data, PlatLookupCounts *counts,
                    const PlatLookupCalls *calls)
{
    struct stat st;
    counts->stats++;
    if (calls->stat_path(path, &st) != 0)
        return FailureOf(errno, data);
    DescribeEntry(&st, data);
    return kPlatFound;
}

// The bytes of the character at text (left bytes there): a whole UTF-8
// sequence where the bytes are one, otherwise one byte.
size_t CharacterAt(const char *text, size_t left)
{
    uint32_t code;
    const int32_t n = DecodeUtf8(text, left, false, &code);
    return n > 0 ? (size_t)n : 1;
}

// Whether the character at pattern (left bytes there) is the one of `unit`
// bytes at name: a byte that is not part of a UTF-8 sequence is never the
// first byte of one.
bool SameCharacter(const char *pattern, size_t left, const char *name, size_t unit)
{
    return CharacterAt(pattern, left) == unit && memcmp(pattern, name, unit) == 0;
}

// Whether the name matches the pattern component pattern[0..len).  Only
// "*" (any run of characters) and "?" (one character) are special; like
// the shell's, neither matches a leading dot.  Both sides are read a
// character at a time (a UTF-8 sequence, or a byte that is not part of
// one), so that no wildcard is left a piece of a character.  Each "*"
// takes as little as it can, and only the last one is ever given more.
bool NameMatches(const char *pattern, size_t len, const char *name)
{
    if (name[0] == '.' && pattern[0] != '.')
        return false;
    const size_t n = strlen(name);
    const size_t kNoStar = (size_t)-1;
    size_t p = 0, at = 0, star = kNoStar, star_at = 0;
    while (at < n) {
        const size_t unit = CharacterAt(name + at, n - at);
        if (p < len && pattern[p] == '*') {
            star = ++p;
            star_at = at;
        } else if (p < len && pattern[p] == '?') {
            p++;
            at += unit;
        } else if (p < len && SameCharacter(pattern + p, len - p, name + at, unit)) {
            p += unit;
            at += unit;
        } else if (star == kNoStar) {
            return false;
        } else {
            star_at += CharacterAt(name + star_at, n - star_at);
            at = star_at;
            p = star;
        }
    }
    while (p < len && pattern[p] == '*')
        p++;
    return p == len;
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
    int error;            // a failure that ends the search, 0 while there is none
    PlatLookupCounts *counts;
    const PlatLookupCalls *calls;
    char path[PATH_MAX];  // the directory or candidate being tried
    alignas(8) char entries[32768];  // a directory's entries, as they are read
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

bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Notes a failure of the system call that set errno: one that says the
// directory names nothing only leaves this level empty; any other ends the
// search.  Returns false either way.
bool Failed(Search *s)
{
    if (!NamesNothing(errno))
        s->error = errno;
    return false;
}

// Reads the directory once, closes it and stores the names that match the
// level's component, sorted; "." and ".." are never among them.  A name
// that has to be a directory for the rest of the pattern and is known not
// to be one is left out.  False when the directory cannot be read, or when
// the names do not fit in memory (error is then set and the level holds no
// names).
bool ReadLevel(Search *s, Level *l, const char *dir)
{
    s->counts->directory_opens++;
    const int fd = s->calls->open_directory(dir);
    if (fd < 0)
        return Failed(s);
    NameStore *store = &s->store;
    const char *wild = s->pattern + l->wild;
    const bool dirs_only = l->lit_len > 0;  // the rest of the pattern begins with "/"
    l->first = l->next = store->count;
    l->bytes_from = store->bytes_used;
    ssize_t got;
    bool stored = true;
    while (stored && (got = getdents64(fd, s->entries, sizeof s->entries)) > 0) {
        for (ssize_t at = 0; at < got && stored;) {
            const struct dirent64 *e = reinterpret_cast<const struct dirent64 *>(s->entries + at);
            at += e->d_reclen;
            if (dirs_only && e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                continue;
            if (!IsDotOrDotDot(e->d_name) && NameMatches(wild, l->wild_len, e->d_name))
                stored = StoreName(store, e->d_name);
        }
    }
    // Read to its end, or stopped by a failure: of getdents64, or of a name
    // that found no room (ENOMEM).
    const bool read = got == 0;
    if (!read)
        Failed(s);
    close(fd);
    if (!read) {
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
// level's names are used up, until the first match, which data then
// describes.
PlatLookup SearchLevels(Search *s, size_t prefix, PlatFindData *data)
{
    const size_t last = s->level_count - 1;
    size_t len = 0;
    if (!AppendToPath(s, &len, s->pattern, prefix))
        return kPlatNotFound;
    Level *top = &s->levels[0];
    top->dir_len = len;
    if (!ReadLevel(s, top, len ? s->path : "."))
        return s->error ? FailureOf(s->error, data) : kPlatNotFound;
    size_t depth = 0;
    for (;;) {
        Level *l = &s->levels[depth];
        if (l->next == l->end) {
            LeaveLevel(s, l);
            if (depth == 0)
                return kPlatNotFound;
            depth--;
            continue;
        }
        const char *name = s->store.bytes + s->store.starts[l->next++];
        size_t n = l->dir_len;
        if (!AppendToPath(s, &n, name, strlen(name)) ||
            !AppendToPath(s, &n, s->pattern + l->lit, l->lit_len))
            continue;  // too long to name anything
        if (depth == last) {
            const PlatLookup found = StatPath(s->path, data, s->counts, s->calls);
            if (found != kPlatNotFound)
                return found;
            continue;
        }
        Level *child = &s->levels[depth + 1];
        child->dir_len = n;
        if (ReadLevel(s, child, s->path))
            depth++;
        else if (s->error)
            return FailureOf(s->error, data);
    }
}

// The search of a pattern with level_count (1 or more) wildcard components.
PlatLookup FindFirstMatch(const char *pattern, size_t level_count, PlatFindData *data,
                          PlatLookupCounts *counts, const PlatLookupCalls *calls)
{
    Search *s = static_cast<Search *>(calloc(1, sizeof(Search)));
    if (!s)
        return FailureOf(ENOMEM, data);
    s->counts = counts;
    s->calls = calls;
    s->pattern = pattern;
    s->level_count = level_count;
    s->levels = static_cast<Level *>(calloc(level_count, sizeof(Level)));
    const PlatLookup found = s->levels && MakeRoom(&s->store, 4096, 256)
                                 ? SearchLevels(s, SplitPattern(pattern, s->levels), data)
                                 : FailureOf(ENOMEM, data);
    free(s->store.bytes);
    free(s->store.starts);
    free(s->levels);
    free(s);
    return found;
}

int SystemStat(const char *path, struct stat *st)
{
    return stat(path, st);
}

int SystemOpenDirectory(const char *path)
{
    return open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

const PlatLookupCalls kPlatSystemCalls = {SystemStat, SystemOpenDirectory};

PlatLookup PlatFindFirstThrough(const char *path, PlatFindData *data, PlatLookupCounts *counts,
                                const PlatLookupCalls *calls)
{
    data->last_component_wild = LastComponentWild(path, "/");
    const size_t levels = CountLevels(path);
    if (levels == 0)
        return StatPath(path, data, counts, calls);
    return FindFirstMatch(path, levels, data, counts, calls);
}

PlatLookup PlatFindFirstCounted(const char *path, PlatFindData *data, PlatLookupCounts *counts)
{
    return PlatFindFirstThrough(path, data, counts, &kPlatSystemCalls);
}

PlatLookup PlatFindFirst(const char *path, PlatFindData *data)
{
    PlatLookupCounts counts = {0, 0};
    return PlatFindFirstCounted(path, data, &counts);
}

int32_t PlatStandardOffsetWest()
{
    tzset();
    return (int32_t)timezone;
}
