// Standard output and standard error on Linux: the C library's streams.
#include "platform/output.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

int OutVPrintf(const char *format, va_list args)
{
    return vfprintf(stdout, format, args);
}

void OutPutChar(char c)
{
    putchar((unsigned char)c);
}

void OutFlush()
{
    fflush(stdout);
}

bool OutAllWritten(const char **reason)
{
    const int failure = fflush(stdout) == 0 ? 0 : errno;
    if (!ferror(stdout))
        return true;
    // An earlier write failed when the buffer went out: its reason is lost.
    *reason = strerror(failure ? failure : EIO);
    return false;
}

int ErrVPrintf(const char *format, va_list args)
{
    return vfprintf(stderr, format, args);
}
