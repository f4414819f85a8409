// Standard output, the run-time library's buffered stream that carries every
// verdict, message and line of the help, and standard error.
//
// Linux: platform/posix/output.cpp; Windows: platform/win32/output.cpp; the
// unit tests: platform/fake/fake_platform.cpp.
#ifndef PAIRVEX_PLATFORM_OUTPUT_H
#define PAIRVEX_PLATFORM_OUTPUT_H

#include <stdarg.h>

// Formats to standard output; returns the formatter's count of characters.
int OutVPrintf(const char *format, va_list args);
// Writes one character to standard output.
void OutPutChar(char c);
// Writes out whatever standard output still holds.
void OutFlush();
// Writes out whatever standard output still holds, and tells whether all
// that was written to it since the run began reached its file.  False
// only where a command answers for its output (Linux), *reason then the
// system's text for the first failure (constant); on Windows, where a
// batch file reads the exit code as a verdict, always true.
bool OutAllWritten(const char **reason);
// Formats to standard error, which holds nothing back.
int ErrVPrintf(const char *format, va_list args);

// OutVPrintf with the arguments given one by one.
__attribute__((format(printf, 1, 2))) inline int OutPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = OutVPrintf(format, args);
    va_end(args);
    return n;
}

// ErrVPrintf with the arguments given one by one.
__attribute__((format(printf, 1, 2))) inline int ErrPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = ErrVPrintf(format, args);
    va_end(args);
    return n;
}

#endif
