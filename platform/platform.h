// The one seam between the program's logic and the operating system.
//
// Every routine the comparison, the console library and the pager need from
// the system is declared here, shaped by what its callers need, and
// implemented three times: the *-win32.cpp files (the Windows console and
// files), the *-posix.cpp files (a Linux terminal and files) and
// fake_platform.cpp (a recording fake for the unit tests).  Handles and
// windows cross the seam as integers; 0 is "none".
//
// The Windows console is a buffer of cells that the console library reads
// and fills by position; a Linux terminal is a stream of text and control
// sequences whose cursor moves relative to where it is.  The PlatTerminal*
// operations do on a terminal what the library does cell by cell on a
// console; on a console they answer false, and the library goes on the
// console's way.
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

// What a lookup tells about a name: the first entry matching it, and
// whether its last component, as this system reads a path, holds "*" or
// "?".
struct PlatFindData {
    PlatFileTime write_time;
    uint32_t size_high;
    uint32_t size_low;
    bool last_component_wild;
    const char *failure;  // kPlatLookupFailed: the system's reason, as text
};

enum PlatLookup {
    kPlatFound,         // at least one entry matches; data describes the first
    kPlatNotFound,      // the name names no entry
    kPlatLookupFailed,  // the system could not tell (out of memory, an I/O
                        // error...): neither found nor not found
};

// Looks the path (a name or a pattern) up once and describes the first
// match; a pattern never matches "." or "..".  The search is opened and
// closed within the call.
PlatLookup PlatFindFirst(const char *path, PlatFindData *data);

// The run-time library's standard-time offset in seconds west of UTC
// (TZ, else the system zone); never a daylight-saving offset.  On Windows
// a TZ that the library cannot read in full counts as not set.
int32_t PlatStandardOffsetWest();

// ---- command line ---------------------------------------------------------

// True when an argument that starts with "/" but matches no switch is a
// file name (absolute paths on Linux); false when every "/" argument is a
// switch.
bool PlatSlashNamesAreFiles();
// True where "--help" and "--version" are understood, as every command of
// the system understands them (Linux); false where only the switch table
// counts (Windows).
bool PlatLongOptions();

// ---- standard output (the run-time library's buffered stream) ----------

// Formats to standard output; returns the formatter's count of characters.
int OutPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// OutPrintf with the arguments as a list.
int OutVPrintf(const char *format, va_list args);
// Writes one character to standard output.
void OutPutChar(char c);
// Writes out whatever standard output still holds.
void OutFlush();
// Writes out whatever standard output still holds, and tells whether all
// that was written to it since the run began reached its file.  False
// only where a command answers for its output (Linux), *reason then the
// system's text for the first failure (constant); on Windows, where a
// batch file reads the exit code as a verdict, always true.
bool OutAllWritten(const char **reason);
// Formats a message to standard error, which holds nothing back.
int ErrPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// ErrPrintf with the arguments as a list.
int ErrVPrintf(const char *format, va_list args);

// ---- the help --------------------------------------------------------------

// True when the help is to be shown a page at a time and read keys: when
// standard output is a console screen buffer and console input can be
// read (Windows), or a terminal and there is a keyboard, a controlling
// terminal (Linux).  False: the help is written as plain lines and the run
// ends without waiting.
bool PlatHelpIsPaged();

// ---- console --------------------------------------------------------------

// A console or standard handle.  0 is the empty handle; kPlatInvalidHandle
// is the platform's invalid-handle value.
typedef intptr_t PlatHandle;
typedef intptr_t PlatWindow;   // a console window, 0 for none
typedef intptr_t PlatModule;   // a loaded system library, 0 for none
typedef PlatWindow (*PlatGetWindowFn)();
const PlatHandle kPlatInvalidHandle = -1;

enum PlatStdHandle { kPlatStdInput, kPlatStdOutput, kPlatStdError };

// True when a new console was created for the process; false when it has
// one already or none could be made.
bool PlatAllocConsole();
// Detaches the process from its console.
void PlatFreeConsole();
// The standard handle; kPlatInvalidHandle on failure, 0 when there is none.
PlatHandle PlatGetStdHandle(PlatStdHandle which);
// Writes count bytes unchanged; true when the write succeeded.
bool PlatWriteFile(PlatHandle handle, const char *bytes, uint32_t count);

