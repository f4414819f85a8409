// The keyboard pager that shows the help.
#ifndef PAIRVEX_PAGER_H
#define PAIRVEX_PAGER_H

// Key codes of the console keyboard.
enum {
    kKeyEsc = 27,
    kKeyExtended = 224,  // a navigation key; its second code follows
    kKeyHome = 71,
    kKeyUp = 72,
    kKeyPgUp = 73,
    kKeyEnd = 79,
    kKeyDown = 80,
    kKeyPgDn = 81,
};

// Shows the lines a page at a time until the user presses Esc; returns 27
// then, or 0 without writing anything when there is no text.
int PageText(const char *const *lines, int count, int header_attr);

// Shows the prompt, waits for a key and returns its first code; with
// newline_after the cursor moves to the next row before the key is read.
int WaitKeyPrompt(const char *prompt, int newline_after);

#endif
