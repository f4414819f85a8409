// The comparison command: command-line walk, comparison and verdict.
#ifndef PAIRVEX_COMPARE_H
#define PAIRVEX_COMPARE_H

#include <stdint.h>

// Exit codes of a run.
enum Outcome {
    kOutcomeMatch = 0,      // both files match under the mode
    kOutcomeGreater = 1,    // file1 is later or larger
    kOutcomeLess = 2,       // file1 is earlier or smaller
    kOutcomeNotFound = 3,   // a file is missing, or fewer or more than two names
    kOutcomeUnexpected = 255,  // the system could not tell, or no mode decided
};

// In order of precedence: the first mode whose switch was given wins.
enum CompareMode { kModeDate, kModeTime, kModeDateTime, kModeSize, kModeAll, kModeCount };

// What the switches asked for.  The flags are 16-bit, 0 or 1, and once
// set stay set.
struct Options {
    CompareMode opt_mode;   // Size unless a mode switch says otherwise
    int16_t opt_verbose;    // /V: a sentence instead of the bare digit
    int16_t opt_crlf;       // /CRLF: a newline after the bare digit
    int16_t opt_debug;      // /DEBUG: trace lines before the verdict
};

// What the walk found: what PairvexMain is to do.
enum WalkResult {
    kWalkCompare,   // two file names: compare them
    kWalkHelp,      // a help switch came first
    kWalkTooFew,    // fewer than two file names
    kWalkTooMany,   // a third file name came first
    kWalkVersion,   // "--version" came first (with long_options)
};

// What the walk found: its result, the switches, and the file names (null
// for a name not given; each one of the arguments).
struct Walk {
    WalkResult result;  // what the caller is to do
    Options options;    // as far as the walk went
    const char *file1;  // the first name, or null
    const char *file2;  // the second name, or null
};

// Whether a switch's text (its "/" or "-" taken off) spells the name:
// equal byte for byte, but that the 26 ASCII capitals A to Z match their
// small letters; no other byte folds.
bool SwitchSpellingEquals(const char *arg, const char *name);

// Walks the arguments once, left to right, and leaves them as they are.
// Stops at a help switch or at a third file name.  A switch begins with
// "/" or "-".  slash_names_are_files: an unknown "/..." argument is a file
// name.  long_options: "--help" is a help switch and "--version" asks for
// the version (exactly so spelt), and every argument after the first "--"
// is a name; otherwise all three are unknown switches.
Walk WalkArguments(int argc, const char *const *argv, bool slash_names_are_files,
                   bool long_options);

// Writes the message for a third file name, naming the help as this
// system's users ask for it (unix_help: "pairvex --help"; else
// "Pairvex /?"); the run then ends with code 3.
void ReportTooMany(bool unix_help);

// The whole command: walks the arguments (entry 0 is the program's path)
// and acts on the result: the help, the version, the message for a third
// name, or the comparison.  Returns the exit code.
int PairvexMain(int argc, char **argv);

// Queries both files, writes the verdict and returns the Outcome.
int CompareFiles(const Options *options, const char *file1, const char *file2);

#endif
