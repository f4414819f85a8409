// The recording fake of the Windows console's functions, on the fake's
// virtual console: the side of the screen under the console library.
#include "console/console_api.h"

#include <stdio.h>
#include <string.h>

#include "console/console.h"
#include "platform/fake/fake_platform.h"

const bool kFakeTerminal = false;

void FakeResetScreenSide()
{
    ResetConsoleState();
}

static FakeState &state = FakePlatform();

// ---- console --------------------------------------------------------------

static void Call(const std::string &what)
{
    state.calls.push_back(what);
}

bool PlatAllocConsole()
{
    Call("AllocConsole");
    return state.alloc_result;
}

void PlatFreeConsole()
{
    Call("FreeConsole");
}

PlatHandle PlatGetStdHandle(PlatStdHandle which)
{
    Call("GetStdHandle(" + std::to_string((int)which) + ")");
    return state.std_handles[which];
}

bool PlatWriteFile(PlatHandle handle, const char *bytes, uint32_t count)
{
    Call("WriteFile");
    if (state.write_fails || handle != kFakeOutput) {
        state.last_error = 6;
        return false;
    }
    state.writes.emplace_back(bytes, count);
    if (state.prompt_showing)
        state.writes_under_prompt++;
    if (state.console.readable) {
        for (uint32_t i = 0; i < count; i++)
            state.console.Put(bytes[i]);
    }
    return true;
}

uint32_t PlatGetLastError()
{
    return state.last_error;
}

char *PlatSystemMessage(uint32_t code)
{
    auto it = state.messages.find(code);
    if (it == state.messages.end())
        return nullptr;
    return strdup(it->second.c_str());
}

void PlatFreeSystemMessage(char *text)
{
    Call("FreeSystemMessage");
    free(text);
}

void PlatMessageBox(const char *text, const char *caption)
{
    state.boxes.emplace_back(text, caption);
}

PlatModule PlatLoadLibrary(const char *name)
{
    Call(std::string("LoadLibrary(") + name + ")");
    return state.kernel32 ? 77 : 0;
}

const PlatProc kFakeGetConsoleWindow = 78;

PlatProc PlatGetProcAddress(PlatModule, const char *name)
{
    Call(std::string("GetProcAddress(") + name + ")");
    return state.get_console_window ? kFakeGetConsoleWindow : 0;
}

PlatWindow PlatCallWindowProc(PlatProc proc)
{
    if (proc != kFakeGetConsoleWindow)
        return 0;
    Call("GetConsoleWindow");
    return state.console_window;
}

void PlatFreeLibrary(PlatModule)
{
    Call("FreeLibrary");
}

bool PlatIsWindow(PlatWindow window)
{
    return window == kFakeWindow;
}

uint32_t PlatGetConsoleTitle(char *buf, uint32_t size)
{
    Call("GetConsoleTitle");
    if (!state.title_readable)
        return 0;
    snprintf(buf, size, "%s", state.title.c_str());
    return (uint32_t)strlen(buf);
}

void PlatSetConsoleTitle(const char *title)
{
    Call(std::string("SetConsoleTitle(") + title + ")");
    state.title = title;
}

PlatWindow PlatFindWindow(const char *window_class, const char *title)
{
    Call(std::string("FindWindow(") + (window_class ? window_class : "null") + "," + title + ")");
    const bool class_ok = !window_class || strcmp(window_class, "ConsoleWindowClass") == 0;
    return state.console_window_findable && class_ok && state.title == title ? kFakeWindow : 0;
}

void PlatRemoveWindowIcon(PlatWindow window, bool big)
{
    Call(std::string(big ? "RemoveBigIcon(" : "RemoveSmallIcon(") + std::to_string(window) + ")");
}

uint32_t PlatTickCount()
{
    return 1234;
}

uint32_t PlatProcessId()
{
    return 42;
}

void PlatSleep(uint32_t milliseconds)
{
    state.sleeps.push_back(milliseconds);
    // Time passes: the next keys the user types arrive.  A wait for more
    // keys than the test typed (a sleep right after finding none waiting)
    // ends with Esc, seen in ran_out_of_keys.
    if (!FakeArriveNextKeys() && state.keys.empty() && state.polled_empty) {
        state.ran_out_of_keys = true;
        state.keys.push_back(27);
    }
}

// ---- screen buffer --------------------------------------------------------

static bool IsConsole(PlatHandle handle)
{
    if (handle == kFakeOutput && state.console.readable)
        return true;
    state.last_error = 6;
    return false;
}

bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info)
{
    if (!IsConsole(handle))
        return false;
    const FakeConsole &c = state.console;
    *info = {(int16_t)c.width, (int16_t)c.height, (int16_t)c.x, (int16_t)c.y, c.attr,
             (int16_t)c.left, (int16_t)c.top, (int16_t)c.right, (int16_t)c.bottom};
    return true;
}

bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute)
{
    if (!IsConsole(handle))
        return false;
    state.console.attr = attribute;
    return true;
}

bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y)
{
    Call("SetCursorPosition(" + std::to_string(x) + "," + std::to_string(y) + ")");
    FakeConsole &c = state.console;
    if (!IsConsole(handle) || x < 0 || y < 0 || x >= c.width || y >= c.height)
        return false;
    c.x = x;
    c.y = y;
    return true;
}

template <typename Fill>
static int32_t FillCells(PlatHandle handle, uint32_t count, int32_t x, int32_t y, Fill fill)
{
    if (!IsConsole(handle))
        return 0;
    FakeConsole &c = state.console;
    for (size_t i = (size_t)(y * c.width + x); count > 0 && i < c.cells.size(); i++, count--)
        fill(c.cells[i]);
    return 1;
}

bool PlatFillCharacter(PlatHandle handle, char ch, uint32_t count, int32_t x, int32_t y)
{
    Call("FillCharacter(" + std::to_string(count) + ")");
    return FillCells(handle, count, x, y, [ch](FakeCell &cell) { cell.c = ch; });
}

bool PlatFillAttribute(PlatHandle handle, uint16_t attribute, uint32_t count,
                          int32_t x, int32_t y)
{
    Call("FillAttribute(" + std::to_string(count) + ")");
    return FillCells(handle, count, x, y, [attribute](FakeCell &cell) { cell.attr = attribute; });
}

bool PlatWrapsAtOnce(PlatHandle handle)
{
    return IsConsole(handle) && !state.console.wrap_deferred;
}

// ---- keyboard -------------------------------------------------------------

bool PlatConsoleCanPage()
{
    return state.help_paged;
}

bool PlatKeyWaiting()
{
    state.polled_empty = state.keys.empty();
    return !state.polled_empty;
}

int PlatReadKey()
{
    return FakeNextKey();
}
