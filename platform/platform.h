// The one seam between the program's logic and the operating system.
//
// Every routine the comparison, the console library and the pager need from
// the system is declared here and implemented three times: the *-win32.cpp
// files (the real Windows calls), the *-posix.cpp files (Linux stand-ins,
// over a terminal) and fake_platform.cpp (a recording fake for the unit
// tests).  Handles and windows cross the seam as integers; 0 is "none".
#ifndef PAIRVEX_PLATFORM_H
#define PAIRVEX_PLATFORM_H

#include <stdarg.h>
#include <stdint.h>

// ---- file lookup ----------------------------------------------------------

// Last-write time split into UTC calendar fields.
struct PlatFileTime {
    int64_t year;      // full year, e.g. 2024; 64 bits hold any 64-bit time's year
    int32_t month;     // 1..12
    int32_t day;       // 1..31
    int32_t hour;
    int32_t minute;
    int32_t second;
    bool valid;        // false when the platform could not split the time
};

// What a lookup tells about the first entry matching a path or pattern.
struct PlatFindData {
    PlatFileTime write_time;
    uint32_t size_high;
    uint32_t size_low;
};

// Looks the path (a name or a pattern) up and describes the first match.
// Returns 1 when at least one entry matches, 0 otherwise.  The search is
// opened and closed within the call.
bool PlatFindFirst(const char *path, PlatFindData *data);

// The run-time library's standard-time offset in seconds west of UTC
// (TZ, else the system zone); never a daylight-saving offset.
int32_t PlatStandardOffsetWest();

// ---- command line ---------------------------------------------------------

// 1 when an argument that starts with "/" but matches no switch is a file
// name (absolute paths on Linux); 0 when every "/" argument is a switch.
bool PlatSlashNamesAreFiles();

// ---- standard output (the run-time library's buffered stream) ----------

int OutPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
int OutVPrintf(const char *format, va_list args);
void OutPutChar(char c);
void OutFlush();

// ---- console --------------------------------------------------------------

// A console or standard handle.  0 is the empty handle; kPlatInvalidHandle
// is the platform's invalid-handle value.
typedef intptr_t PlatHandle;
typedef intptr_t PlatWindow;   // a console window, 0 for none
typedef intptr_t PlatModule;   // a loaded system library, 0 for none
typedef PlatWindow (*PlatGetWindowFn)();
const PlatHandle kPlatInvalidHandle = -1;

enum PlatStdHandle { kPlatStdInput, kPlatStdOutput, kPlatStdError };

// Nonzero when a new console was created for the process.
bool PlatAllocConsole();
void PlatFreeConsole();
// The standard handle, kPlatInvalidHandle on failure, 0 when there is none.
PlatHandle PlatGetStdHandle(PlatStdHandle which);
// Nonzero when the write succeeded.  Bytes pass unchanged.
bool PlatWriteFile(PlatHandle handle, const char *bytes, uint32_t count);

uint32_t PlatGetLastError();
// The system's message text for an error code (0 when there is none); the
// text is writable and must be given back to PlatFreeSystemMessage.
char *PlatSystemMessage(uint32_t code);
void PlatFreeSystemMessage(char *text);
// A modal box with an information icon; returns when it is closed.
void PlatMessageBox(const char *text, const char *caption);

PlatModule PlatLoadLibrary(const char *name);
PlatGetWindowFn PlatGetProcAddress(PlatModule module, const char *name);
void PlatFreeLibrary(PlatModule module);

// Reads the console title into buf (at most size characters); returns its
// length, 0 when it cannot be read.
uint32_t PlatGetConsoleTitle(char *buf, uint32_t size);
void PlatSetConsoleTitle(const char *title);
// The first top-level window of the class (any class when 0) with the title.
PlatWindow PlatFindWindow(const char *window_class, const char *title);
// Takes the small (big = 0) or big icon off the window.
void PlatRemoveWindowIcon(PlatWindow window, bool big);

uint32_t PlatTickCount();
uint32_t PlatProcessId();
void PlatSleep(uint32_t milliseconds);

// ---- keyboard -------------------------------------------------------------

// Nonzero when a key is waiting to be read.
bool PlatKeyWaiting();
// Reads one key code without echo, waiting for one when none is waiting.
// A navigation key gives 224 and then its second code on the next read; a
// function key 0 and then its second code.
int PlatReadKey();

// ---- screen buffer --------------------------------------------------------

// What the console tells of its screen buffer; coordinates count from 0.
struct PlatScreenInfo {
    int16_t size_x, size_y;       // the whole buffer
    int16_t cursor_x, cursor_y;
    uint16_t attributes;          // the attribute in force
    int16_t left, top, right, bottom;  // the visible window, inclusive
};

// Nonzero when the handle is a console screen buffer and info was filled.
bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info);
bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute);
bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y);
// Fill count cells from (x, y) on, row after row, with a character (the
// cells keep their attributes) or with an attribute (they keep their
// characters).
bool PlatFillCharacter(PlatHandle handle, char c, uint32_t count, int32_t x, int32_t y);
bool PlatFillAttribute(PlatHandle handle, uint16_t attribute, uint32_t count,
                          int32_t x, int32_t y);

#endif
