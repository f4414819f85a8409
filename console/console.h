// The console support library: acquiring the console and its handles,
// writing straight to it, reporting platform errors, and the title.
#ifndef PAIRVEX_CONSOLE_H
#define PAIRVEX_CONSOLE_H

#include <stdint.h>

#include "platform/platform.h"

enum {
    kWriteChunk = 52224,        // bytes in one console write
    kPrintfLimit = 10204,       // characters ConsolePrintf formats at most
    kMessageLimit = 256,        // characters of a message box text
    kTitleLimit = 256,          // characters of the program's title
    kSavedTitleSize = 1024,     // the saved and the temporary title
};

// The library's process-wide record; all zero at start.  Handles stay
// until the process ends.
struct ConsoleState {
    int16_t allocated;          // a new console was created
    int16_t opened;             // OpenConsole found a usable output handle
    PlatHandle input_handle;
    PlatHandle output_handle;   // the handle every routine uses
    PlatHandle error_handle;
    PlatWindow console_window;
};

extern ConsoleState g_console;

PlatHandle OpenConsole(int32_t force);
PlatWindow GetConsoleHwnd();
PlatWindow FindConsoleWindowByTitle();
uint8_t SafeWriteFile(const char *text);
int32_t ConsolePrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void ShowLastError(const char *message, int16_t message_box);
void ResetConsoleTitle();

#endif
