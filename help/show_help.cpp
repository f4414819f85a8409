// Shows the help.  For now the lines go to standard output as they are.
#include "help/help.h"
#include "platform/platform.h"

void ShowHelp(const char *const *lines, int count, int header_attr)
{
    (void)header_attr;
    for (int i = 0; lines && i < count; i++)
        OutPrintf("%s\n", lines[i]);
    PlatExit(0);
}
