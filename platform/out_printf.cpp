// Formatted writes to standard output, over each platform's OutVPrintf.
#include "platform/platform.h"

int OutPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = OutVPrintf(format, args);
    va_end(args);
    return n;
}
