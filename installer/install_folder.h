// Whether a folder, by its name alone, can take the install: a full path
// below a drive's or a share's root, one entry of Path as written, and
// short enough that every file the installer writes there, and the
// uninstall command's program, stays under the 260 characters of a
// Windows path.  Pure: the file system is asked in installer/pathedit_files.cpp.
#ifndef PAIRVEX_INSTALLER_INSTALL_FOLDER_H
#define PAIRVEX_INSTALLER_INSTALL_FOLDER_H

#include <stdint.h>

// The longest path Windows starts a program from or opens a file by
// without a \\?\ prefix, in UTF-16 units, the terminator excluded.
const int32_t kWindowsPathMaxUnits = 259;

// The longest file name the installer writes into its folder, with the
// backslash before it: the uninstaller's, which is also the program of the
// uninstall command.
const int32_t kLongestFileNameUnits = 14;  // "\Uninstall.exe"

// The longest install folder: kWindowsPathMaxUnits less the longest name.
const int32_t kInstallFolderMaxUnits = kWindowsPathMaxUnits - kLongestFileNameUnits;

// Why a folder cannot take the install, or that it can.
enum FolderVerdict {
    kFolderAccepted,     // a full path below a root, of names Windows keeps as written
    kFolderNotFull,      // not C:\... nor \\server\share\...: relative, or a drive's current folder
    kFolderRoot,         // a drive's or a share's root itself
    kFolderBadName,      // a character no name holds (< > : " / | ? * or a control
                         // character), an empty name (\\ inside, or a final \), or a
                         // name that ends in a dot or a space, which Windows drops
    kFolderNotOneEntry,  // holds ; or %: it cannot be one entry of Path as written
    kFolderTooLong,      // longer than kInstallFolderMaxUnits
};

// Judges the folder (length units, UTF-16) by the rules above, in that
// order: the first rule it breaks.
FolderVerdict CheckFolderName(const char16_t *folder, int32_t length);

// The length of the root that starts folder ("C:\" 3, "\\server\share\"
// its length), or 0 when it starts with none.  Every folder above the
// install folder, up to this root, is one that the file system is asked
// about.
int32_t FolderRootLength(const char16_t *folder, int32_t length);

#endif
