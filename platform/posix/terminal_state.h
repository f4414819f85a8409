// The state the terminal's files share, private to them (terminal.cpp,
// terminal_signals.cpp, terminal_input.cpp, terminal_output.cpp): the one
// record that the signal handlers read and write, and the helpers each
// file lends the others.  Nothing outside platform/posix/terminal*.cpp
// includes it.
#ifndef PAIRVEX_POSIX_TERMINAL_STATE_H
#define PAIRVEX_POSIX_TERMINAL_STATE_H

#include <signal.h>
#include <stdint.h>
#include <termios.h>

// The terminal as the pager holds it.  One record for the process, because
// the signal handlers read and write it; its flags are sig_atomic_t for
// them.
struct TerminalState {
    int fd;                                 // -2 until opened, -1 for none; non-blocking
    struct termios user_modes;              // to give back
    volatile sig_atomic_t pager_modes_set;  // the pager's modes are in force
    volatile sig_atomic_t title_pushed;     // the user's title is on the terminal's stack
    volatile sig_atomic_t prompt_length;    // of the prompt showing, 0 for none
    volatile sig_atomic_t continued;        // went on after a stop, not yet taken
    int continue_pipe[2];                   // written then, to wake a wait for a key
    bool handlers_installed;                // InstallHandlers ran
};

// The process's one record (terminal.cpp).
extern TerminalState g_terminal;

// In the background, how often the process looks whether it is in the
// foreground again (in case the shell that brings it there sends no
// continue), and whether output stopped by Ctrl+S goes on.
const int kBackgroundLookMs = 200;

// terminal.cpp

// Gives the user's modes and title back, when the pager's are in force and
// the process may touch the terminal; `when` as for tcsetattr (TCSAFLUSH
// also drops keys typed and not read).  Every signal is blocked meanwhile,
// so that no handler gives them back a second time (the title would be
// popped twice).  Async-signal-safe.
void PutUserModesBack(int when);

// terminal_signals.cpp

// Sets the handler of sig, every other signal blocked while it runs.
void SetHandler(int sig, void (*handler)(int), int flags);
// Installs, once, the handlers that give the terminal back on every way
// out (stops and ending signals) and note a continue.
void InstallHandlers();
// The continue handler, as WaitForForeground sets it without SA_RESTART.
void OnContinue(int sig);
// The stop handler, as WaitForForeground takes it away and puts it back.
void OnStop(int sig);

// terminal_input.cpp

// Empties the pipe that a continue writes to.
void DrainContinuePipe();
// Waits, neither reading nor writing the terminal, until the process is
// the foreground again or the terminal is gone, up to timeout_ms (-1: no
// limit); a help whose process group is orphaned ends there, as a hang-up
// would end it.  False when the time ran out.
bool TtyAwaitForeground(int timeout_ms);

// terminal_output.cpp

// Writes the bytes to the terminal once, never waiting (a terminal stopped
// by Ctrl+S takes nothing, and the bytes are dropped).  For the signal
// handlers, which ask TtyMayTouch themselves.  True when every byte went
// out.  Async-signal-safe.
bool WriteWithoutWaiting(const char *bytes, size_t count);

#endif
