// The command-line walk.
#include "compare/compare.h"

#include <string.h>

#include "platform/output.h"

namespace {

// The switches, in the order of kSwitchNames; kSwNone for none.
enum SwitchId { kSwHelpQ, kSwHelpH, kSwCrlf, kSwDate, kSwTime, kSwDateTime,
                kSwSize, kSwAll, kSwVerbose, kSwDebug, kSwNone };

// Without their "/" or "-", in the order of testing; the first match takes
// effect.
const char *const kSwitchNames[kSwNone] = {
    "?", "H", "CRLF", "DATE", "TIME", "DATETIME", "SIZE", "ALL", "V", "DEBUG",
};

// An ASCII capital as its small letter; any other character as it is.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// The switch an argument that begins with "/" or "-" names, either way.
SwitchId FindSwitch(const char *arg)
{
    for (int i = 0; i < kSwNone; i++) {
        if (SwitchSpellingEquals(arg + 1, kSwitchNames[i]))
            return (SwitchId)i;
    }
    return kSwNone;
}

}  // namespace

bool SwitchSpellingEquals(const char *arg, const char *name)
{
    for (;; arg++, name++) {
        if (FoldAscii(*arg) != FoldAscii(*name))
            return false;
        if (*arg == '\0')
            return true;
    }
}

Walk WalkArguments(int argc, const char *const *argv, bool slash_names_are_files,
                   bool long_options)
{
    Walk walk = {kWalkTooFew, {kModeSize, 0, 0, 0}, nullptr, nullptr};
    Options &opts = walk.options;
    int16_t mode_flag[kModeCount] = {0, 0, 0, 1, 0};
    int names = 0;
    bool switches_ended = false;  // a "--" came (long_options only)

    for (int n = 1; n < argc; n++) {
        const char *arg = argv[n];
        if (long_options && !switches_ended) {
            if (strcmp(arg, "--help") == 0 || strcmp(arg, "--version") == 0) {
                walk.result = arg[2] == 'h' ? kWalkHelp : kWalkVersion;
                return walk;
            }
            // As every command there: what follows "--" is a name, whatever
            // it begins with.
            if (strcmp(arg, "--") == 0) {
                switches_ended = true;
                continue;
            }
        }
        const bool dash = arg[0] == '-';
        const SwitchId sw = dash || arg[0] == '/' ? FindSwitch(arg) : kSwNone;
        const bool is_name = switches_ended ||
            (!dash && (arg[0] != '/' || (slash_names_are_files && sw == kSwNone)));
        if (is_name) {
            if (names == 2) {
                walk.result = kWalkTooMany;
                return walk;
            }
            *(names == 0 ? &walk.file1 : &walk.file2) = arg;
            names++;
            continue;
        }
        switch (sw) {
        case kSwHelpQ:
        case kSwHelpH:
            walk.result = kWalkHelp;
            return walk;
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
    walk.result = names < 2 ? kWalkTooFew : kWalkCompare;
    return walk;
}

void ReportTooMany(bool unix_help)
{
    OutPrintf("Too many parameters");
    OutPrintf("%s", unix_help ? ": use pairvex --help for help\n" : ": use Pairvex /? for help\n");
}
