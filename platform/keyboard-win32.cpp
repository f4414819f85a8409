// The console keyboard on Windows: the run-time library's key functions.
#include "platform/platform.h"

#include <conio.h>

bool PlatKeyWaiting()
{
    return _kbhit() ? 1 : 0;
}

int PlatReadKey()
{
    return _getch();
}
