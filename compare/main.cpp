// PairvexMain: the run from the walk of the arguments to its exit code,
// which each system's entry point (platform/posix/entry.cpp,
// platform/win32/entry.cpp) returns.
#include "compare/compare.h"
#include "help/help.h"
#include "platform/output.h"
#include "platform/system.h"
#include "version.h"

namespace {

// The end of a run whose output is text for the user, the help or the
// version: where a command answers for its output (Linux), text that could
// not be written is an error of its own, told on standard error, and a run
// that would have succeeded fails with 1.  The help for want of file names
// keeps its 3, which no script reads as a verdict of the files.
int EndOfText(int code)
{
    const char *reason = "";
    if (OutAllWritten(&reason))
        return code;
    ErrPrintf("pairvex: write error: %s\n", reason);
    return code == 0 ? 1 : code;
}

// The help of the system the program runs on.
void ShowSystemHelp()
{
    const HelpLines help = HelpLinesOf(PlatUnixHelp() ? kHelpUnix : kHelpWindows);
    ShowHelp(help.line, kHelpLineCount, kHelpHeaderAttr);
}

}  // namespace

int PairvexMain(int argc, char **argv)
{
    const Walk walk = WalkArguments(argc, argv, PlatSlashNamesAreFiles(), PlatLongOptions());
    switch (walk.result) {
    case kWalkCompare:
        return CompareFiles(&walk.options, walk.file1, walk.file2);
    case kWalkHelp:
        ShowSystemHelp();
        return EndOfText(0);  // the help asked for is no verdict
    case kWalkTooFew:
        // A run that compared nothing must not read as "Files match": a
        // missing name is a file-name error, like a file not found.
        ShowSystemHelp();
        return EndOfText(kOutcomeNotFound);
    case kWalkTooMany:
        ReportTooMany(PlatUnixHelp());
        return kOutcomeNotFound;
    case kWalkVersion:
        OutPrintf("pairvex %s\n", PAIRVEX_VERSION);
        return EndOfText(0);
    }
    return kOutcomeUnexpected;
}
