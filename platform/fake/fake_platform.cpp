// The recording fake platform.
#include "platform/fake/fake_platform.h"

#include <stdio.h>
#include <string.h>

static FakeState state;

FakeState &FakePlatform()
{
    return state;
}

void FakeReset()
{
    state = FakeState();
}

void FakeUseTerminal()
{
    state.terminal = true;
    state.console.wrap_deferred = true;
}

PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size)
{
    PlatFindData d = {};
    d.write_time = {year, month, day, hour, minute, second, 1};
    d.size_high = (uint32_t)(size >> 32);
    d.size_low = (uint32_t)size;
    return d;
}

// ---- virtual console ------------------------------------------------------

void FakeConsole::Resize(int w, int h)
{
    width = w;
    height = h;
    left = top = 0;
    right = w - 1;
    bottom = h - 1;
    x = y = 0;
    cells.assign((size_t)(w * h), FakeCell());
}

void FakeConsole::NewRow()
{
    x = 0;
    y++;
    if (y == height) {  // scroll the buffer up a row
        history.push_back(Row(0));
        cells.erase(cells.begin(), cells.begin() + width);
        cells.resize((size_t)(width * height));
        y = height - 1;
    }
}

void FakeConsole::Put(char c)
{
    if (c == '\r') {
        x = 0;
        wrap_pending = false;
        return;
    }
    if (c == '\n') {
        NewRow();
        wrap_pending = false;
        return;
    }
    if (wrap_pending) {
        NewRow();
        wrap_pending = false;
    }
    cells[y * width + x].c = c;
    cells[y * width + x].attr = attr;
    if (x + 1 < width)
        x++;
    else if (wrap_deferred)
        wrap_pending = true;
    else
        NewRow();
}

void FakeConsole::BlankFrom(int col, int row, int count)
{
    for (size_t i = (size_t)(row * width + col); count > 0 && i < cells.size(); i++, count--)
        cells[i] = {' ', attr};
}

