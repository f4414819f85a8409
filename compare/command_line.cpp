// The command-line walk.
#include "compare/compare.h"

#include <string.h>

#include "platform/output.h"

namespace {

enum SwitchId { kSwHelpQ, kSwHelpH, kSwCrlf, kSwDate, kSwTime, kSwDateTime,
                kSwSize, kSwAll, kSwVerbose, kSwDebug, kSwNone };

// In the order of testing; the first match takes effect.
const char *const kSwitchNames[kSwNone] = {
    "/?", "/H", "/CRLF", "/DATE", "/TIME", "/DATETIME", "/SIZE", "/ALL", "/V", "/DEBUG",
};

SwitchId FindSwitch(const char *arg)
{
    for (int i = 0; i < kSwNone; i++) {
        if (SwitchEquals(arg, kSwitchNames[i]))
            return (SwitchId)i;
    }
    return kSwNone;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

}  // namespace

bool SwitchEquals(const char *arg, const char *name)
{
    for (;; arg++, name++) {
        if (FoldAscii(*arg) != FoldAscii(*name))
            return false;
        if (*arg == '\0')
            return true;
    }
}

WalkResult WalkArguments(int argc, char **argv, bool slash_names_are_files, bool long_options,
                         Options *options, const char **file1, const char **file2)
{
    Options opts = {kModeSize, 0, 0, 0};
    int16_t mode_flag[kModeCount] = {0, 0, 0, 1, 0};
    int names = 0;
    *file1 = 0;
    *file2 = 0;

    for (int n = 1; n < argc; n++) {
        char *arg = argv[n];
        if (long_options && (strcmp(arg, "--help") == 0 || strcmp(arg, "--version") == 0)) {
            *options = opts;
            return arg[2] == 'h' ? kWalkHelp : kWalkVersion;
        }
        const int16_t dash = arg[0] == '-';
        if (dash)
            arg[0] = '/';
        const SwitchId sw = arg[0] == '/' ? FindSwitch(arg) : kSwNone;
        const int16_t is_name =
            arg[0] != '/' || (!dash && slash_names_are_files && sw == kSwNone);
        if (is_name) {
            if (names == 2)
                return kWalkTooMany;
            *(names == 0 ? file1 : file2) = arg;
            names++;
            continue;
        }
        switch (sw) {
        case kSwHelpQ:
        case kSwHelpH:
            *options = opts;
            return kWalkHelp;
        case kSwCrlf: opts.opt_crlf = 1; break;
        case kSwDate: mode_flag[kModeDate] = 1; mode_flag[kModeSize] = 0; break;
        case kSwTime: mode_flag[kModeTime] = 1; mode_flag[kModeSize] = 0; break;
        case kSwDateTime: mode_flag[kModeDateTime] = 1; mode_flag[kModeSize] = 0; break;
        case kSwSize: mode_flag[kModeSize] = 1; break;
        case kSwAll: mode_flag[kModeAll] = 1; mode_flag[kModeSize] = 0; break;
        case kSwVerbose: opts.opt_verbose = 1; break;
        case kSwDebug: opts.opt_debug = 1; break;
        case kSwNone: break;  // unknown switches are ignored
        }
    }

    for (int m = 0; m < kModeCount; m++) {
        if (mode_flag[m]) {
            opts.opt_mode = (CompareMode)m;
            break;
        }
    }
    *options = opts;
    return names < 2 ? kWalkTooFew : kWalkCompare;
}

void ReportTooMany()
{
    OutPrintf("Too many parameters");
    OutPrintf("%s", ": use Pairvex /? for help\n");
}
