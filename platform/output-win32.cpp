// Standard output and the command-line rule on Windows.
#include "platform/platform.h"

#include <stdio.h>
#include <stdlib.h>

// The start-up passes the arguments as typed: patterns reach the program
// unexpanded.
extern "C" {
int _dowildcard = 0;
}

// ---- command line ---------------------------------------------------------

bool PlatSlashNamesAreFiles()
{
    return 0;
}

// ---- standard output ------------------------------------------------------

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