std::string FakeConsole::Row(int row) const
{
    std::string s;
    for (int i = 0; i < width; i++)
        s += cells[row * width + i].c;
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// ---- files ----------------------------------------------------------------

// The last component follows the last "/" or "\\".
static bool LastComponentWild(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    return path.find_first_of("*?", from) != std::string::npos;
}

PlatLookup PlatFindFirst(const char *path, PlatFindData *data)
{
    state.lookups.push_back(path);
    data->last_component_wild = LastComponentWild(path);
    auto failed = state.lookup_failures.find(path);
    if (failed != state.lookup_failures.end()) {
        data->failure = failed->second.c_str();
        return kPlatLookupFailed;
    }
    auto it = state.files.find(path);
    if (it == state.files.end())
        return kPlatNotFound;
    data->write_time = it->second.write_time;
    data->size_high = it->second.size_high;
    data->size_low = it->second.size_low;
    return kPlatFound;
}

int32_t PlatStandardOffsetWest()
{
    state.zone_reads++;
    return state.zone_west;
}

bool PlatSlashNamesAreFiles()
{
    return state.slash_names_are_files;
}

bool PlatLongOptions()
{
    return state.long_options;
}

bool PlatHelpIsPaged()
{
    return state.help_paged;
}

// ---- standard output ------------------------------------------------------

static void StdoutText(const char *text, size_t n)
{
    state.out.append(text, n);
    if (state.prompt_showing)
        state.writes_under_prompt++;
    if (state.stdout_is_console && state.console.readable) {
        for (size_t i = 0; i < n; i++)
            state.console.Put(text[i]);
    }
}

int OutVPrintf(const char *format, va_list args)
{
    char buf[65536];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    StdoutText(buf, strlen(buf));
    return n;
}

void OutPutChar(char c)
{
    StdoutText(&c, 1);
}

void OutFlush()
{
    state.flushes++;
}

bool OutAllWritten(const char **)
{
    state.flushes++;
    return true;
}

int ErrVPrintf(const char *format, va_list args)
{
    char buf[4096];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    state.err += buf;
    return n;
}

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

static PlatWindow FakeGetConsoleWindow()
{
    Call("GetConsoleWindow");
    return kFakeWindow;
}

PlatGetWindowFn PlatGetProcAddress(PlatModule, const char *name)
{
    Call(std::string("GetProcAddress(") + name + ")");
    return state.get_console_window ? FakeGetConsoleWindow : nullptr;
}

void PlatFreeLibrary(PlatModule)
{
    Call("FreeLibrary");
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

static bool ArriveNextKeys();

void PlatSleep(uint32_t milliseconds)
{
    state.sleeps.push_back(milliseconds);
    // Time passes: the next keys the user types arrive.  A wait for more
    // keys than the test typed (a sleep right after finding none waiting)
    // ends with Esc, seen in ran_out_of_keys.
    if (!ArriveNextKeys() && state.keys.empty() && state.polled_empty) {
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

bool PlatGetWindowSize(PlatHandle handle, int32_t *columns, int32_t *rows)
{
    if (!IsConsole(handle))
        return false;
    *columns = state.console.right - state.console.left + 1;
    *rows = state.console.bottom - state.console.top + 1;
    return true;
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

// ---- terminal -------------------------------------------------------------

static bool IsTerminal(PlatHandle handle)
{
    return state.terminal && IsConsole(handle);
}

bool PlatTerminalClear(PlatHandle handle)
{
    if (!IsTerminal(handle))
        return false;
    Call("TerminalClear");
    FakeConsole &c = state.console;
    for (int row = 0; row < c.height; row++)
        c.history.push_back(c.Row(row));
    c.BlankFrom(0, 0, c.width * c.height);
    c.x = c.y = 0;
    c.wrap_pending = false;
    return true;
}

bool PlatTerminalBlankRestOfRow(PlatHandle handle)
{
    if (!IsTerminal(handle))
        return false;
    Call("TerminalBlankRestOfRow");
    FakeConsole &c = state.console;
    c.BlankFrom(c.x, c.y, c.width - c.x);
    return true;
}

bool PlatTerminalErasePrompt(PlatHandle handle, int32_t length)
{
    if (!IsTerminal(handle))
        return false;
    Call("TerminalErasePrompt(" + std::to_string(length) + ")");
    FakeConsole &c = state.console;
    const int rows = length > 0 ? (length - 1) / c.width + 1 : 1;
    c.y = c.y > rows ? c.y - rows : 0;
    c.x = 0;
    c.wrap_pending = false;
    c.BlankFrom(0, c.y, c.width * (c.height - c.y));
    return true;
}

// ---- keyboard -------------------------------------------------------------

// The screen as the user sees it while the program waits, then the next
// keys the user types.
static bool ArriveNextKeys()
{
    if (state.typed_later.empty())
        return false;
    state.screens.push_back(state.console);
    state.prompts_at_waits.push_back(state.prompt_showing);
    for (int k : state.typed_later.front())
        state.keys.push_back(k);
    state.typed_later.pop_front();
    return true;
}

void PlatPagerStart()
{
    Call("PagerStart");
    state.pager_starts++;
    state.out_at_pager_start = state.out.size();
}

void PlatPromptShowing(int32_t length)
{
    state.prompt_showing = length;
}

bool PlatKeyWaiting()
{
    state.polled_empty = state.keys.empty();
    return !state.polled_empty;
}

int PlatReadKey()
{
    // A run that waits for more keys than the test typed is ended with
    // Esc, and the test sees it in ran_out_of_keys.
    if (state.keys.empty() && !ArriveNextKeys()) {
        state.ran_out_of_keys = true;
        return 27;
    }
    state.key_reads++;
    const int k = state.keys.front();
    state.keys.pop_front();
    if (k == kPlatKeyRedraw) {
        // The shell wrote on the screen while the program was stopped.
        for (const char *c = "\nshell$ fg\n"; *c; c++)
            state.console.Put(*c);
    }
    return k;
}
