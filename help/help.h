// The help text and the pager that shows it.
#ifndef PAIRVEX_HELP_H
#define PAIRVEX_HELP_H

enum { kHelpLineCount = 36, kHelpHeaderAttr = 0x10 };

extern const char *const HelpLines[kHelpLineCount];

// Pages the lines, resets the console title and ends the run with code 0.
[[noreturn]] void ShowHelp(const char *const *lines, int count, int header_attr);

#endif
