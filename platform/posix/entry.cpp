// The program's entry point and the command-line conventions on Linux.
#include "compare/compare.h"
#include "platform/system.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Keeps a standard stream that the caller closed (`>&-`, `<&-`) closed to
// the program: /dev/null opened on its number the wrong way round, so that
// a write to standard output or a read of standard input still fails with
// "Bad file descriptor", and nothing the program opens later (the
// terminal, a folder) takes that number and passes for the stream.  Where
// there is no /dev/null (an empty chroot) the number stays free; the
// terminal never takes one (TtyFd).
void KeepClosedStreamsClosed()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (opened != fd) {
            if (opened >= 0)
                close(opened);
            return;
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    KeepClosedStreamsClosed();
    // A reader that went away must not take the exit code with it: the
    // write fails instead, and the verdict stays the exit code.
    signal(SIGPIPE, SIG_IGN);
    return PairvexMain(argc, argv);
}

// An argument that starts with "/" and is no switch is an absolute path.
bool PlatSlashNamesAreFiles()
{
    return true;
}

// "--help" and "--version", as every command here understands them.
bool PlatLongOptions()
{
    return true;
}

// The help speaks of Linux paths, exit statuses and shell lines.
bool PlatUnixHelp()
{
    return true;
}
