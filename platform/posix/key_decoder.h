// Turns one terminal key sequence into the console keyboard's codes.
#ifndef PAIRVEX_KEY_DECODER_H
#define PAIRVEX_KEY_DECODER_H

// The longest sequence kept; longer ones are read to their end and count
// as an unknown key.
enum { kKeySequenceMax = 16 };

// seq is one whole sequence: a single byte, a lone ESC, ESC and one byte,
// ESC [ parameters final, or ESC O final.  Writes one or two codes (a
// navigation key: 224 and its second code; a function key: 0 or 224 and
// its second code) and returns how many.  An unknown sequence is one code
// of 0 that is neither Esc nor a navigation key.
int DecodeKeySequence(const unsigned char *seq, int length, int codes[2]);

// True when the sequence has the shape of a cursor-position report,
// ESC [ row ; column R (which some keyboards also send for F3 with a
// modifier, so only a report that was asked for is taken as one).
bool IsCursorReport(const unsigned char *seq, int length);

#endif
