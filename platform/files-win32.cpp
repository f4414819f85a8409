// File lookup and the time zone on Windows.
#include "platform/platform.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <windows.h>

// ---- file lookup ----------------------------------------------------------

bool PlatFindFirst(const char *path, PlatFindData *data)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    SYSTEMTIME st;
    PlatFileTime *w = &data->write_time;
    if (FileTimeToSystemTime(&found.ftLastWriteTime, &st)) {
        w->year = st.wYear;
        w->month = st.wMonth;
        w->day = st.wDay;
        w->hour = st.wHour;
        w->minute = st.wMinute;
        w->second = st.wSecond;
        w->valid = 1;
    } else {
        ZeroMemory(w, sizeof *w);
    }
    data->size_high = found.nFileSizeHigh;
    data->size_low = found.nFileSizeLow;
    FindClose(search);
    return 1;
}

int32_t PlatStandardOffsetWest()
{
    _tzset();
    return (int32_t)_timezone;
}
