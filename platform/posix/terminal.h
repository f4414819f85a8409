// The terminal under the Linux console stand-ins: the controlling terminal,
// the pager's modes and the signals around them, the bytes typed, the
// cursor-position report, where the cursor is, and the colour sequences.
#ifndef PAIRVEX_TERMINAL_POSIX_H
#define PAIRVEX_TERMINAL_POSIX_H

#include <stddef.h>
#include <stdint.h>

// ---- the controlling terminal ---------------------------------------------

// The controlling terminal, opened once; -1 when there is none.
int TtyFd();
// The size of the terminal on fd; false (both left alone) when fd is no
// terminal or the terminal gives no size.
bool TtyWindowSize(int fd, int32_t *columns, int32_t *rows);

// ---- the pager's modes ----------------------------------------------------

// Non-canonical input without echo on the controlling terminal, the modes
// found there kept as the user's, and on standard output's terminal the
// title "Pairvex", the user's title pushed on the terminal's title stack.
// Only in the foreground: in the background the process first stops until
// it is brought there, every signal open meanwhile.  From the first call
// on: a stop (SIGTSTP) puts the user's modes and title back before the
// process stops; every signal whose default ends the process blanks the
// prompt showing (TtyPromptShowing) while the pager has the terminal, puts
// them back, then ends it by that signal; so does exit, without blanking.
// False when there is no terminal or it refused the modes.
bool TtySetPagerModes();
// The pager shows a prompt of `length` characters from the start of the
// cursor's row, the cursor after it; 0: none.
void TtyPromptShowing(int32_t length);
// The user's modes and title again, when the pager's are in force.
// SIGTTOU is blocked meanwhile, so that a process in the background is not
// stopped by its own reset.
void TtyRestoreUserModes();
// True, once, when the process goes on after a stop (or after a stop that
// the system dropped) and is in the terminal's foreground; until then the
// news is kept.
bool TtyTakeContinued();
// The terminal is gone (a hang-up): the user's modes back, then the end a
// hang-up brings.  Does not return.
[[noreturn]] void TtyHangUp();

// ---- input ----------------------------------------------------------------

enum {
    kInputNone = -1,        // no byte within the wait
    kInputEnd = -2,         // the terminal is gone
    kInputContinued = -3,   // the process was continued while waiting
};

// The next byte typed: bytes already queued first, then the terminal's,
// waiting up to timeout_ms (-1: as long as it takes).  Or one of the
// kInput values.
int NextInputByte(int timeout_ms);

// Bytes read from the terminal that are not part of a report, kept in order
// for the keyboard.
void KeyQueuePush(const unsigned char *bytes, int count);
void KeyQueueUnread(unsigned char byte);  // back to the front of the queue
int KeyQueuePop();  // -1 when empty
int KeyQueueSize();

// ---- the cursor-position report -------------------------------------------

// Asks the terminal where the cursor is (column x, row y, from 0) and waits
// a little for the answer; keys typed meanwhile are queued for the
// keyboard.  False when no report came in time; a terminal that once gave
// none is not asked again.
bool TtyQueryCursor(int32_t *x, int32_t *y);
// True, taking it, when a report was asked for and not yet read: a report
// that arrives after its wait is then dropped, never taken for a key.
bool TtyTakeOwedReport();

// Scans terminal input for a cursor-position report, ESC [ row ; col R.
// Bytes that turn out not to belong to one are handed on in `spill`.
struct ReportScanner {
    unsigned char held[16];
    int held_count;
    int phase;          // 0 row digits, 1 column digits
    int row, column;    // 1-based, once a report is complete
    unsigned char spill[32];
    int spill_count;
};
// Starts a scan afresh.
void ReportScannerReset(ReportScanner *s);
// Returns true when the byte completed a report.
bool ReportScannerFeed(ReportScanner *s, unsigned char byte);
// Hands every held byte on to spill (at a timeout).
void ReportScannerGiveUp(ReportScanner *s);

// ---- where the cursor is --------------------------------------------------

// The cursor as worked out from what was written, in a window of columns
// by rows, as a terminal moves it: a character in the last column leaves
// the cursor there until the next one wraps, and the bottom row scrolls.
struct CursorTrack {
    bool known;             // false until a clear, a move or a report
    bool pending_wrap;      // the last column was written: the next character wraps
    bool newline_returns;   // "\n" goes to column 0 as well (the terminal's ONLCR)
    int32_t x, y;
    int32_t columns, rows;
};
// Follows text written at the cursor: characters (a UTF-8 sequence counts
// as one), "\r", "\n", "\b", "\t" and BEL; any other control character
// makes the place unknown.
void CursorTrackText(CursorTrack *t, const char *bytes, size_t count);

// The process's tracker of the cursor on standard output's terminal.
// Text written to it through standard output or a console write:
void TrackerWrote(const char *bytes, size_t count);
// The cursor is known to be at column x, row y (from 0).
void TrackerPlace(int32_t x, int32_t y);
// The cursor went up rows rows (not above the top) to column 0.
void TrackerUpToColumnZero(int32_t rows);
// Where the cursor is no longer known (others wrote on the screen).
void TrackerForget();
// The tracked cursor; false when unknown, or when the window's size is no
// longer the one it was tracked in (a terminal may rewrap its rows).
bool TrackerCursor(int32_t *x, int32_t *y);

// ---- colours --------------------------------------------------------------

// The SGR sequence for a console attribute; 7 is the terminal's default
// colours.  Returns its length.
int FormatSgr(uint16_t attribute, char *out, size_t size);

#endif
