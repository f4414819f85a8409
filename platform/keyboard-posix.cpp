// The keyboard on Linux: keys read from the controlling terminal (not from
// standard input), without echo, decoded into the console's key codes.
#include "platform/platform.h"

#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/terminal-posix.h"

namespace {

// An ESC followed by nothing within this time is the Esc key.
const int kEscapeWaitMs = 40;
const int kForever = -1;

int second_code = -1;       // the second code of the last key, not yet read
int16_t in_raw_mode;
int16_t keyboard_gone;      // no controlling terminal, or it ended
int16_t looked_since_esc;

// Raw mode lasts from the first key operation to the end of the process.
void EnterRawMode()
{
    if (!in_raw_mode && TtyRawBegin())
        in_raw_mode = 1;
}

// Reads one whole key sequence; -1 when the terminal is gone.
int ReadSequence(unsigned char *seq)
{
    const int first = TtyReadByte(kForever);
    if (first < 0)
        return -1;
    seq[0] = (unsigned char)first;
    if (first != 0x1b)
        return 1;
    const int second = TtyReadByte(kEscapeWaitMs);
    if (second < 0)
        return 1;
    if (second == 0x1b) {
        KeyQueueUnread(0x1b);  // Esc, and another key right after it
        return 1;
    }
    seq[1] = (unsigned char)second;
    if (second != '[' && second != 'O')
        return 2;
    int length = 2;
    for (;;) {
        const int c = TtyReadByte(kEscapeWaitMs);
        if (c < 0)
            return length;  // cut short: decodes as an unknown key
        if (length < kKeySequenceMax)
            seq[length++] = (unsigned char)c;
        else
            seq[kKeySequenceMax - 1] = 0;  // too long: unknown, read to its end
        if (second == 'O' || (c >= 0x40 && c <= 0x7e))
            return length;
    }
}

}  // namespace

// Without a keyboard an Esc waits from the second look on, so the dropping
// of keys typed ahead ends, and the wait after it ends at once.
bool PlatKeyWaiting()
{
    EnterRawMode();
    if (second_code >= 0)
        return 1;
    if (TtyFd() < 0)
        keyboard_gone = 1;
    if (keyboard_gone) {
        const int16_t waiting = looked_since_esc;
        looked_since_esc = 1;
        return waiting;
    }
    if (KeyQueueSize() > 0)
        return 1;
    const int c = TtyReadByte(0);
    if (c == -1)
        return 0;
    if (c == -2) {
        keyboard_gone = 1;
        looked_since_esc = 1;
        return 1;
    }
    const unsigned char byte = (unsigned char)c;
    KeyQueuePush(&byte, 1);
    return 1;
}

int PlatReadKey()
{
    EnterRawMode();
    if (second_code >= 0) {
        const int code = second_code;
        second_code = -1;
        return code;
    }
    unsigned char seq[kKeySequenceMax];
    const int length = keyboard_gone || TtyFd() < 0 ? -1 : ReadSequence(seq);
    if (length < 0) {
        keyboard_gone = 1;
        looked_since_esc = 0;
        return kKeyEsc;
    }
    int codes[2];
    if (DecodeKeySequence(seq, length, codes) == 2)
        second_code = codes[1];
    return codes[0];
}
