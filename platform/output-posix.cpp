// Standard output and the command-line rule on Linux.
#include "platform/platform.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

// ---- command line ---------------------------------------------------------

bool PlatSlashNamesAreFiles()
{
    return 1;
}

// ---- standard output ------------------------------------------------------

namespace {

// Readies standard output at the first write and tells whether it is a
// terminal.  A reader that went away must not take the exit code with it;
// on a terminal every write reaches the screen at once, as on a console,
// since the pager reads the cursor right after.
int16_t PrepareStdout()
{
    static int16_t terminal = -1;
    if (terminal < 0) {
        signal(SIGPIPE, SIG_IGN);
        terminal = isatty(STDOUT_FILENO) ? 1 : 0;
    }
    return terminal;
}

}  // namespace

int OutVPrintf(const char *format, va_list args)
{
    const int16_t terminal = PrepareStdout();
    const int n = vfprintf(stdout, format, args);
    if (terminal)
        fflush(stdout);
    return n;
}

void OutPutChar(char c)
{
    const int16_t terminal = PrepareStdout();
    putchar((unsigned char)c);
    if (terminal)
        fflush(stdout);
}

void OutFlush()
{
    fflush(stdout);
}
