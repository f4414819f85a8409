// The install folder on a Path value, and off it again, without losing a
// unit of the rest.  Pure: the value is UTF-16 text of any length up to the
// longest an environment variable holds; how the system expands a
// reference and folds case comes in as functions (PathNameRules), so that
// the same rules run on Windows (installer/pathedit.cpp) and in the tests.
//
// An entry is added so that taking it away gives back the old value unit
// for unit: "" becomes "DIR", "A;" becomes "A;DIR;", "A" becomes "A;DIR".
// Taking it away removes the entry and the separator after it, or the one
// before it when it is last.
#ifndef PAIRVEX_INSTALLER_PATH_EDIT_H
#define PAIRVEX_INSTALLER_PATH_EDIT_H

#include <stdint.h>

// The longest value edited, in UTF-16 units without the terminator: the
// longest environment variable Windows holds.
const int32_t kPathMaxUnits = 32767;

// How the system reads an entry's name.
struct PathNameRules {
    // Writes text (length units) with its %references% expanded into out
    // (size units, no terminator); returns the length written, -1 when it
    // does not fit.
    int32_t (*expand)(const char16_t *text, int32_t length, char16_t *out, int32_t size);
    // The unit as the system compares names, case set aside.
    char16_t (*fold)(char16_t unit);
};

// What AddPathEntry did.
enum PathAddResult {
    kPathAdded,    // out holds the value with the folder added
    kPathPresent,  // an entry names the folder already; out is untouched
    kPathTooLong,  // the value, or the value with the folder, is over kPathMaxUnits
};

// Whether the entry (length units) names the folder: once its surrounding
// quotes are taken off and its references expanded, the same name, case and
// final backslashes set aside.  An empty entry names nothing.
bool PathEntryNamesFolder(const char16_t *entry, int32_t length, const char16_t *folder, int32_t folder_length,
                          const PathNameRules &rules);

// Adds the folder as written to value (length units) unless an entry names
// it already.  out holds kPathMaxUnits units; *out_length is the new length.
PathAddResult AddPathEntry(const char16_t *value, int32_t length, const char16_t *folder, int32_t folder_length,
                           const PathNameRules &rules, char16_t *out, int32_t *out_length);

// Removes the last entry of value (length units) that is entry unit for
// unit, with its separator, into out (length units at most).  Returns
// whether there was one; when not, out is untouched.
bool RemovePathEntry(const char16_t *value, int32_t length, const char16_t *entry, int32_t entry_length,
                     char16_t *out, int32_t *out_length);

// The length of the Path entry that names folder (length units) as Windows
// writes one: without a final backslash, which the Windows Installer's
// folders end in, but a drive's root such as "C:\" and a lone "\" keep
// theirs ("C:" names the drive's current folder).
int32_t PathEntryLength(const char16_t *folder, int32_t length);

#endif
