// The help text and the pager that shows it.
#ifndef PAIRVEX_HELP_H
#define PAIRVEX_HELP_H

enum {
    kHelpLineCount = 36,      // lines of the help text
    kHelpHeaderAttr = 0x10,   // the header bar's background: blue
};

// The help text, one entry a line, without line ends; entry 0 is the
// header bar's caption.  Constant, for the whole run.
extern const char *const HelpLines[kHelpLineCount];

// Takes the screen, pages the lines until the user quits, and gives the
// screen back (ScreenOpen, ScreenClose).  Where there is no screen to page
// on, writes each line and a "\n" instead, and nothing else.  The caller
// chooses the exit code.
void ShowHelp(const char *const *lines, int count, int header_attr);

#endif
