// The Windows functions behind the console library: kernel32 and user32, and
// the run-time library's keyboard.
#include "console/console_api.h"

#include <conio.h>
#include <windows.h>

bool PlatAllocConsole()
{
    return AllocConsole();
}

void PlatFreeConsole()
{
    FreeConsole();
}

PlatHandle PlatGetStdHandle(PlatStdHandle which)
{
    static const DWORD ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    return (PlatHandle)GetStdHandle(ids[which]);
}

bool PlatWriteFile(PlatHandle handle, const char *bytes, uint32_t count)
{
    DWORD written;
    return WriteFile((HANDLE)handle, bytes, count, &written, nullptr);
}

uint32_t PlatGetLastError()
{
    return GetLastError();
}

char *PlatSystemMessage(uint32_t code)
{
    char *text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
                   LANG_USER_DEFAULT, (LPSTR)&text, 0, nullptr);
    return text;
}

void PlatFreeSystemMessage(char *text)
{
    LocalFree(text);
}

void PlatMessageBox(const char *text, const char *caption)
{
    MessageBoxA(nullptr, text, caption, MB_ICONINFORMATION);
}

PlatModule PlatLoadLibrary(const char *name)
{
    return (PlatModule)LoadLibraryA(name);
}

PlatProc PlatGetProcAddress(PlatModule module, const char *name)
{
    return (PlatProc)GetProcAddress((HMODULE)module, name);
}

// The function is a WINAPI one, and is called so.
PlatWindow PlatCallWindowProc(PlatProc proc)
{
    const auto get_window = reinterpret_cast<HWND(WINAPI *)()>(proc);
    return (PlatWindow)get_window();
}

void PlatFreeLibrary(PlatModule module)
{
    FreeLibrary((HMODULE)module);
}

bool PlatIsWindow(PlatWindow window)
{
    return IsWindow((HWND)window);
}

bool PlatIsWindowVisible(PlatWindow window)
{
    return IsWindowVisible((HWND)window);
}

uint32_t PlatWindowClassName(PlatWindow window, char *buf, uint32_t size)
{
    const int n = size > 0 ? GetClassNameA((HWND)window, buf, (int)size) : 0;
    if (n <= 0 && size > 0)
        buf[0] = '\0';
    return n > 0 ? (uint32_t)n : 0;
}

uint32_t PlatGetConsoleTitle(char *buf, uint32_t size)
{
    return GetConsoleTitleA(buf, size);
}

void PlatSetConsoleTitle(const char *title)
{
    SetConsoleTitleA(title);
}

PlatWindow PlatFindWindow(const char *window_class, const char *title)
{
    return (PlatWindow)FindWindowA(window_class, title);
}

void PlatRemoveWindowIcon(PlatWindow window, bool big)
{
    SendMessageA((HWND)window, WM_SETICON, big ? ICON_BIG : ICON_SMALL, 0);
}

uint32_t PlatTickCount()
{
    return GetTickCount();
}

uint32_t PlatProcessId()
{
    return GetCurrentProcessId();
}

void PlatSleep(uint32_t milliseconds)
{
    Sleep(milliseconds);
}

bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info)
{
    CONSOLE_SCREEN_BUFFER_INFO csbi;
    if (!GetConsoleScreenBufferInfo((HANDLE)handle, &csbi))
        return false;
    info->size_x = csbi.dwSize.X;
    info->size_y = csbi.dwSize.Y;
    info->cursor_x = csbi.dwCursorPosition.X;
    info->cursor_y = csbi.dwCursorPosition.Y;
    info->attributes = csbi.wAttributes;
    info->left = csbi.srWindow.Left;
    info->top = csbi.srWindow.Top;
    info->right = csbi.srWindow.Right;
    info->bottom = csbi.srWindow.Bottom;
    return true;
}

bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute)
{
    return SetConsoleTextAttribute((HANDLE)handle, attribute);
}

static COORD Cell(int32_t x, int32_t y)
{
    COORD c;
    c.X = (SHORT)x;
    c.Y = (SHORT)y;
    return c;
}

bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y)
{
    return SetConsoleCursorPosition((HANDLE)handle, Cell(x, y));
}

bool PlatFillCharacter(PlatHandle handle, char c, uint32_t count, int32_t x, int32_t y)
{
    DWORD written;
    return FillConsoleOutputCharacterA((HANDLE)handle, c, count, Cell(x, y), &written);
}

bool PlatFillAttribute(PlatHandle handle, uint16_t attribute, uint32_t count,
                          int32_t x, int32_t y)
{
    DWORD written;
    return FillConsoleOutputAttribute((HANDLE)handle, attribute, count, Cell(x, y), &written);
}

// Without virtual-terminal processing the console moves the cursor on as
// soon as the last column is written; with it, it waits as a terminal does.
bool PlatWrapsAtOnce(PlatHandle handle)
{
    DWORD mode;
    return GetConsoleMode((HANDLE)handle, &mode) && (mode & ENABLE_WRAP_AT_EOL_OUTPUT) &&
           !(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// ---- keyboard -------------------------------------------------------------

// The run-time library's key functions read the console's input, CONIN$,
// even when standard input is redirected.  Without a console screen on
// standard output (a file, a pipe, NUL) or a console to read keys from (a
// service, a scheduled task), nobody can page the help.
bool PlatConsoleCanPage()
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

bool PlatKeyWaiting()
{
    return _kbhit() != 0;
}

int PlatReadKey()
{
    return _getch();
}
