// The program's entry point and the command-line conventions on Windows.
// The arguments arrive as UTF-16, with wildcards left unexpanded (see
// _dowildcard below), and each is turned into UTF-8 once, so that the
// program can name any file the file system holds; the file lookup turns a
// name back into UTF-16.
#include "compare/compare.h"
#include "platform/system.h"
#include "platform/win32/utf16.h"

#include <wchar.h>

namespace {

enum {
    // The longest command line Windows passes, terminator included.
    kCommandLineUnits = 32768,
    // A unit takes at most three bytes of UTF-8, and an argument, which
    // takes at least one unit of the command line, one terminator more.
    kArgumentBytes = 4 * kCommandLineUnits,
};

// The arguments in UTF-8, for the whole run: on the stack of wmain.
struct Utf8Arguments {
    char *argv[kCommandLineUnits + 1];
    char text[kArgumentBytes];
};

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    Utf8Arguments arguments;
    if (argc < 0 || argc > kCommandLineUnits)
        return kOutcomeUnexpected;
    int32_t used = 0;
    for (int i = 0; i < argc; i++) {
        const int32_t n = Utf16ToUtf8(argv[i], arguments.text + used, kArgumentBytes - used);
        if (n < 0)
            return kOutcomeUnexpected;  // beyond any command line Windows passes
        arguments.argv[i] = arguments.text + used;
        used += n + 1;
    }
    arguments.argv[argc] = nullptr;
    return PairvexMain(argc, arguments.argv);
}

// The start-up passes the arguments as typed: patterns reach the program
// unexpanded.  The run-time library reads this variable of the program's.
extern "C" {
int _dowildcard = 0;
}

// Every argument that starts with "/" or "-" is a switch or ignored.
bool PlatSlashNamesAreFiles()
{
    return false;
}

// Only the switch table counts: "--help" is the unknown switch "/-help".
bool PlatLongOptions()
{
    return false;
}

// The help of batch files: Windows paths, ERRORLEVEL and FOR /F.
bool PlatUnixHelp()
{
    return false;
}
