// The help text and the pager that shows it.
#ifndef PAIRVEX_HELP_H
#define PAIRVEX_HELP_H

// The help text's shape.
enum {
    kHelpLineCount = 36,      // lines of the help text
    kHelpHeaderAttr = 0x10,   // the header bar's background: blue
};

// Whose help text: the one for batch files, or the one for Linux shells.
enum HelpSystem { kHelpWindows, kHelpUnix, kHelpSystemCount };

// One system's help text, a line an entry, without line ends, as the pager
// takes it; line 0 is the header bar's caption.
struct HelpLines {
    const char *line[kHelpLineCount];  // line 0 first
};
// The help text of the system.
HelpLines HelpLinesOf(HelpSystem system);

// Takes the screen, pages the lines until the user quits, and gives the
// screen back (ScreenOpen, ScreenClose).  Where there is no screen to page
// on, or its window cannot show the More prompt with the tallest line
// above it, writes each line and a "\n" instead, and nothing else.  The
// caller chooses the exit code.
void ShowHelp(const char *const *lines, int count, int header_attr);

#endif
