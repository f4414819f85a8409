// The help text.  Line 1 is the caption of the pager's header bar; no line
// is longer than 78 characters, so each fits one row of an 80-column window.
// The text is kept as users know it, odd wording included ("opt_verbose
// output", "comprison"): do not correct it.
#include "help/help.h"

const char *const HelpLines[kHelpLineCount] = {
    "           Pairvex v1.00",
    "",
    " Returns the size of a given file - 64-bit file sizes are used",
    " The full path to each file may need to be given",
    " The result may be tested via either ERRORLEVEL or text output",
    "",
    " Syntax: Pairvex file1 file2 [/switches]",
    "",
    " Examples:",
    "",
    " Pairvex c:\\tools\\tarnwick.exe d:\\tarnwick.exe /datetime",
    " Pairvex c:\\tools\\essay.doc d:\\essay.doc /size",
    "",
    " Switches",
    "",
    " /DATE       Compare by date only",
    " /TIME       Compare by time only",
    " /DATETIME   Compare by date and time",
    " /SIZE       Compare by file size (default)",
    " /ALL        Compare by date+time and size",
    "",
    " /CRLF       Issue a newline (CRLF) after any text output",
    " /V          opt_verbose output",
    " Errorlevels:",
    "",
    " 0            Files match",
    " 1            File 1 comparison is greater than file 2",
    " 2            File 1 comprison is less than file 2",
    " 3            File not found error",
    " 255          Unexpected error",
    "",
    " Set an environment variable quickly using the following command example",
    "",
    " FOR /F \"tokens=*\" %%i in ('Pairvex.exe file1 file2 /date') DO SET PAIRVEX=%%i",
    "",
    " Pairvex is free to use and to share, in batch files and shell scripts alike",
};
