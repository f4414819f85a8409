// The run-time library's key codes on the Windows console, as its key read
// gives them: one code for a character key, a lead code and then a second
// code for the others.  The pager acts on Esc and the navigation keys.
#ifndef PAIRVEX_CONSOLE_KEY_CODES_H
#define PAIRVEX_CONSOLE_KEY_CODES_H

#include "platform/pager_screen.h"

// The codes the pager and the tests name.
enum KeyCode {
    kCodeEsc = 27,          // Esc, the one code of the key
    kCodeCtrlC = 3,         // Ctrl+C, read as a key only where the console's
                            // input is not processed
    kCodeFunction = 0,      // first code of F1 to F10: the second code follows
    kCodeNavigation = 224,  // first code of the grey keys: the second code follows
    // Second codes after kCodeNavigation, of the keys alone or with Shift.
    kCodeHome = 71,         // Home
    kCodeUp = 72,           // Up
    kCodePgUp = 73,         // PgUp
    kCodeEnd = 79,          // End
    kCodeDown = 80,         // Down
    kCodePgDn = 81,         // PgDn
    kCodeF1 = 59,           // F1's second code, after kCodeFunction
};

// The pager's key for the first code of a key: Esc (Ctrl+C too, which ends
// the help as it would where the console processes it), a navigation key
// (its second code read with read_next), or any other key.  A function
// key's second code is left for the next read, as the next key.
inline ScreenKey ScreenKeyOf(int code, int (*read_next)())
{
    if (code == kCodeEsc || code == kCodeCtrlC)
        return kScreenEsc;
    if (code != kCodeNavigation)
        return kScreenOther;
    switch (read_next()) {
    case kCodeHome: return kScreenHome;
    case kCodeUp: return kScreenUp;
    case kCodePgUp: return kScreenPgUp;
    case kCodeEnd: return kScreenEnd;
    case kCodeDown: return kScreenDown;
    case kCodePgDn: return kScreenPgDn;
    default: return kScreenOther;
    }
}

#endif
