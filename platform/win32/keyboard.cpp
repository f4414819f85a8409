// The console keyboard on Windows: the run-time library's key functions.
#include "platform/platform.h"

#include <conio.h>
#include <windows.h>

// The run-time's key functions read the console's input, CONIN$, even when
// standard input is redirected.  Without a console screen on standard
// output (a file, a pipe, NUL) or a console to read keys from (a service,
// a scheduled task), nobody can page the help: it is written plain.
bool PlatHelpIsPaged()
{
    DWORD mode;
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return false;
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE)
        return false;
    const bool readable = GetConsoleMode(input, &mode);
    CloseHandle(input);
    return readable;
}

// The console is the process's own: nothing to take before drawing.
void PlatPagerStart()
{
}

// Ctrl+C ends the process as the run-time has it; the console keeps what
// it shows.
void PlatPromptShowing(int32_t)
{
}

bool PlatKeyWaiting()
{
    return _kbhit() ? 1 : 0;
}

int PlatReadKey()
{
    return _getch();
}