// The calling thread's last error code.
uint32_t PlatGetLastError();
// The system's message text for an error code, 0 when there is none; the
// text is writable and must be given back to PlatFreeSystemMessage.
char *PlatSystemMessage(uint32_t code);
// Gives back a text from PlatSystemMessage.
void PlatFreeSystemMessage(char *text);
// A modal box with an information icon; returns when it is closed.
void PlatMessageBox(const char *text, const char *caption);

// Loads a system library by name; 0 when it cannot be loaded (Linux has no
// library that the console library looks for).
PlatModule PlatLoadLibrary(const char *name);
// The window function of that name in the library; 0 when it lacks one.
PlatGetWindowFn PlatGetProcAddress(PlatModule module, const char *name);
// Gives back a library from PlatLoadLibrary.
void PlatFreeLibrary(PlatModule module);

// Reads the console title into buf (at most size characters); returns its
// length, 0 when it cannot be read.
uint32_t PlatGetConsoleTitle(char *buf, uint32_t size);
// Sets the console title.
void PlatSetConsoleTitle(const char *title);
// The first top-level window of the class (any class when 0) with the
// title; 0 when there is none.
PlatWindow PlatFindWindow(const char *window_class, const char *title);
// Takes the small (big false) or big icon off the window.
void PlatRemoveWindowIcon(PlatWindow window, bool big);

// Milliseconds since the system started (wraps).
uint32_t PlatTickCount();
// The process id.
uint32_t PlatProcessId();
// Waits that many milliseconds.
void PlatSleep(uint32_t milliseconds);

// ---- keyboard -------------------------------------------------------------

// What PlatReadKey gives, once, after the program was stopped and has been
// continued (Linux): others have drawn on the screen meanwhile, so it must
// be drawn again.  Outside the console's key codes 0 to 255.
const int kPlatKeyRedraw = 256;

// The pager is about to draw: on Linux it takes the terminal now, before
// it writes a byte (the keyboard's modes, and the title "Pairvex" with the
// user's title saved, until the process ends); started in the background
// it stops here until it is brought to the foreground.  Nothing on
// Windows.
void PlatPagerStart();
// The pager shows a prompt of `length` characters from the start of the
// cursor's row, the cursor after it, while it waits for a key; 0: no
// prompt shows.  On Linux a signal that ends the process meanwhile blanks
// it first and leaves the cursor where it began, as Esc does.
void PlatPromptShowing(int32_t length);

// True when a key (or kPlatKeyRedraw) is waiting to be read.  On Linux,
// the end of the terminal ends the process as a hang-up would.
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

// The visible window's width and height in cells; false (both left alone)
// when the handle is no console or terminal.
bool PlatGetWindowSize(PlatHandle handle, int32_t *columns, int32_t *rows);
// Fills info; false when the handle is no console or terminal, or the
// cursor's place cannot be learnt.
bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info);
// Later text takes the attribute; true on success.
bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute);
// Moves the cursor to column x, row y (from 0); false when it is outside
// the buffer or the handle is no screen.
bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y);
// Fills count cells from (x, y) on, row after row, with the character;
// the cells keep their attributes.  True on success; false where there are
// no cells to fill by position (a terminal).
bool PlatFillCharacter(PlatHandle handle, char c, uint32_t count, int32_t x, int32_t y);
// The same with the attribute; the cells keep their characters.
bool PlatFillAttribute(PlatHandle handle, uint16_t attribute, uint32_t count,
                       int32_t x, int32_t y);
// True when the handle is a screen whose cursor goes on to the next row as
// soon as a character fills a row's last column (a Windows console); false
// for a terminal, which waits for the next character, and for any other
// handle.
bool PlatWrapsAtOnce(PlatHandle handle);

// ---- terminal --------------------------------------------------------------
// Each writes after the text already sent to standard output and returns
// true on a terminal; false, doing nothing, on a console or any other
// handle.

// Blanks the visible screen in the colours in force and puts the cursor at
// the top-left; what was on the screen stays in the terminal's history.
bool PlatTerminalClear(PlatHandle handle);
// Blanks the cursor's row from the cursor to its end; the cursor stays.
bool PlatTerminalBlankRestOfRow(PlatHandle handle);
// Erases a prompt of `length` characters that began a row and was ended
// by a newline (the cursor at the start of the row after it, however many
// rows it wrapped onto), and leaves the cursor where the prompt began.
bool PlatTerminalErasePrompt(PlatHandle handle, int32_t length);

#endif
