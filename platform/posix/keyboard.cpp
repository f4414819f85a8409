// The keyboard on Linux: keys read from the controlling terminal (not from
// standard input), without echo, decoded into the console's key codes.
#include "platform/platform.h"

#include <unistd.h>

#include "platform/key_codes.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/terminal.h"

namespace {

// An ESC followed by nothing within this time is the Esc key.
const int kEscapeWaitMs = 40;
const int kForever = -1;

bool started;               // the pager's modes are wanted from now on
int pending[2];             // codes of a key read ahead, in order
int pending_count;
bool redraw_due;            // kPlatKeyRedraw is the next code

// The pager's modes last from the pager's start (or the first key
// operation) to the end of the process, and come back whenever the process
// is continued.  A stop before the start needs no redraw: nothing was
// drawn.  A terminal that refuses the modes (a process group in the
// background that no shell watches) can give no keys: that ends the run as
// a hang-up would, before anything is drawn.
void Start()
{
    if (!started) {
        started = true;
        if (!TtySetPagerModes())
            TtyHangUp();
        TtyTakeContinued();
    }
}

// True, once, when the process was continued and is in the foreground:
// its modes are set again and the screen is to be drawn again.
bool Continued()
{
    if (!TtyTakeContinued())
        return false;
    TtySetPagerModes();
    return true;
}

// Reads one whole key sequence, waiting first_wait_ms for its first byte;
// its length, or a kInput value for that first byte.
int ReadSequence(unsigned char *seq, int first_wait_ms)
{
    const int first = NextInputByte(first_wait_ms);
    if (first < 0)
        return first;
    seq[0] = (unsigned char)first;
    if (first != 0x1b)
        return 1;
    const int second = NextInputByte(kEscapeWaitMs);
    if (second < 0)
        return 1;
    if (second != '[' && second != 'O') {
        // Esc, and another key right after it (typed fast, or arriving
        // together over a slow link): two keys.  The pager knows no Alt
        // keys, which terminals send the same way.
        KeyQueueUnread((unsigned char)second);
        return 1;
    }
    seq[1] = (unsigned char)second;
    int length = 2;
    for (;;) {
        const int c = NextInputByte(kEscapeWaitMs);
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

// Reads the next key into pending, waiting first_wait_ms for it: 1 when a
// key was read, kInputNone when none came, kInputContinued when the
// process was continued meanwhile.  A cursor report that was asked for and
// came late is dropped, never a key.  The end of the terminal ends the
// process as a hang-up.
int ReadKeyAhead(int first_wait_ms)
{
    for (;;) {
        unsigned char seq[kKeySequenceMax];
        const int length = ReadSequence(seq, first_wait_ms);
        if (length == kInputEnd)
            TtyHangUp();
        if (length < 0)
            return length;
        if (IsCursorReport(seq, length) && TtyTakeOwedReport())
            continue;
        pending_count = DecodeKeySequence(seq, length, pending);
        return 1;
    }
}

}  // namespace

bool PlatHelpIsPaged()
{
    return isatty(STDOUT_FILENO) && TtyFd() >= 0;
}

void PlatPagerStart()
{
    Start();
}

void PlatPromptShowing(int32_t length)
{
    TtyPromptShowing(length);
}

bool PlatKeyWaiting()
{
    Start();
    for (;;) {
        if (pending_count > 0 || redraw_due)
            return true;
        if (Continued()) {
            redraw_due = true;
            return true;
        }
        const int got = ReadKeyAhead(0);
        if (got != kInputContinued)
            return got == 1;
    }
}

int PlatReadKey()
{
    Start();
    for (;;) {
        if (pending_count > 0) {
            const int code = pending[0];
            pending[0] = pending[1];
            pending_count--;
            return code;
        }
        if (redraw_due || Continued()) {
            redraw_due = false;
            return kPlatKeyRedraw;
        }
        ReadKeyAhead(kForever);
    }
}
