// Standard output and the command-line rules on Linux.
#include "platform/platform.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/posix/terminal.h"

// ---- command line ---------------------------------------------------------

bool PlatSlashNamesAreFiles()
{
    return true;
}

bool PlatLongOptions()
{
    return true;
}

// ---- standard output ------------------------------------------------------

namespace {

// Readies standard output at the first write and tells whether it is a
// terminal.  A reader that went away must not take the exit code with it;
// on a terminal every write reaches the screen at once, as on a console,
// and moves the cursor the tracker follows.
bool PrepareStdout()
{
    static int terminal = -1;
    if (terminal < 0) {
        signal(SIGPIPE, SIG_IGN);
        terminal = isatty(STDOUT_FILENO) ? 1 : 0;
    }
    return terminal == 1;
}

}  // namespace

int OutVPrintf(const char *format, va_list args)
{
    if (!PrepareStdout())
        return vfprintf(stdout, format, args);
    char text[4096];
    va_list copy;
    va_copy(copy, args);
    const int n = vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (n >= 0 && (size_t)n < sizeof text) {
        fwrite(text, 1, (size_t)n, stdout);
        TrackerWrote(text, (size_t)n);
    } else {
        vfprintf(stdout, format, args);
        TrackerForget();  // too long to follow
    }
    fflush(stdout);
    return n;
}

void OutPutChar(char c)
{
    const bool terminal = PrepareStdout();
    putchar((unsigned char)c);
    if (terminal) {
        fflush(stdout);
        TrackerWrote(&c, 1);
    }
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
