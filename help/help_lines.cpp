// The help text of both systems, a line a row, the Windows one and the
// Linux one side by side: a change to one is seen beside the other.  Line
// 0 is the caption of the pager's header bar; no line is longer than 78
// characters, so each fits one row of an 80-column window.  The Windows
// text is kept as users know it, odd wording included ("opt_verbose
// output", "comprison"): do not correct it.
#include "help/help.h"

static const char *const kHelpText[kHelpLineCount][kHelpSystemCount] = {
    {"           Pairvex v1.00",
     "           Pairvex v1.00"},
    {"",
     ""},
    {" Returns the size of a given file - 64-bit file sizes are used",
     " Compares two files by date, time or size - 64-bit sizes are used"},
    {" The full path to each file may need to be given",
     " A file name may be a pattern with * and ?: the first match counts"},
    {" The result may be tested via either ERRORLEVEL or text output",
     " The result may be tested via either the exit status or text output"},
    {"",
     ""},
    {" Syntax: Pairvex file1 file2 [/switches]",
     " Syntax: pairvex file1 file2 [/switches]"},
    {"",
     ""},
    {" Examples:",
     " Examples:"},
    {"",
     ""},
    {" Pairvex c:\\tools\\tarnwick.exe d:\\tarnwick.exe /datetime",
     " pairvex /usr/local/bin/tool ~/tool /datetime"},
    {" Pairvex c:\\tools\\essay.doc d:\\essay.doc /size",
     " pairvex ~/essay.odt /media/usb/essay.odt /size"},
    {"",
     ""},
    {" Switches",
     " Switches (or with - for /, in any case; also --help and --version)"},
    {"",
     ""},
    {" /DATE       Compare by date only",
     " /DATE       Compare by date only"},
    {" /TIME       Compare by time only",
     " /TIME       Compare by time only"},
    {" /DATETIME   Compare by date and time",
     " /DATETIME   Compare by date and time"},
    {" /SIZE       Compare by file size (default)",
     " /SIZE       Compare by file size (default)"},
    {" /ALL        Compare by date+time and size",
     " /ALL        Compare by date+time and size"},
    {"",
     ""},
    {" /CRLF       Issue a newline (CRLF) after any text output",
     " /CRLF       Write a newline after the bare digit"},
    {" /V          opt_verbose output",
     " /V          Verbose output: a sentence that names both files"},
    {" Errorlevels:",
     " Exit status:"},
    {"",
     ""},
    {" 0            Files match",
     " 0            Files match"},
    {" 1            File 1 comparison is greater than file 2",
     " 1            File 1 comparison is greater than file 2"},
    {" 2            File 1 comprison is less than file 2",
     " 2            File 1 comparison is less than file 2"},
    {" 3            File not found error",
     " 3            File not found, or not two file names"},
    {" 255          Unexpected error",
     " 255          Unexpected error"},
    {"",
     ""},
    {" Set an environment variable quickly using the following command example",
     " Keep the result in a shell variable with a command substitution:"},
    {"",
     ""},
    {" FOR /F \"tokens=*\" %%i in ('Pairvex.exe file1 file2 /date') DO SET PAIRVEX=%%i",
     " v=$(pairvex file1 file2 /date)"},
    {"",
     ""},
    {" Pairvex is free to use and to share, in batch files and shell scripts alike",
     " Pairvex is free to use and to share, in batch files and shell scripts alike"},
};

HelpLines HelpLinesOf(HelpSystem system)
{
    HelpLines help;
    for (int i = 0; i < kHelpLineCount; i++)
        help.line[i] = kHelpText[i][system];
    return help;
}
