// The command-line conventions of the system the program runs on.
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

#endif
