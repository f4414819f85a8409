// Pairvex: compares two files by date, time, date and time, or size, and
// reports which is greater as text and as the exit code.  Each platform's
// entry point (entry-posix.cpp, entry-win32.cpp) hands it the arguments.
#include "compare/compare.h"
#include "help/help.h"
#include "platform/platform.h"
#include "version.h"

int PairvexMain(int argc, char **argv)
{
    Options options;
    const char *file1;
    const char *file2;
    switch (WalkArguments(argc, argv, PlatSlashNamesAreFiles(), PlatLongOptions(), &options,
                          &file1, &file2)) {
    case kWalkCompare:
        return CompareFiles(&options, file1, file2);
    case kWalkHelp:
        ShowHelp(HelpLines, kHelpLineCount, kHelpHeaderAttr);
        return 0;  // the help asked for is no verdict
    case kWalkTooFew:
        // A run that compared nothing must not read as "Files match": a
        // missing name is a file-name error, like a file not found.
        ShowHelp(HelpLines, kHelpLineCount, kHelpHeaderAttr);
        return kOutcomeNotFound;
    case kWalkTooMany:
        ReportTooMany();
        return kOutcomeNotFound;
    case kWalkVersion:
        OutPrintf("pairvex %s\n", PAIRVEX_VERSION);
        return 0;
    }
    return kOutcomeUnexpected;
}
