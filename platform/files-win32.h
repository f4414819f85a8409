// How the Windows file lookup names a path to the system, for the tests.
#ifndef PAIRVEX_FILES_WIN32_H
#define PAIRVEX_FILES_WIN32_H

// The UTF-16 name that PlatFindFirst gives FindFirstFileW for a UTF-8 path:
// the path as given, or for a full path of MAX_PATH characters or more its
// full form with the \\?\ prefix (\\?\UNC\ for a share).  0 when the path is
// not UTF-8 or longer than Windows allows.  Valid until the next call.
const wchar_t *PlatLookupName(const char *path);

#endif
