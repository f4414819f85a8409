// The console library's process-wide record, private to console/: its
// routines and their tests include this; everything else asks the
// library's functions.
#ifndef PAIRVEX_CONSOLE_STATE_H
#define PAIRVEX_CONSOLE_STATE_H

#include <stdint.h>

#include "console/console_api.h"

// What the library knows of the process's console.  All zero at start
// (ResetConsoleState); handles stay until the process ends.
struct ConsoleState {
    int16_t allocated;          // 1: OpenConsole created a new console
    int16_t opened;             // 1: OpenConsole found a usable output handle
    PlatHandle input_handle;    // standard input's, as OpenConsole stored it
    PlatHandle output_handle;   // the handle every routine writes to; 0 until stored
    PlatHandle error_handle;    // standard error's, as OpenConsole stored it
    PlatWindow console_window;  // the console's window, 0 for none
};

// The record, one for the process.
extern ConsoleState g_console;

#endif
