// The terminal under the Linux console stand-ins: the controlling terminal,
// its raw mode, the cursor-position report, the bytes typed meanwhile and
// the colour sequences.
#ifndef PAIRVEX_TERMINAL_POSIX_H
#define PAIRVEX_TERMINAL_POSIX_H

#include <stddef.h>
#include <stdint.h>

// The controlling terminal, opened once; -1 when there is none.
int TtyFd();

// Non-canonical, no-echo input on the controlling terminal.  Calls nest;
// the outermost end restores the mode found at the first begin, and so do
// exit and the signals that end the process.
int16_t TtyRawBegin();
void TtyRawEnd();

// The cursor's column and row, counted from 0, from the terminal's report.
// 0 when the report is missing or garbled.
int16_t TtyQueryCursor(int32_t *x, int32_t *y);

// Waits up to timeout_ms for a byte from the terminal (bytes already queued
// come first).  Returns the byte, or -1 on timeout, -2 at end of input.
int TtyReadByte(int timeout_ms);

// Bytes read from the terminal that are not part of a report, kept in order
// for the keyboard.
void KeyQueuePush(const unsigned char *bytes, int count);
void KeyQueueUnread(unsigned char byte);  // back to the front of the queue
int KeyQueuePop();  // -1 when empty
int KeyQueueSize();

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
void ReportScannerReset(ReportScanner *s);
// Returns 1 when the byte completed a report.
int16_t ReportScannerFeed(ReportScanner *s, unsigned char byte);
// Hands every held byte on to spill (at a timeout).
void ReportScannerGiveUp(ReportScanner *s);

// The SGR sequence for a console attribute; 7 is the terminal's default
// colours.  Returns its length.
int FormatSgr(uint16_t attribute, char *out, size_t size);

#endif
