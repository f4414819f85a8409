// The program's entry point and the command-line conventions on Linux.
#include "compare/compare.h"
#include "platform/system.h"

#include <signal.h>

int main(int argc, char **argv)
{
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
