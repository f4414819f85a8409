// Terminal key sequences to console key codes.
#include "platform/posix/key_decoder.h"

#include "platform/key_codes.h"

namespace {

// ModifierOf checks Ctrl before Alt before Shift, so only one of these is reported even when
// several keys are held.
enum Modifier { kPlain, kShift, kAlt, kCtrl };

// A key and its console codes: plain (Shift gives the same), Ctrl, Alt.
struct KeyCodes {
    // first is the lead code for the plain, Shift and Ctrl forms and alt_first is the lead for
    // Alt; plain, ctrl and alt are the second codes.
    int first, plain, ctrl, alt_first, alt;
};

// These values index both kCodes and kShiftFunction, so the three lists must stay in the same
// order.
enum Key { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
           kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kKeyCount };

const int kX = kKeyExtended, kF = kKeyFunctionLead;
const KeyCodes kCodes[kKeyCount] = {
    {kX, kKeyHome, 119, kF, 151},  {kX, kKeyUp, 141, kF, 152},    {kX, kKeyPgUp, 134, kF, 153},
    {kX, kKeyLeft, 115, kF, 155},  {kX, kKeyRight, 116, kF, 157}, {kX, kKeyEnd, 117, kF, 159},
    {kX, kKeyDown, 145, kF, 160},  {kX, kKeyPgDn, 118, kF, 161},  {kX, kKeyIns, 146, kF, 162},
    {kX, kKeyDel, 147, kF, 163},
    // F1-F10 give the function lead and a code; Shift, Ctrl and Alt each
    // have a range.
    {kF, kKeyF1, 94, kF, 104},     {kF, kKeyF1 + 1, 95, kF, 105}, {kF, kKeyF1 + 2, 96, kF, 106},
    {kF, kKeyF1 + 3, 97, kF, 107}, {kF, kKeyF1 + 4, 98, kF, 108}, {kF, kKeyF1 + 5, 99, kF, 109},
    {kF, kKeyF1 + 6, 100, kF, 110}, {kF, kKeyF1 + 7, 101, kF, 111},
    {kF, kKeyF1 + 8, 102, kF, 112}, {kF, kKeyF1 + 9, 103, kF, 113},
    {kX, kKeyF11, 137, kX, 139},   {kX, kKeyF12, 138, kX, 140},
};
// Only the F1-F12 entries are nonzero; a zero makes Emit fall back to the plain code, so Shift
// with a navigation key reads as the key alone.
const int kShiftFunction[kKeyCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136};

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
Modifier ModifierOf(int param)
{
    // Example: param 6 gives bits 5 (Shift and Ctrl), and Ctrl wins; a param of 0 or 1 gives no
    // bits and a plain key.
    const int bits = param > 1 ? param - 1 : 0;
    if (bits & 4)
        return kCtrl;
    if (bits & 2)
        return kAlt;
    if (bits & 1)
        return kShift;
    return kPlain;
}

// Every decoded key writes both codes and returns 2.
int Emit(Key key, Modifier mod, int codes[2])
{
    const KeyCodes &k = kCodes[key];
    switch (mod) {
    case kCtrl:
        codes[0] = k.first;
        codes[1] = k.ctrl;
        break;
    case kAlt:
        codes[0] = k.alt_first;
        codes[1] = k.alt;
        break;
    case kShift:
        codes[0] = k.first;
        codes[1] = kShiftFunction[key] ? kShiftFunction[key] : k.plain;
        break;
    case kPlain:
        codes[0] = k.first;
        codes[1] = k.plain;
        break;
    }
    return 2;
}

// Only codes[0] is written, and it is set to 0.
int Unknown(int codes[2])
{
    codes[0] = 0;
    return 1;
}

// The key of a final letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A ...
int KeyOfLetter(unsigned char c)
{
    switch (c) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    default: return -1;
    }
}

// The key of ESC [ n ~.
int KeyOfNumber(int n)
{
    switch (n) {
    case 1: case 7: return kHome;
    case 4: case 8: return kEnd;
    case 2: return kIns;
    case 3: return kDel;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: return kF1;
    case 12: return kF2;
    case 13: return kF3;
    case 14: return kF4;
    case 15: return kF5;
    case 17: return kF6;
    case 18: return kF7;
    case 19: return kF8;
    case 20: return kF9;
    case 21: return kF10;
    case 23: return kF11;
    case 24: return kF12;
    default: return -1;
    }
}

}  // namespace

int DecodeKeySequence(const unsigned char *seq, int length, int codes[2])
{
    if (length <= 0)
        return Unknown(codes);
    // A byte that is not ESC, or a lone ESC, is passed on as its own single code.
    if (seq[0] != 0x1b || length == 1) {
        codes[0] = seq[0];
        return 1;
    }
    const unsigned char final = seq[length - 1];
    // ESC O takes no parameters, so it always decodes as an unmodified key.
    if (seq[1] == 'O' && length == 3) {
        const int key = KeyOfLetter(final);
        return key < 0 ? Unknown(codes) : Emit((Key)key, kPlain, codes);
    }
    if (seq[1] != '[' || length < 3)
        return Unknown(codes);

    // ESC [ p1 ; p2 final, with at most two numbers.
    int params[2] = {0, 0}, count = 0;
    bool digits = false;
    for (int i = 2; i < length - 1; i++) {
        const unsigned char c = seq[i];
        if (c >= '0' && c <= '9') {
            // No digit is added once a number exceeds 999, which caps each number at 9999 and
            // keeps the int from overflowing.
            if (count >= 2 || params[count] > 999)
                return Unknown(codes);
            params[count] = params[count] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && count < 1) {
            count++;
            digits = false;
        } else {
            return Unknown(codes);
        }
    }
    // count becomes the number of parameters: "ESC [ A" gives 0, "ESC [ 5 ~" gives 1, and "ESC [ 1
    // ; 5 A" gives 2.
    if (digits || count > 0)
        count++;
    // With fewer than two numbers the modifier is plain.
    const Modifier mod = ModifierOf(count == 2 ? params[1] : 1);
    const int key = final == '~' ? KeyOfNumber(params[0]) : KeyOfLetter(final);
    // A letter final with one number is kept only when that number is 0 or 1, so "ESC [ 2 A" is
    // rejected. With two numbers, the first is not checked.
    if (key < 0 || (final != '~' && count == 1 && params[0] != 1 && params[0] != 0))
        return Unknown(codes);
    return Emit((Key)key, mod, codes);
}

bool IsCursorReport(const unsigned char *seq, int length)
{
    // Six bytes is the shortest possible report: ESC [ digit ; digit R.
    if (length < 6 || seq[0] != 0x1b || seq[1] != '[' || seq[length - 1] != 'R')
        return false;
    int numbers = 1;
    bool digit_before = false;
    for (int i = 2; i < length - 1; i++) {
        if (seq[i] >= '0' && seq[i] <= '9') {
            digit_before = true;
        } else if (seq[i] == ';' && digit_before && numbers == 1) {
            numbers = 2;
            digit_before = false;
        } else {
            return false;
        }
    }
    // Both numbers must have at least one digit, so "ESC [ 1 2 R" and "ESC [ 1 ; R" are rejected.
    return numbers == 2 && digit_before;
}
