// The console keyboard's key codes, as the keyboard layer delivers them
// (PlatReadKey) and the pager reads them: one code for a character key, or
// a lead code and then a second code for the other keys.
#ifndef PAIRVEX_KEY_CODES_H
#define PAIRVEX_KEY_CODES_H

enum KeyCode {
    kKeyEsc = 27,
    kKeyFunctionLead = 0,   // F1 to F10: the second code follows
    kKeyExtended = 224,     // the grey keys, F11 and F12: the second code follows

    // Second codes of the keys pressed alone or with Shift.
    kKeyHome = 71,
    kKeyUp = 72,
    kKeyPgUp = 73,
    kKeyLeft = 75,
    kKeyRight = 77,
    kKeyEnd = 79,
    kKeyDown = 80,
    kKeyPgDn = 81,
    kKeyIns = 82,
    kKeyDel = 83,
    kKeyF1 = 59,            // F1 to F10 are 59 to 68
    kKeyF11 = 133,
    kKeyF12 = 134,
};

#endif
