// The console library's process-wide record, private to console/: its
// routines and their tests include this; everything else asks the
// library's functions.
#ifndef PAIRVEX_CONSOLE_STATE_H
#define PAIRVEX_CONSOLE_STATE_H

#include <stdint.h>

#include "console/console_api.h"

// All zero at start.  Handles stay until the process ends.
struct ConsoleState {
    int16_t allocated;          // a new console was created
    int16_t opened;             // OpenConsole found a usable output handle
    PlatHandle input_handle;
    PlatHandle output_handle;   // the handle every routine uses
    PlatHandle error_handle;
    PlatWindow console_window;
};

extern ConsoleState g_console;

#endif
