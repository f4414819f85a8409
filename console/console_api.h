// The Windows functions that the console library calls, under names of its
// own, with what it relies on: the console and its standard handles,
// errors and their texts, the console window and its title, the screen
// buffer, the run-time library's keyboard, and time.
//
// Windows: platform/win32/console_api.cpp; the unit tests, on any system:
// platform/fake/fake_console.cpp.  Handles and windows cross as integers;
// 0 is "none".
#ifndef PAIRVEX_CONSOLE_API_H
#define PAIRVEX_CONSOLE_API_H

#include <stdint.h>

// A console or standard handle.  0 is the empty handle; kPlatInvalidHandle
// is the platform's invalid-handle value.
typedef intptr_t PlatHandle;
typedef intptr_t PlatWindow;   // a console window, 0 for none
typedef intptr_t PlatModule;   // a loaded system library, 0 for none
typedef intptr_t PlatProc;     // a function looked up in a library, 0 for none
const PlatHandle kPlatInvalidHandle = -1;

// The standard handles, by their index.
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

// Loads a system library by name; 0 when it cannot be loaded.
PlatModule PlatLoadLibrary(const char *name);
// The function of that name in the library; 0 when it lacks one.
PlatProc PlatGetProcAddress(PlatModule module, const char *name);
// Calls a function looked up by PlatGetProcAddress that takes nothing and
// gives a window (GetConsoleWindow), and returns that window.
PlatWindow PlatCallWindowProc(PlatProc proc);
// Gives back a library from PlatLoadLibrary.
void PlatFreeLibrary(PlatModule module);
// True when the value is a window the system knows (0 is none).
bool PlatIsWindow(PlatWindow window);
// True when the window is shown: on the screen, minimised or covered; false
// for a hidden window and for a value that is no window.
bool PlatIsWindowVisible(PlatWindow window);
// The window's class name into buf (at most size - 1 characters, then a
// terminator); its length, 0 when the window's class cannot be read.
uint32_t PlatWindowClassName(PlatWindow window, char *buf, uint32_t size);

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

// ---- keyboard --------------------------------------------------------------

// True when the help can be paged: standard output is a console screen
// buffer and console input can be read.  False for a file, a pipe or NUL,
// and for a process without a console (a service, a scheduled task).
bool PlatConsoleCanPage();
// True when a key press is waiting in the console input (the run-time
// library's test for a waiting key).
bool PlatKeyWaiting();
// Reads one key code without echo, waiting for one when none is waiting
// (the run-time library's key read).  A navigation key gives 224 and then
// its second code on the next read; a function key 0 and then its second
// code.
int PlatReadKey();

// ---- screen buffer --------------------------------------------------------

// What the console tells of its screen buffer; coordinates count from 0.
struct PlatScreenInfo {
    int16_t size_x, size_y;       // the whole buffer
    int16_t cursor_x, cursor_y;   // the cursor
    uint16_t attributes;          // the attribute in force
    int16_t left, top, right, bottom;  // the visible window, inclusive
};

// Fills info; false when the handle is no console screen buffer.
bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info);
// Later text takes the attribute; true on success.
bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute);
// Moves the cursor to column x, row y (from 0); false when it is outside
// the buffer or the handle is no screen.
bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y);
// Fills count cells from (x, y) on, row after row, with the character;
// the cells keep their attributes.  True on success.
bool PlatFillCharacter(PlatHandle handle, char c, uint32_t count, int32_t x, int32_t y);
// The same with the attribute; the cells keep their characters.
bool PlatFillAttribute(PlatHandle handle, uint16_t attribute, uint32_t count,
                       int32_t x, int32_t y);
// True when the cursor goes on to the next row as soon as a character
// fills a row's last column, as it does on a console that is not set to
// process terminal sequences; false otherwise and for any other handle.
bool PlatWrapsAtOnce(PlatHandle handle);

#endif
