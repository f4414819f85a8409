// Terminal key sequences to the pager's keys.
#include "platform/posix/keys.h"

#include "platform/posix/terminal.h"
#include "rules/utf8.h"

namespace {

// An ESC followed by nothing within this time is the Esc key.
const int kEscapeWaitMs = 40;

// The navigation key of a final letter: ESC [ A, ESC O A, ESC [ 1 ; 2 A ...
ScreenKey KeyOfLetter(unsigned char c)
{
    switch (c) {
    case 'A': return kScreenUp;
    case 'B': return kScreenDown;
    case 'H': return kScreenHome;
    case 'F': return kScreenEnd;
    default: return kScreenOther;
    }
}

// The navigation key of ESC [ n ~.
ScreenKey KeyOfNumber(int n)
{
    switch (n) {
    case 1: case 7: return kScreenHome;
    case 4: case 8: return kScreenEnd;
    case 5: return kScreenPgUp;
    case 6: return kScreenPgDn;
    default: return kScreenOther;
    }
}

// A byte that goes on a UTF-8 character.
bool Continues(int c)
{
    return c >= 0x80 && c <= 0xBF;
}

// The rest of a UTF-8 character whose lead byte is seq[0]: the
// continuation bytes that follow within a moment, until the bytes read
// make one character.  Returns the length.
int ReadRestOfCharacter(ByteReader read_byte, void *context, unsigned char *seq)
{
    int length = 1;
    uint32_t code;
    while (length < 4 && DecodeUtf8(reinterpret_cast<const char *>(seq), static_cast<size_t>(length), false, &code) == 0) {
        const int c = read_byte(context, kEscapeWaitMs);
        if (c < 0)
            break;
        seq[length++] = (unsigned char)c;
        if (!Continues(c))
            break;
    }
    return length;
}

// The controlling terminal's bytes.
int ReadTerminalByte(void *, int timeout_ms)
{
    return TtyReadByte(timeout_ms);
}

}  // namespace

int ReadKeySequence(unsigned char *seq, int first_wait_ms)
{
    return ReadKeySequenceFrom(ReadTerminalByte, nullptr, seq, first_wait_ms);
}

int ReadKeySequenceFrom(ByteReader read_byte, void *context, unsigned char *seq,
                        int first_wait_ms)
{
    const int first = read_byte(context, first_wait_ms);
    if (first < 0)
        return first;
    seq[0] = (unsigned char)first;
    if (first >= 0xC2 && first <= 0xF4)
        return ReadRestOfCharacter(read_byte, context, seq);
    if (first != 0x1b)
        return 1;
    // A byte that came with the ESC, in the same read, is of the same key;
    // one that came later may be a key typed after Esc.
    int second = read_byte(context, 0);
    const bool together = second >= 0;
    if (second == kInputNone)
        second = read_byte(context, kEscapeWaitMs);
    if (second < 0 || (second < ' ' && !together))
        return 1;  // Esc alone, or Esc and then a control key
    seq[1] = (unsigned char)second;
    if (second != '[' && second != 'O')
        return 2;  // an Alt key, or Esc and the ESC of the next key
    int length = 2;
    for (;;) {
        const int c = read_byte(context, kEscapeWaitMs);
        if (c < 0)
            return length;  // cut short: a key the pager does not know
        if (length < kKeySequenceMax)
            seq[length++] = (unsigned char)c;
        else
            seq[kKeySequenceMax - 1] = 0;  // too long: unknown, read to its end
        if (second == 'O' || (c >= 0x40 && c <= 0x7e))
            return length;
    }
}

ScreenKey DecodeKey(const unsigned char *seq, int length)
{
    if (length <= 0)
        return kScreenOther;
    if (length == 1)
        return seq[0] == 0x1b ? kScreenEsc : kScreenOther;
    if (seq[0] != 0x1b)
        return kScreenOther;
    // Esc, then another key's sequence: the Esc counts.
    if (seq[1] == 0x1b)
        return kScreenEsc;
    const unsigned char final = seq[length - 1];
    if (seq[1] == 'O')
        return length == 3 ? KeyOfLetter(final) : kScreenOther;
    if (seq[1] != '[' || length < 3)
        return kScreenOther;

    // ESC [ p1 ; p2 final, with at most two numbers.  The second is xterm's
    // modifier: 1 + (Shift 1, Alt 2, Ctrl 4); with Shift the key is itself,
    // with Alt or Ctrl another key.
    int params[2] = {0, 0}, count = 0;
    bool digits = false;
    for (int i = 2; i < length - 1; i++) {
        const unsigned char c = seq[i];
        if (c >= '0' && c <= '9') {
            if (count >= 2 || params[count] > 999)
                return kScreenOther;
            params[count] = params[count] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && count < 1) {
            count++;
            digits = false;
        } else {
            return kScreenOther;
        }
    }
    if (digits || count > 0)
        count++;
    if (count == 2 && params[1] > 2)
        return kScreenOther;
    if (final == '~')
        return KeyOfNumber(params[0]);
    // A letter takes no number but the 1 that carries a modifier.
    if (count > 0 && params[0] != 1 && params[0] != 0)
        return kScreenOther;
    return KeyOfLetter(final);
}
