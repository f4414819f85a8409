// Standard output and the command-line rule on Linux.
#include "platform/platform.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

// ---- command line ---------------------------------------------------------

int16_t PlatSlashNamesAreFiles()
{
    return 1;
}

// ---- standard output ------------------------------------------------------

namespace {

// Made ready at the first write.  A reader that went away must not take
// the exit code with it; on a terminal every write reaches the screen at
// once, as on a console, since the pager reads the cursor right after.
int16_t StdoutIsTerminal()
{
    static int16_t answer = -1;
    if (answer < 0) {
        signal(SIGPIPE, SIG_IGN);
        answer = isatty(STDOUT_FILENO) ? 1 : 0;
    }
    return answer;
}

}  // namespace

int OutVPrintf(const char *format, va_list args)
{
    const int16_t terminal = StdoutIsTerminal();
    const int n = vfprintf(stdout, format, args);
    if (terminal)
        fflush(stdout);
    return n;
}

void OutPutChar(char c)
{
    const int16_t terminal = StdoutIsTerminal();
    putchar((unsigned char)c);
    if (terminal)
        fflush(stdout);
}

void OutFlush()
{
    fflush(stdout);
}

void PlatExit(int code)
{
    exit(code);
}
