// Keys on a Linux terminal: the bytes of one key read from the controlling
// terminal, and the key they stand for to the pager.
#ifndef PAIRVEX_POSIX_KEYS_H
#define PAIRVEX_POSIX_KEYS_H

#include "platform/pager_screen.h"

// The longest sequence kept; longer ones are read to their end and count
// as a key the pager does not act on.
enum { kKeySequenceMax = 16 };

// Reads the bytes of one key into seq, waiting first_wait_ms (-1: as long
// as it takes) for the first: a byte, ESC [ parameters final, ESC O final,
// or ESC and a character (an Alt key: Alt+Enter, Alt+Tab, Ctrl+Alt+letter
// send ESC and a control character at once, in the same read).  An ESC
// that nothing follows within a moment is the Esc key; so is one followed
// later by a control character (a key typed right after Esc, which the
// pager never reads: Esc ends it); one followed at once by an ESC is read
// as the two, the Esc and the start of the next key.  A UTF-8 character is
// one key: its lead byte and the continuation bytes that follow within a
// moment (a byte that is no continuation ends it, and is read with it).
// Returns the length, or a kInput value of platform/posix/terminal.h for
// the first byte.  Reads the controlling terminal (TtyReadByte).
int ReadKeySequence(unsigned char *seq, int first_wait_ms);

// A reader of bytes as TtyReadByte, with the context it was given: the next
// byte within timeout_ms (0: only one that came with the byte before, in
// the same read; kForever: without limit), or a kInput value.
typedef int (*ByteReader)(void *context, int timeout_ms);
// ReadKeySequence over the bytes that read_byte gives (the tests give
// bytes that arrive together or later).
int ReadKeySequenceFrom(ByteReader read_byte, void *context, unsigned char *seq,
                        int first_wait_ms);

// The key that one whole sequence stands for: Esc (alone, or followed by
// the ESC of another key), the navigation keys alone or with Shift, and
// kScreenOther for every other key, the Alt keys included.
ScreenKey DecodeKey(const unsigned char *seq, int length);

#endif
