// The run-time library's key codes on the Windows console, as its key read
// gives them: one code for a character key, a lead code and then a second
// code for the others.  The pager acts on Esc and the navigation keys.
#ifndef PAIRVEX_CONSOLE_KEY_CODES_H
#define PAIRVEX_CONSOLE_KEY_CODES_H

enum KeyCode {
    kCodeEsc = 27,
    kCodeFunction = 0,      // F1 to F10: the second code follows
    kCodeNavigation = 224,  // the grey keys: the second code follows
    // Second codes after kCodeNavigation, of the keys alone or with Shift.
    kCodeHome = 71,
    kCodeUp = 72,
    kCodePgUp = 73,
    kCodeEnd = 79,
    kCodeDown = 80,
    kCodePgDn = 81,
    kCodeF1 = 59,           // after kCodeFunction
};

#endif
