// The recording fake of the Windows console's functions, on the fake's
// virtual console: the side of the screen under the console library.
#include "console/console_api.h"

#include <stdio.h>
#include <string.h>

#include "console/console.h"
#include "console/key_codes.h"
#include "platform/fake/fake_platform.h"

const bool kFakeTerminal = false;

// The pager-screen fake defines this as true; here it marks the console side, where typed keys
// reach the code as console key codes rather than as ScreenKey values.
void FakeResetScreenSide()
{
    ResetConsoleState();
}

// Translates a pager key into the codes a console read hands back: each navigation key is a pair,
// the kCodeNavigation prefix and then its own code, so kScreenUp gives {kCodeNavigation, kCodeUp},
// while kScreenOther is the single code 13. A console has nothing for kScreenRedraw, so a test
// that types one stops the run here.
std::vector<int> FakeCodesOf(ScreenKey key)
{
    switch (key) {
    case kScreenOther: return {13};
    case kScreenEsc: return {kCodeEsc};
    case kScreenHome: return {kCodeNavigation, kCodeHome};
    case kScreenUp: return {kCodeNavigation, kCodeUp};
    case kScreenPgUp: return {kCodeNavigation, kCodePgUp};
    case kScreenEnd: return {kCodeNavigation, kCodeEnd};
    case kScreenDown: return {kCodeNavigation, kCodeDown};
    case kScreenPgDn: return {kCodeNavigation, kCodePgDn};
    case kScreenRedraw: break;
    }
    fprintf(stderr, "a console has no key for a redraw\n");
    abort();
}

namespace {

FakeConsoleApi &Api()
{
    return FakeInstalled<FakeConsoleApi>();
}

FakeScreen &Screen()
{
    return FakeInstalled<FakeScreen>();
}

// Each faked call is appended with its arguments, in the order made, so a test can check the whole
// sequence.
void Call(const std::string &what)
{
    Api().calls.push_back(what);
}

}  // namespace

// ---- console --------------------------------------------------------------

bool PlatAllocConsole()
{
    Call("AllocConsole");
    return Api().alloc_result;
}

void PlatFreeConsole()
{
    Call("FreeConsole");
}

PlatHandle PlatGetStdHandle(PlatStdHandle which)
{
    Call("GetStdHandle(" + std::to_string((int)which) + ")");
    return Api().std_handles[which];
}

// Only kFakeOutput takes writes; any other handle fails with last error 6, which PlatGetLastError
// then reports. The bytes are always recorded in writes, but they are drawn on the virtual screen
// only when a screen is installed and readable.
bool PlatWriteFile(PlatHandle handle, const char *bytes, uint32_t count)
{
    Call("WriteFile");
    if (handle != kFakeOutput) {
        Api().last_error = 6;
        return false;
    }
    Api().writes.emplace_back(bytes, count);
    FakeScreen *screen = FakeIfInstalled<FakeScreen>();
    if (screen && screen->readable) {
        for (uint32_t i = 0; i < count; i++)
            screen->Put(bytes[i]);
    }
    return true;
}

uint32_t PlatGetLastError()
{
    return Api().last_error;
}

// The copy comes from strdup and is released by PlatFreeSystemMessage's free; a code the test gave
// no message for yields null. Only the freeing is recorded as a call.
char *PlatSystemMessage(uint32_t code)
{
    const auto &messages = Api().messages;
    auto it = messages.find(code);
    if (it == messages.end())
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
    Api().boxes.emplace_back(text, caption);
}

// Module 77 stands for a loaded library and 0 for a failed load, chosen by the test's kernel32
// flag.
PlatModule PlatLoadLibrary(const char *name)
{
    Call(std::string("LoadLibrary(") + name + ")");
    return FakeInstalled<FakeWindow>().kernel32 ? 77 : 0;
}

// The one procedure the fake hands out: PlatGetProcAddress returns it for any name when
// get_console_window is set, and PlatCallWindowProc answers only for it.
const PlatProc kFakeGetConsoleWindow = 78;

PlatProc PlatGetProcAddress(PlatModule, const char *name)
{
    Call(std::string("GetProcAddress(") + name + ")");
    return FakeInstalled<FakeWindow>().get_console_window ? kFakeGetConsoleWindow : 0;
}

PlatWindow PlatCallWindowProc(PlatProc proc)
{
    if (proc != kFakeGetConsoleWindow)
        return 0;
    Call("GetConsoleWindow");
    return FakeInstalled<FakeWindow>().console_window;
}

void PlatFreeLibrary(PlatModule)
{
    Call("FreeLibrary");
}

bool PlatIsWindow(PlatWindow window)
{
    return window == kFakeWindow;
}

bool PlatIsWindowVisible(PlatWindow window)
{
    return window == kFakeWindow && FakeInstalled<FakeWindow>().visible;
}

