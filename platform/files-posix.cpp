// File lookup and the time zone on Linux.
#include "platform/platform.h"

#include <dirent.h>
#include <fnmatch.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

// ---- file lookup ----------------------------------------------------------

namespace {

enum { kPathMax = 4096, kNameMax = 256 };

void DescribeEntry(const struct stat *st, PlatFindData *data)
{
    struct tm tm;
    const time_t t = st->st_mtime;
    PlatFileTime *w = &data->write_time;
    if (gmtime_r(&t, &tm)) {
        w->year = tm.tm_year + 1900;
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

// stat follows symbolic links: a dangling link is not found.
int16_t StatPath(const char *path, PlatFindData *data)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return 0;
    DescribeEntry(&st, data);
    return 1;
}

int16_t HasWildcard(const char *s)
{
    return strpbrk(s, "*?") != nullptr;
}

// Appends n bytes of s to the path held in buf[0..len); 0 when too long.
int16_t Append(char *buf, size_t *len, const char *s, size_t n)
{
    if (*len + n >= kPathMax)
        return 0;
    memcpy(buf + *len, s, n);
    *len += n;
    buf[*len] = '\0';
    return 1;
}

int16_t GlobFirst(char *buf, size_t len, const char *rest, PlatFindData *data);

// One pass over the directory: the smallest name matching the pattern for
// which buf + name + tail exists.  A name is checked only when it would
// become the new first match, so few of a large directory's names are.
int16_t FirstWithLiteralTail(DIR *dir, const char *pattern, char *buf, size_t len,
                             const char *tail, PlatFindData *data)
{
    char best[kNameMax];
    int16_t found = 0;
    while (struct dirent *e = readdir(dir)) {
        if (fnmatch(pattern, e->d_name, FNM_PERIOD) != 0)
            continue;
        if (found && strcmp(e->d_name, best) >= 0)
            continue;
        size_t n = len;
        PlatFindData candidate;
        if (Append(buf, &n, e->d_name, strlen(e->d_name)) &&
            Append(buf, &n, tail, strlen(tail)) && StatPath(buf, &candidate)) {
            snprintf(best, sizeof best, "%s", e->d_name);
            *data = candidate;
            found = 1;
        }
    }
    return found;
}

// One pass over the directory: the smallest name matching the pattern that
// sorts after `above` ("" for none).
int16_t NextMatchAbove(DIR *dir, const char *pattern, const char *above, char *next)
{
    int16_t found = 0;
    while (struct dirent *e = readdir(dir)) {
        if (fnmatch(pattern, e->d_name, FNM_PERIOD) != 0 || strcmp(e->d_name, above) <= 0)
            continue;
        if (!found || strcmp(e->d_name, next) < 0) {
            snprintf(next, kNameMax, "%s", e->d_name);
            found = 1;
        }
    }
    return found;
}

// The first match of pattern `rest` below the directory already in
// buf[0..len), taking names in byte order at every level.  Like the shell's
// glob, "*" and "?" do not match a leading dot.
int16_t GlobFirst(char *buf, size_t len, const char *rest, PlatFindData *data)
{
    const char *wild = strpbrk(rest, "*?");
    if (!wild)
        return Append(buf, &len, rest, strlen(rest)) && StatPath(buf, data);

    // Split into literal directories, the wildcard component and the tail.
    const char *comp = wild;
    while (comp > rest && comp[-1] != '/')
        comp--;
    const char *tail = strchr(wild, '/');
    if (!tail)
        tail = wild + strlen(wild);
    char pattern[kNameMax];
    const size_t comp_len = (size_t)(tail - comp);
    if (comp_len >= sizeof pattern || !Append(buf, &len, rest, (size_t)(comp - rest)))
        return 0;
    memcpy(pattern, comp, comp_len);
    pattern[comp_len] = '\0';

    DIR *dir = opendir(len ? buf : ".");
    if (!dir)
        return 0;
    int16_t found = 0;
    if (!HasWildcard(tail)) {
        found = FirstWithLiteralTail(dir, pattern, buf, len, tail, data);
    } else {
        // Try the matching directories in order until one holds a match.
        char tried[kNameMax] = "";
        char next[kNameMax];
        while (!found && NextMatchAbove(dir, pattern, tried, next)) {
            size_t n = len;
            found = Append(buf, &n, next, strlen(next)) && GlobFirst(buf, n, tail, data);
            memcpy(tried, next, sizeof tried);
            rewinddir(dir);
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

int16_t PlatFindFirst(const char *path, PlatFindData *data)
{
    if (!HasWildcard(path))
        return StatPath(path, data);
    char buf[kPathMax];
    buf[0] = '\0';
    return GlobFirst(buf, 0, path, data);
}

int32_t PlatStandardOffsetWest()
{
    tzset();
    return (int32_t)timezone;
}
