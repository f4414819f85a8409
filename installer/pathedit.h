// pathedit.exe's exit codes, and its verbs on the install folder's files
// (installer/pathedit_files.cpp); its verbs on Path are in
// installer/pathedit.cpp, which lists every verb.
#ifndef PAIRVEX_INSTALLER_PATHEDIT_H
#define PAIRVEX_INSTALLER_PATHEDIT_H

// What pathedit.exe ends with; each verb's meaning in installer/pathedit.cpp.
enum PatheditExit {
    kExitDone = 0,            // done, accepted, found, or nothing in use
    kExitUnchanged = 1,       // nothing to do: present already, no such entry, none found
    kExitAddedNewValue = 2,   // add: added, as a new value
    kExitTooLong = 3,         // left as it was: over 32,767 characters
    kExitNotAString = 4,      // left as it was: not one plain string
    kExitFailed = 5,          // the system failed, or the command line is wrong
    kExitFolderNotFull = 10,  // check-folder: not a full path
    kExitFolderRoot = 11,     // check-folder: a root
    kExitFolderBadName = 12,  // check-folder: a name Windows does not keep as written
    kExitFolderNotOneEntry = 13,  // check-folder: holds ; or %
    kExitFolderTooLong = 14,  // check-folder: a file in it would reach 260 characters
    kExitFolderIsFile = 15,   // check-folder: a file stands where it or a folder above it would be
    kExitInUse = 20,          // in-use: a file named cannot be replaced or deleted now
};

// check-folder FOLDER: the rules of installer/install_folder.h, then
// whether a file (not a folder) stands at FOLDER or at a folder above it.
int CheckFolderCommand(const wchar_t *folder);

// in-use FOLDER NAME...: whether each file FOLDER\NAME that exists could
// be written and deleted now, by nobody else holding it open (a running
// program, a reader that shares nothing) and not read-only.  The first
// that cannot is named on standard output (kExitInUse).
int InUseCommand(const wchar_t *folder, wchar_t **names, int count);

// cleanup PID FOLDER [TOP] [/IF-EXIT=CODES] [/READY=EVENT]: once process
// PID has ended, deletes FOLDER\Uninstall.exe, then FOLDER and the folders
// above it up to TOP, each only when it is empty.  With /IF-EXIT (codes
// separated by commas) only when PID ended with one of them, else
// kExitUnchanged; with /READY, sets the named event once PID is watched,
// and fails when PID cannot be watched.
int CleanupCommand(int argc, wchar_t **argv);

#endif
