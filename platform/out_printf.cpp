// Formatted writes to standard output and standard error, over each
// platform's OutVPrintf and ErrVPrintf.
#include "platform/platform.h"

int OutPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = OutVPrintf(format, args);
    va_end(args);
    return n;
}

int ErrPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = ErrVPrintf(format, args);
    va_end(args);
    return n;
}
