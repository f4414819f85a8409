// The help text and the pager that shows it.
#ifndef PAIRVEX_HELP_H
#define PAIRVEX_HELP_H

enum { kHelpLineCount = 36, kHelpHeaderAttr = 0x10 };

extern const char *const HelpLines[kHelpLineCount];

// Pages the lines until the user quits, then resets the console title.
// Where the help is not paged (PlatHelpIsPaged), writes each line and a
// "\n" instead, and nothing else.  The caller chooses the exit code.
void ShowHelp(const char *const *lines, int count, int header_attr);

#endif
