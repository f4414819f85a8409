// The comparison itself and the way its verdict is reported.
#include "compare/compare.h"

#include <inttypes.h>
#include <stdarg.h>

#include "fileinfo/fileinfo.h"
#include "platform/files.h"
#include "platform/output.h"

namespace {

// Sentences by mode and verdict (0, 1, 2).  Date, Time and DateTime take
// file1 and file2; the size sentences their own arguments (see below).
// Every sentence stays exactly as scripts have always received it, odd
// wording included ("as a newer date", "has a older date and time"):
// callers may match the text, so it is not to be corrected.
const char *const kSentences[kModeAll][3] = {
    {"File %s and %s have the same date (0)\n",
     "File %s as a newer date than %s (1)\n",
     "File %s has an older date than %s (2)\n"},
    {"File %s and %s have the same time (0)\n",
     "File %s has a newer time than %s (1)\n",
     "File %s has an older time than %s (2)\n"},
    {"File %s and %s have the same date and time (0)\n",
     "File %s has a newer date and time than %s (1)\n",
     "File %s has a older date and time than %s (2)\n"},
    {"File %s and %s are the same size (%" PRId64 ") (0)\n",
     "File %s (%" PRId64 ") is larger than %s (%" PRId64 ") (1)\n",
     "File %s (%" PRId64 ") is smaller than %s (%" PRId64 ") (2)\n"},
};
// All mode: the same date, time and size, or equal sizes with different
// times, which get the date-and-time verdict.
const char *const kAllSentences[3] = {
    "File %s and %s have the same date, time and size (0)\n",
    "File %s has a newer date and time than %s (1)\n",
    "File %s has an older date and time than %s (2)\n",
};
const char kUnexpected[] = "Pairvex: An unexpected error occurred (255)\n";

// The verdict of a against b: 0 equal, 1 greater, 2 less.
int Decide(int64_t a, int64_t b)
{
    return a == b ? kOutcomeMatch : a > b ? kOutcomeGreater : kOutcomeLess;
}

// Writes a verdict and returns its code: the bare code (and a newline with
// /CRLF), or with /V the sentence, a format of the arguments that follow.
int Report(const Options *o, int outcome, const char *sentence, ...)
{
    if (o->opt_verbose) {
        va_list args;
        va_start(args, sentence);
        OutVPrintf(sentence, args);
        va_end(args);
    } else {
        OutPrintf("%d", outcome);
        if (o->opt_crlf)
            OutPrintf("\n");
    }
    return outcome;
}

// The verdict that no comparison gave: 255.
int ReportUnexpected(const Options *o)
{
    return Report(o, kOutcomeUnexpected, kUnexpected);
}

// The size sentences name the sizes too: once when they are equal.
int ReportSizes(const Options *o, int outcome, const char *file1, int64_t size1,
                const char *file2, int64_t size2)
{
    const char *sentence = kSentences[kModeSize][outcome];
    if (outcome == kOutcomeMatch)
        return Report(o, outcome, sentence, file1, file2, size1);
    return Report(o, outcome, sentence, file1, size1, file2, size2);
}

// Looks the name up; false when the comparison cannot go on, with the
// reason reported and its exit code in *outcome: the name is not found
// (3), or the system could not tell (255, with the system's reason on
// standard error).
bool LookUp(const Options *o, const char *name, FileRecord *record, int *outcome)
{
    LookUpFile(name, record);
    if (record->lookup == kPlatLookupFailed) {
        ErrPrintf("pairvex: %s: %s\n", name, record->data.failure);
        *outcome = ReportUnexpected(o);
        return false;
    }
    if (!FileExists(record)) {
        OutPrintf("File %s not found\n", name);
        *outcome = kOutcomeNotFound;
        return false;
    }
    return true;
}

}  // namespace

int CompareFiles(const Options *o, const char *file1, const char *file2)
{
    FileRecord f1, f2;
    int outcome;
    if (!LookUp(o, file1, &f1, &outcome) || !LookUp(o, file2, &f2, &outcome))
        return outcome;
    // Only the times need the zone, and reading it (the system reads its
    // zone file) is most of the program's own work in a run: a size
    // comparison without /DEBUG, which shows the times, leaves it unread.
    const bool needs_times = o->opt_mode != kModeSize || o->opt_debug;
    const int32_t zone_west = needs_times ? PlatStandardOffsetWest() : 0;
    const int64_t t1 = FileTimeSeconds(&f1, zone_west);
    const int64_t t2 = FileTimeSeconds(&f2, zone_west);
    if (o->opt_debug)
        OutPrintf("Debug: Compare t1:%" PRId64 "  t2:%" PRId64 "\n", t1, t2);

    switch (o->opt_mode) {
    case kModeDate:
    case kModeTime: {
        const int64_t tcmp1 = o->opt_mode == kModeDate ? DayNumber(t1) : TimeOfDay(t1);
        const int64_t tcmp2 = o->opt_mode == kModeDate ? DayNumber(t2) : TimeOfDay(t2);
        if (o->opt_debug)
            OutPrintf("tcmp1:%" PRId64 "  tcmp2:%" PRId64 "\n", tcmp1, tcmp2);
        const int verdict = Decide(tcmp1, tcmp2);
        return Report(o, verdict, kSentences[o->opt_mode][verdict], file1, file2);
    }
    case kModeDateTime: {
        const int verdict = Decide(t1, t2);
        return Report(o, verdict, kSentences[kModeDateTime][verdict], file1, file2);
    }
    case kModeSize: {
        const int64_t size1 = FileSize64(&f1);
        const int64_t size2 = FileSize64(&f2);
        return ReportSizes(o, Decide(size1, size2), file1, size1, file2, size2);
    }
    case kModeAll: {
        if (o->opt_debug)
            OutPrintf("compare /ALL\n");
        const int64_t size1 = FileSize64(&f1);
        const int64_t size2 = FileSize64(&f2);
        const int by_size = Decide(size1, size2);
        if (by_size != kOutcomeMatch)
            return ReportSizes(o, by_size, file1, size1, file2, size2);
        const int verdict = Decide(t1, t2);
        return Report(o, verdict, kAllSentences[verdict], file1, file2);
    }
    default:
        return ReportUnexpected(o);
    }
}
