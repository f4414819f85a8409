// The console keyboard on Windows: the run-time library's key functions.
#include "platform/platform.h"

#include <conio.h>

// The help is always paged: the console library acquires a console when
// the process has none.
bool PlatHelpIsPaged()
{
    return true;
}

bool PlatKeyWaiting()
{
    return _kbhit() ? 1 : 0;
}

int PlatReadKey()
{
    return _getch();
}