// buf is emptied first, so any window but kFakeWindow reads as an empty class name; snprintf cuts
// the name to size - 1 characters and the return is what was kept.
uint32_t PlatWindowClassName(PlatWindow window, char *buf, uint32_t size)
{
    if (size == 0)
        return 0;
    buf[0] = '\0';
    if (window != kFakeWindow)
        return 0;
    snprintf(buf, size, "%s", FakeInstalled<FakeWindow>().window_class.c_str());
    return (uint32_t)strlen(buf);
}

// An unreadable title returns 0 and leaves buf as it was, while PlatSetConsoleTitle still changes
// the text.
uint32_t PlatGetConsoleTitle(char *buf, uint32_t size)
{
    Call("GetConsoleTitle");
    const FakeTitle &current = FakeInstalled<FakeTitle>();
    if (!current.readable)
        return 0;
    snprintf(buf, size, "%s", current.text.c_str());
    return (uint32_t)strlen(buf);
}

void PlatSetConsoleTitle(const char *title)
{
    Call(std::string("SetConsoleTitle(") + title + ")");
    FakeInstalled<FakeTitle>().text = title;
}

// A null class matches any class. The window is found only when it is findable and the title
// equals the current one, so a title just set through PlatSetConsoleTitle finds it.
PlatWindow PlatFindWindow(const char *window_class, const char *title)
{
    Call(std::string("FindWindow(") + (window_class ? window_class : "null") + "," + title + ")");
    const bool class_ok = !window_class || strcmp(window_class, "ConsoleWindowClass") == 0;
    return FakeInstalled<FakeWindow>().findable && class_ok &&
                   FakeInstalled<FakeTitle>().text == title
               ? kFakeWindow
               : 0;
}

void PlatRemoveWindowIcon(PlatWindow window, bool big)
{
    Call(std::string(big ? "RemoveBigIcon(" : "RemoveSmallIcon(") + std::to_string(window) + ")");
}

// Fixed values, so anything built from the time or the process id comes out the same on each run.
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
    Api().sleeps.push_back(milliseconds);
    // Time passes: the next keys the user types arrive.  A wait for more
    // keys than the test typed (a sleep right after finding none waiting)
    // ends with Esc, seen in ran_out_of_keys.
    FakeKeyboard *keyboard = FakeIfInstalled<FakeKeyboard>();
    // FakeArriveNextKeys is tried first, so a sleep that brings keys never ends in Esc;
    // polled_empty is the answer of the last PlatKeyWaiting.
    if (keyboard && !FakeArriveNextKeys() && keyboard->keys.empty() && keyboard->polled_empty) {
        keyboard->ran_out_of_keys = true;
        keyboard->keys.push_back(kCodeEsc);
    }
}

// ---- screen buffer --------------------------------------------------------

static bool IsConsole(PlatHandle handle)
{
    // Every screen-buffer call fails unless the handle is kFakeOutput and the screen is readable,
    // setting the same last error 6 as PlatWriteFile.
    if (handle == kFakeOutput && Screen().readable)
        return true;
    Api().last_error = 6;
    return false;
}

bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info)
{
    if (!IsConsole(handle))
        return false;
    const FakeScreen &c = Screen();
    *info = {(int16_t)c.width, (int16_t)c.height, (int16_t)c.x, (int16_t)c.y, c.attr,
             (int16_t)c.left, (int16_t)c.top, (int16_t)c.right, (int16_t)c.bottom};
    return true;
}

bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute)
{
    if (!IsConsole(handle))
        return false;
    Screen().attr = attribute;
    return true;
}

// The call is recorded even when it fails; a position off the buffer fails, e.g. x = 80 on an
// 80-column screen.
bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y)
{
    Call("SetCursorPosition(" + std::to_string(x) + "," + std::to_string(y) + ")");
    FakeScreen &c = Screen();
    if (!IsConsole(handle) || x < 0 || y < 0 || x >= c.width || y >= c.height)
        return false;
    c.x = x;
    c.y = y;
    c.wrap_pending = false;  // a move ends a wrap that was waiting, as on a terminal
    return true;
}

// Cells run from index y * width + x on, across row ends, until count is spent or the buffer ends:
// on an 80-column screen, x = 78, y = 0, count 5 fills two cells of row 0 and three of row 1. The
// result is 1 even when the fill was cut short.
template <typename Fill>
static int32_t FillCells(PlatHandle handle, uint32_t count, int32_t x, int32_t y, Fill fill)
{
    if (!IsConsole(handle))
        return 0;
    FakeScreen &c = Screen();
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
    return IsConsole(handle) && !Screen().wrap_deferred;
}

// ---- keyboard -------------------------------------------------------------

bool PlatConsoleCanPage()
{
    return Screen().can_page;
}

// polled_empty is kept for PlatSleep, which ends a wait with Esc only after a poll found no keys.
bool PlatKeyWaiting()
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    keyboard.polled_empty = keyboard.keys.empty();
    return !keyboard.polled_empty;
}

int PlatReadKey()
{
    return FakeNextKey();
}
