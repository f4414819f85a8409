// The conventions of the system the program runs on: its command line and
// its help.
//
// Linux: platform/posix/entry.cpp; Windows: platform/win32/entry.cpp; the
// unit tests: platform/fake/fake_platform.cpp.
#ifndef PAIRVEX_PLATFORM_SYSTEM_H
#define PAIRVEX_PLATFORM_SYSTEM_H

// True when an argument that starts with "/" but matches no switch is a
// file name (absolute paths on Linux); false when every "/" argument is a
// switch.
bool PlatSlashNamesAreFiles();
// True where "--help" and "--version" are understood, as every command of
// the system understands them (Linux); false where only the switch table
// counts (Windows).
bool PlatLongOptions();
// True where the help is written for this system's shell users (Linux:
// its paths, exit statuses and shell lines); false where it is the help of
// batch files (Windows).
bool PlatUnixHelp();

#endif
