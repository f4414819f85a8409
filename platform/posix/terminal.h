// The controlling terminal on Linux, as the pager's screen needs it: taking
// it (the pager's modes and title) and giving it back on every way out,
// stops and signals included (terminal.cpp, terminal_signals.cpp), the
// bytes typed on it (terminal_input.cpp), and the page written to it
// through the one writer that asks whose it is (terminal_output.cpp).
#ifndef PAIRVEX_POSIX_TERMINAL_H
#define PAIRVEX_POSIX_TERMINAL_H

#include <stddef.h>
#include <stdint.h>

// The controlling terminal, opened once, non-blocking, never on a standard
// stream's number; -1 when there is none.
int TtyFd();
// True when standard input and standard output are both the controlling
// terminal: a keyboard and a screen the user has.  A shell starts a job in
// the background without job control with its input from /dev/null: that
// help is not paged, though its group may hold the terminal for a while.
bool TtyIsStandardInAndOut();

// Who holds the controlling terminal now.
enum TtyHolderKind {
    kTtyOurs,     // the process's group is the foreground job
    kTtyOthers,   // another group is: the terminal is not to be touched
    kTtyGone,     // no terminal, or it hung up: a read tells the end
};
TtyHolderKind TtyHolder();
// The one question before every write to the terminal and every change of
// its modes, the signal handlers' included: true when the process's group
// is the terminal's foreground job.  In the background the terminal is
// another job's, whose shell has put its own modes back.
// Async-signal-safe.
bool TtyMayTouch();
// True when another job holds the terminal: nothing is read, written or
// set then, and the process waits for the foreground.  Async-signal-safe.
bool TtyOthersHold();
// True when the process's group is orphaned as the system counts it: no
// process of it has a parent in another group of the same session (the
// shell that started it has gone, and the system took it over), so no
// shell can bring it to the foreground; in the background it waits for
// nothing.  False when /proc cannot tell, and for the leader of the
// session (tmux's or ssh's first program): its terminal is taken from it
// only by a process of its own session, which may give it back.
bool TtyGroupOrphaned();
// The size of the terminal on fd; false (both left alone) when fd is no
// terminal or the terminal gives no size.
bool TtyWindowSize(int fd, int32_t *columns, int32_t *rows);

// Takes the terminal for the pager: waits, every signal open, until the
// process is in the foreground (in the background the system stops it
// there), then sets the pager's modes (no echo, no line editing) with the
// user's kept, and pushes the user's title and sets "Pairvex".  From then
// on a stop (Ctrl+Z, or SIGTTIN or SIGTTOU sent with kill) gives the
// user's modes and title back before the process stops and notes that it
// went on after it; every signal whose default ends the
// process blanks the prompt showing, gives them back and ends it by that
// signal; so does the end of the process; each only while the process is
// the foreground job (TtyMayTouch).  False when the terminal refuses:
// a process group in the background that no shell watches.
bool TtyTake();
// True for a signal whose default ends the process and that can be
// caught: the help gives the terminal back first.  Stops and continues
// (SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT) are not such signals: a help stopped
// in the background must not touch the terminal.
bool TtySignalEnds(int sig);
// The user's modes and title again, when the pager's are in force; keys
// typed and not read are dropped.
void TtyGiveBack();
// A prompt of `length` characters shows from the start of the cursor's
// row on standard output's terminal; 0: none.  Read by the signal
// handlers.
void TtyMarkPrompt(int32_t length);

// Holds the bytes for the terminal, to go out whole at TtyWriteOut: a
// page is written at once, and nothing reaches the terminal but through
// the writer that asks.  The buffer holds more than any page (the whole
// help with every sequence); should it fill, what it holds goes out first,
// through the same writer.
void TtyHold(const char *bytes, size_t count);
// Writes out what is held while the process may touch the terminal,
// asking again before each piece (a piece after a stop may find the
// process in the background); what is left then is dropped, the terminal
// being another job's, and the page is drawn anew in the foreground.
// Output stopped by Ctrl+S is waited for by looking, never inside a write.
void TtyWriteOut();
// The bytes held and not yet written out (for the tests); their count.
size_t TtyHeld(const char **bytes);
// Drops what is held.
void TtyDropHeld();

// True when the process went on after a stop and is in the foreground: the
// screen is to be drawn again.  The news is kept until taken.
bool TtyContinued();
// TtyContinued, taking the news: the pager's modes and title are set again.
bool TtyTakeContinued();
// The terminal is gone (a hang-up), or nobody can give it back (an
// orphaned group in the background): the user's modes back where the
// process may touch them, then the end a hang-up brings.  Does not return.
[[noreturn]] void TtyHangUp();

// A wait without limit, for TtyReadByte.
enum { kForever = -1 };

// What TtyReadByte gives instead of a byte.
enum {
    kInputNone = -1,        // no byte within the wait
    kInputEnd = -2,         // the terminal is gone
    kInputContinued = -3,   // the process went on after a stop meanwhile
};
// The next byte typed, waiting up to timeout_ms (kForever: as long as it
// takes); or one of the kInput values.  In the background nothing is read:
// a byte waiting then is another job's, and it waits, neither reading nor
// writing the terminal, until the process is the foreground again (or the
// terminal is gone), within the same time.
int TtyReadByte(int timeout_ms);
// True when a byte typed is waiting to be read in the foreground, or the
// terminal is gone (the read then tells).
bool TtyInputWaiting();
// Waits until a byte typed is waiting, the terminal is gone, or the
// process went on after a stop.
void TtyWaitForInput();

#endif
