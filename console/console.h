// The console support library: acquiring the console and its handles,
// writing straight to it, reporting platform errors, and the title.
#ifndef PAIRVEX_CONSOLE_H
#define PAIRVEX_CONSOLE_H

#include <stdint.h>

#include "console/console_api.h"

// The library's sizes.
enum {
    kWriteChunk = 52224,        // bytes in one console write
    kPrintfLimit = 10204,       // characters ConsolePrintf formats at most
    kMessageLimit = 256,        // characters of a message box text
    kTitleLimit = 256,          // characters of the program's title
    kSavedTitleSize = 1024,     // the saved and the temporary title
};

// Makes sure the process has a console and stores its standard handles and
// window (force, nonzero: a fresh console).  Returns the output handle, or
// 0 when standard output is the invalid handle.  Once open, force 0 returns
// the stored handle and asks the platform nothing.
PlatHandle OpenConsole(int32_t force);
// The console window, looked up in the system library at run time; 0 when
// the library or the window cannot be found.
PlatWindow GetConsoleHwnd();
// True when someone sees the console: its window is one the system knows,
// and is shown (minimised or covered too), or is a pseudo-console's, which
// stays hidden while a terminal shows what the console holds.  False for a
// console without a window and for a hidden one (a launcher's or a task's).
bool ConsoleSeen();
// The console window found by a unique temporary title (set for 40 ms,
// then the old title again); 0 when no window carries it.
PlatWindow FindConsoleWindowByTitle();
// Writes the text unchanged to the console output handle, in chunks of
// kWriteChunk bytes, acquiring the console when no handle is stored.
// Returns 1 when written; 0 for no text, or after a message box when there
// is no console or a write fails.
uint8_t SafeWriteFile(const char *text);
// Formats (at most kPrintfLimit characters) and writes with SafeWriteFile.
// Returns the formatter's count, -1 when the text was cut, 0 when nothing
// was formatted or there is no console.
int32_t ConsolePrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Reports the platform's last error: a message box (message_box nonzero)
// or a line on standard output.
void ShowLastError(const char *message, int16_t message_box);
// Sets the console title to the program's name and takes the icons off its
// window; does nothing when standard output is the invalid handle.
void ResetConsoleTitle();

// Writes text where the help's prompt goes, a "\n" in it as the next row's
// start.  Until the library has opened the console it holds no handle of
// its own, so the prompt takes standard output like the text before it;
// once the console is open the prompt goes straight to the console's
// handle, past anything the stream holds back, and a "\n" is written as
// "\r\n" since that path translates nothing.
void PromptWrite(const char *text);

// Forgets every handle and flag, as at the start of the process (tests).
void ResetConsoleState();

#endif
