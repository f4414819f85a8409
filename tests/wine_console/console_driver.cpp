// The headless console driver for the Windows tests: runs a program in a
// console of its own, presses keys into that console, writes
// what it shows to a transcript and exits with the program's exit code.
//
//   console_driver.exe --out FILE [--size CxR] [--window CxR] [--shim DLL] [--exit-wait MS]
//                      [--stdout FILE] [--no-window | --hidden-window] [--raw-input]
//                      STEP... -- PROGRAM [ARGS...]
//
// Steps, run in order once the program has started:
//   waitfor:TEXT  wait until TEXT shows on one row of the window
//   idle          wait until the program has read every key pressed and the
//                 screen has stopped changing
//   ended         wait until the program has ended
//   dump          write the window: title, rows as "NN|text" (UTF-8), and the
//                 colour runs of each row that is not all 07 as "NN: 1Fx79 07x1"
//   key:NAME      press and release a key: pgup pgdn home end up down left
//                 right ins del enter esc tab bksp space f1..f12, ctrl+a..ctrl+z,
//                 or one character
//   size:CxR      make the buffer C columns by R rows, the window as near as allowed
//   sleep:MS      wait MS milliseconds
// A waitfor or idle that times out says so in the transcript and the steps
// go on: the screens the test checks then show what went wrong.  After the
// steps the program has --exit-wait milliseconds (60 s unless said) to end
// before the driver ends it.  With --stdout the program's standard output
// goes to that file (NUL too) instead of the console, which stays its
// standard input and error, as for a batch file's redirected command.
// --window makes the window smaller than the buffer: C columns by R rows
// from its top left corner.  The console has a window, shown, as a user's
// console has one; with --hidden-window the window is hidden, as a
// launcher's or a hidden task's (CREATE_NEW_CONSOLE with SW_HIDE); with
// --no-window it has none, as a launcher's hidden console
// (CREATE_NO_WINDOW).  Under Wine the window needs a display driver that
// makes windows without a display: the prefix's "Graphics"="null".  With
// --raw-input the console's input is not processed (no
// ENABLE_PROCESSED_INPUT), as a parent may leave it: Ctrl+C is then read
// as a key, code 3, and ends nobody.
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

namespace {

enum {
    kMaxColumns = 32767,        // the widest console buffer there is
    kCommandLineSize = 32768,   // CreateProcess's limit, in characters
    kWaitMs = 30000,            // waitfor and idle give up after this
    kSettleMs = 300,            // idle: the screen unchanged this long
    kExitWaitMs = 60000,        // the program's time to end after the steps, unless said
    kPollMs = 10,
    kPeekEvents = 256,          // input events looked at for unread keys
    kTitleSize = 1024,
};

// Exit codes of the driver's own failures; anything else is the program's.
enum {
    kExitUsage = 102,
    kExitNoTranscript = 103,
    kExitNoConsole = 104,
    kExitNotStarted = 105,
    kExitShimFailed = 106,
    kExitKilled = 110,
};

// Set in the copy of the driver that runs in the new console.
const wchar_t kInnerMark[] = L"CONSOLE_DRIVER_INNER";

// Where the console's window is.
enum WindowKind { kWindowShown, kWindowHidden, kWindowNone };

enum StepKind { kWaitFor, kIdle, kEnded, kDump, kKey, kSize, kSleep };

struct Step {
    StepKind kind;
    const wchar_t *text;        // waitfor
    KEY_EVENT_RECORD key;       // key: the key-down event
    int columns, rows;          // size
    int ms;                     // sleep
};

// The driver's process-wide record.
struct DriverState {
    FILE *transcript;
    HANDLE input;               // the console's input buffer
    HANDLE output;              // the console's screen buffer
    HANDLE program;
    int screens;                // dumps written so far
    DWORD start_ms;
};

DriverState g_driver;

// One row of the window, as cells and as text.
CHAR_INFO g_cells[kMaxColumns];
wchar_t g_row_text[kMaxColumns + 1];
char g_utf8[3 * kMaxColumns + 1];
wchar_t g_command_line[kCommandLineSize];

void Note(const char *format, ...) __attribute__((format(printf, 1, 2)));

void Note(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(g_driver.transcript, format, args);
    va_end(args);
    fflush(g_driver.transcript);  // a killed run still leaves its transcript
}

// The text as UTF-8 in g_utf8 (the console's cells are UTF-16).
const char *Utf8(const wchar_t *text, int length)
{
    const int n = length > 0 ? WideCharToMultiByte(CP_UTF8, 0, text, length, g_utf8,
                                                   sizeof g_utf8 - 1, nullptr, nullptr)
                             : 0;
    g_utf8[n] = '\0';
    return g_utf8;
}

// ---------------------------------------------------------------- keys

struct KeyName {
    const wchar_t *name;
    WORD virtual_key;
    WORD scan_code;             // what the run-time's _getch tells keys by
    wchar_t character;
    bool grey;                  // the grey block's keys, not the keypad's
};

const KeyName kKeyNames[] = {
    {L"pgup", VK_PRIOR, 0x49, 0, true},   {L"pgdn", VK_NEXT, 0x51, 0, true},
    {L"home", VK_HOME, 0x47, 0, true},    {L"end", VK_END, 0x4F, 0, true},
    {L"up", VK_UP, 0x48, 0, true},        {L"down", VK_DOWN, 0x50, 0, true},
    {L"left", VK_LEFT, 0x4B, 0, true},    {L"right", VK_RIGHT, 0x4D, 0, true},
    {L"ins", VK_INSERT, 0x52, 0, true},   {L"del", VK_DELETE, 0x53, 0, true},
    {L"enter", VK_RETURN, 0x1C, L'\r', false}, {L"esc", VK_ESCAPE, 0x01, 0x1B, false},
    {L"tab", VK_TAB, 0x0F, L'\t', false}, {L"bksp", VK_BACK, 0x0E, 0x08, false},
    {L"space", VK_SPACE, 0x39, L' ', false},
    {L"f1", VK_F1, 0x3B, 0, false},       {L"f2", VK_F2, 0x3C, 0, false},
    {L"f3", VK_F3, 0x3D, 0, false},       {L"f4", VK_F4, 0x3E, 0, false},
    {L"f5", VK_F5, 0x3F, 0, false},       {L"f6", VK_F6, 0x40, 0, false},
    {L"f7", VK_F7, 0x41, 0, false},       {L"f8", VK_F8, 0x42, 0, false},
    {L"f9", VK_F9, 0x43, 0, false},       {L"f10", VK_F10, 0x44, 0, false},
    {L"f11", VK_F11, 0x57, 0, false},     {L"f12", VK_F12, 0x58, 0, false},
};

// The key-down event for a key name or a single character.
bool ParseKey(const wchar_t *name, KEY_EVENT_RECORD *key)
{
    ZeroMemory(key, sizeof *key);
    key->bKeyDown = TRUE;
    key->wRepeatCount = 1;
    for (const KeyName &k : kKeyNames) {
        if (wcscmp(name, k.name) == 0) {
            key->wVirtualKeyCode = k.virtual_key;
            key->wVirtualScanCode = k.scan_code;
            key->uChar.UnicodeChar = k.character;
            key->dwControlKeyState = k.grey ? ENHANCED_KEY : 0;
            return true;
        }
    }
    // ctrl+LETTER: the letter's control character (ctrl+c: 3).
    if (wcsncmp(name, L"ctrl+", 5) == 0 && name[5] >= L'a' && name[5] <= L'z' && !name[6]) {
        key->wVirtualKeyCode = (WORD)(name[5] - L'a' + L'A');
        key->uChar.UnicodeChar = (wchar_t)(name[5] - L'a' + 1);
        key->dwControlKeyState = LEFT_CTRL_PRESSED;
        return true;
    }
    if (name[0] == 0 || name[1] != 0)
        return false;
    // A character key: programs read the character; letters and digits
    // also get their virtual key, as typing them would.
    const wchar_t c = name[0];
    key->uChar.UnicodeChar = c;
    if (c >= L'a' && c <= L'z')
        key->wVirtualKeyCode = (WORD)(c - L'a' + L'A');
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        key->wVirtualKeyCode = (WORD)c;
    if (c >= L'A' && c <= L'Z')
        key->dwControlKeyState = SHIFT_PRESSED;
    return true;
}

bool PressKey(const KEY_EVENT_RECORD &key)
{
    INPUT_RECORD events[2];
    events[0].EventType = KEY_EVENT;
    events[0].Event.KeyEvent = key;
    events[1] = events[0];
    events[1].Event.KeyEvent.bKeyDown = FALSE;
    DWORD written = 0;
    return WriteConsoleInputW(g_driver.input, events, 2, &written) && written == 2;
}

// Key-downs still in the input buffer: the program has not read them.
int UnreadKeys()
{
    INPUT_RECORD events[kPeekEvents];
    DWORD count = 0;
    if (!PeekConsoleInputW(g_driver.input, events, kPeekEvents, &count))
        return 0;
    int keys = 0;
    for (DWORD i = 0; i < count; i++)
        if (events[i].EventType == KEY_EVENT && events[i].Event.KeyEvent.bKeyDown)
            keys++;
    return keys;
}

// ---------------------------------------------------------------- screen

// Reads row y of the window into g_cells and returns its width (0 when the
// console cannot be read).  A row at a time: Windows refuses to read more
// than about 64 KB of cells in one call, a 300x60 window already.
int ReadRow(const CONSOLE_SCREEN_BUFFER_INFO &info, int y)
{
    const SMALL_RECT &window = info.srWindow;
    const int width = window.Right - window.Left + 1;
    SMALL_RECT row = {window.Left, (SHORT)(window.Top + y), window.Right, (SHORT)(window.Top + y)};
    const COORD size = {(SHORT)width, 1};
    const COORD origin = {0, 0};
    return ReadConsoleOutputW(g_driver.output, g_cells, size, origin, &row) ? width : 0;
}

int WindowRows(const CONSOLE_SCREEN_BUFFER_INFO &info)
{
    return info.srWindow.Bottom - info.srWindow.Top + 1;
}

// The text of row y of the window in g_row_text, with trailing blanks cut
// when asked; returns its length.
int RowText(const CONSOLE_SCREEN_BUFFER_INFO &info, int y, bool trim)
{
    const int width = ReadRow(info, y);
    for (int x = 0; x < width; x++) {
        const wchar_t c = g_cells[x].Char.UnicodeChar;
        g_row_text[x] = c == 0 ? L' ' : c < 32 ? L'?' : c;
    }
    int length = width;
    while (trim && length > 0 && g_row_text[length - 1] == L' ')
        length--;
    g_row_text[length] = 0;
    return length;
}

// A fingerprint of the window, its colours and the cursor, to see changes.
unsigned long long ScreenHash()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_driver.output, &info))
        return 0;
    unsigned long long hash = 1469598103934665603ULL;  // FNV-1a
    const int rows = WindowRows(info);
    for (int y = 0; y < rows; y++) {
        const int width = ReadRow(info, y);
        for (int x = 0; x < width; x++) {
            hash = (hash ^ g_cells[x].Char.UnicodeChar) * 1099511628211ULL;
            hash = (hash ^ g_cells[x].Attributes) * 1099511628211ULL;
        }
    }
    hash = (hash ^ (unsigned)info.dwCursorPosition.X) * 1099511628211ULL;
    return (hash ^ (unsigned)info.dwCursorPosition.Y) * 1099511628211ULL;
}

bool ScreenShows(const wchar_t *text)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_driver.output, &info))
        return false;
    const int rows = WindowRows(info);
    for (int y = 0; y < rows; y++) {
        RowText(info, y, false);
        if (wcsstr(g_row_text, text))
            return true;
    }
    return false;
}

void Dump(const wchar_t *after)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_driver.output, &info)) {
        Note("  dump: cannot read the console (error %lu)\n", GetLastError());
        return;
    }
    wchar_t title[kTitleSize] = L"";
    GetConsoleTitleW(title, kTitleSize);
    g_driver.screens++;
    Note("=== SCREEN %d (after %s) t=%lums\n", g_driver.screens, Utf8(after, (int)wcslen(after)),
         GetTickCount() - g_driver.start_ms);
    Note("title: %s\n", Utf8(title, (int)wcslen(title)));
    const int rows = WindowRows(info);
    Note("window: %dx%d  buffer: %dx%d  cursor: %d,%d", info.srWindow.Right - info.srWindow.Left + 1,
         rows, info.dwSize.X, info.dwSize.Y, info.dwCursorPosition.X - info.srWindow.Left,
         info.dwCursorPosition.Y - info.srWindow.Top);
    // A window scrolled sideways in a wider buffer says from which column.
    if (info.srWindow.Left != 0)
        Note("  left: %d", info.srWindow.Left);
    Note("\n");
    for (int y = 0; y < rows; y++) {
        const int length = RowText(info, y, true);
        Note("%2d|%s\n", y, Utf8(g_row_text, length));
    }
    Note("colours (rows all 07 left out):\n");
    for (int y = 0; y < rows; y++) {
        const int width = ReadRow(info, y);
        bool plain = true;
        for (int x = 0; x < width; x++)
            plain = plain && (g_cells[x].Attributes & 0xFF) == 0x07;
        if (plain)
            continue;
        Note("%2d:", y);
        for (int x = 0; x < width;) {
            // Colours only: the high byte holds the grid-line flags.
            const int attr = g_cells[x].Attributes & 0xFF;
            int run = 0;
            while (x < width && (g_cells[x].Attributes & 0xFF) == attr) {
                x++;
                run++;
            }
            Note(" %02Xx%d", attr, run);
        }
        Note("\n");
    }
}

// ---------------------------------------------------------------- steps

bool ProgramEnded()
{
    return WaitForSingleObject(g_driver.program, 0) == WAIT_OBJECT_0;
}

void WaitFor(const wchar_t *text)
{
    const DWORD start = GetTickCount();
    while (!ScreenShows(text)) {
        if (ProgramEnded()) {
            Note("  waitfor: the program ended first\n");
            return;
        }
        if (GetTickCount() - start > kWaitMs) {
            Note("  waitfor: TIMEOUT after %d ms\n", kWaitMs);
            return;
        }
        Sleep(kPollMs);
    }
    Note("  waitfor: shown after %lu ms\n", GetTickCount() - start);
}

void Idle()
{
    const DWORD start = GetTickCount();
    int unread;
    while ((unread = UnreadKeys()) > 0 && !ProgramEnded() && GetTickCount() - start < kWaitMs)
        Sleep(kPollMs);
    const DWORD keys_read = GetTickCount() - start;
    unsigned long long hash = ScreenHash();
    DWORD same_since = GetTickCount();
    while (GetTickCount() - same_since < kSettleMs && !ProgramEnded()) {
        Sleep(2 * kPollMs);
        const unsigned long long now = ScreenHash();
        if (now != hash) {
            hash = now;
            same_since = GetTickCount();
        }
    }
    if (unread > 0)
        Note("  idle: TIMEOUT, %d key(s) still unread after %lu ms\n", unread, keys_read);
    else
        Note("  idle: keys read after %lu ms, screen still after %lu ms%s\n", keys_read,
             GetTickCount() - start, ProgramEnded() ? " (the program has ended)" : "");
}

void AwaitEnd()
{
    if (WaitForSingleObject(g_driver.program, kWaitMs) == WAIT_OBJECT_0)
        Note("  ended\n");
    else
        Note("  ended: TIMEOUT, the program still runs after %d ms\n", kWaitMs);
}

// The buffer becomes columns x rows and the window all of it, or as much
// as the console allows.  The window must fit the buffer at every moment,
// so it shrinks to one cell first.  Wine's console without a window takes
// any window that fits the buffer, though it reports a smaller maximum.
void SetSize(int columns, int rows)
{
    const SMALL_RECT cell = {0, 0, 0, 0};
    SetConsoleWindowInfo(g_driver.output, TRUE, &cell);
    const COORD size = {(SHORT)columns, (SHORT)rows};
    const bool buffer_set = SetConsoleScreenBufferSize(g_driver.output, size);
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(g_driver.output, &info);
    const SMALL_RECT whole = {0, 0, (SHORT)(info.dwSize.X - 1), (SHORT)(info.dwSize.Y - 1)};
    if (!SetConsoleWindowInfo(g_driver.output, TRUE, &whole)) {
        const int width = info.dwSize.X < info.dwMaximumWindowSize.X ? info.dwSize.X : info.dwMaximumWindowSize.X;
        const int height = info.dwSize.Y < info.dwMaximumWindowSize.Y ? info.dwSize.Y : info.dwMaximumWindowSize.Y;
        const SMALL_RECT largest = {0, 0, (SHORT)(width - 1), (SHORT)(height - 1)};
        SetConsoleWindowInfo(g_driver.output, TRUE, &largest);
    }
    GetConsoleScreenBufferInfo(g_driver.output, &info);
    Note("  size %dx%d:%s window %dx%d, buffer %dx%d\n", columns, rows,
         buffer_set ? "" : " BUFFER NOT SET,", info.srWindow.Right - info.srWindow.Left + 1,
         WindowRows(info), info.dwSize.X, info.dwSize.Y);
}

// The window becomes columns x rows from the buffer's top left corner.
void SetWindow(int columns, int rows)
{
    const SMALL_RECT window = {0, 0, (SHORT)(columns - 1), (SHORT)(rows - 1)};
    const bool set = SetConsoleWindowInfo(g_driver.output, TRUE, &window);
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(g_driver.output, &info);
    Note("  window %dx%d:%s window %dx%d, buffer %dx%d\n", columns, rows, set ? "" : " NOT SET,",
         info.srWindow.Right - info.srWindow.Left + 1, WindowRows(info), info.dwSize.X,
         info.dwSize.Y);
}

// The console's input without ENABLE_PROCESSED_INPUT.
void RawInput()
{
    DWORD mode = 0;
    const bool set = GetConsoleMode(g_driver.input, &mode) &&
                     SetConsoleMode(g_driver.input, mode & ~(DWORD)ENABLE_PROCESSED_INPUT);
    Note("  raw input:%s mode %#lx\n", set ? "" : " NOT SET,",
         mode & ~(DWORD)ENABLE_PROCESSED_INPUT);
}

bool ParseSize(const wchar_t *text, int *columns, int *rows)
{
    wchar_t *end;
    *columns = (int)wcstol(text, &end, 10);
    if (*end != L'x')
        return false;
    *rows = (int)wcstol(end + 1, &end, 10);
    return *end == 0 && *columns > 0 && *columns <= kMaxColumns && *rows > 0 && *rows <= 32767;
}

bool ParseStep(const wchar_t *text, Step *step)
{
    ZeroMemory(step, sizeof *step);
    if (wcsncmp(text, L"waitfor:", 8) == 0 && text[8]) {
        step->kind = kWaitFor;
        step->text = text + 8;
        return true;
    }
    if (wcsncmp(text, L"key:", 4) == 0) {
        step->kind = kKey;
        return ParseKey(text + 4, &step->key);
    }
    if (wcsncmp(text, L"size:", 5) == 0) {
        step->kind = kSize;
        return ParseSize(text + 5, &step->columns, &step->rows);
    }
    if (wcsncmp(text, L"sleep:", 6) == 0) {
        wchar_t *end;
        step->kind = kSleep;
        step->ms = (int)wcstol(text + 6, &end, 10);
        return end != text + 6 && *end == 0 && step->ms >= 0;
    }
    if (wcscmp(text, L"ended") == 0) {
        step->kind = kEnded;
        return true;
    }
    step->kind = wcscmp(text, L"idle") == 0 ? kIdle : kDump;
    return wcscmp(text, L"idle") == 0 || wcscmp(text, L"dump") == 0;
}

// The last step that was not a dump or an idle, named in each dump header.
const wchar_t *g_last_action = L"start";

void RunStep(const wchar_t *text)
{
    Step step;
    ParseStep(text, &step);
    Note("> %s\n", Utf8(text, (int)wcslen(text)));
    if (step.kind != kDump && step.kind != kIdle && step.kind != kEnded)
        g_last_action = text;
    switch (step.kind) {
    case kWaitFor:
        WaitFor(step.text);
        break;
    case kIdle:
        Idle();
        break;
    case kEnded:
        AwaitEnd();
        break;
    case kDump:
        Dump(g_last_action);
        break;
    case kKey:
        if (!PressKey(step.key))
            Note("  key: WriteConsoleInputW failed (error %lu)\n", GetLastError());
        break;
    case kSize:
        SetSize(step.columns, step.rows);
        break;
    case kSleep:
        Sleep(step.ms);
        break;
    }
}

// ---------------------------------------------------------------- program

// Appends one argument to g_command_line quoted so that the program's
// run-time splits it back unchanged: backslashes are doubled only where
// they come before a quote.
bool AppendArgument(const wchar_t *arg)
{
    size_t n = wcslen(g_command_line);
    const size_t limit = kCommandLineSize - 4;
    if (n > 0)
        g_command_line[n++] = L' ';
    const bool quote = arg[0] == 0 || wcspbrk(arg, L" \t\"") != nullptr;
    if (quote)
        g_command_line[n++] = L'"';
    for (const wchar_t *p = arg;; p++) {
        int backslashes = 0;
        while (*p == L'\\') {
            backslashes++;
            p++;
        }
        // Before a quote, or before the closing quote, each one is doubled.
        if (*p == L'"' || (*p == 0 && quote))
            backslashes *= 2;
        for (; backslashes > 0 && n < limit; backslashes--)
            g_command_line[n++] = L'\\';
        if (*p == 0)
            break;
        if (*p == L'"' && n < limit)
            g_command_line[n++] = L'\\';
        if (n < limit)
            g_command_line[n++] = *p;
    }
    if (quote)
        g_command_line[n++] = L'"';
    g_command_line[n] = 0;
    return n < limit;
}

// Loads the shim library into the program, which is still suspended: a
// thread of the program's own runs LoadLibraryW on the library's path.
// kernel32 lies at the same address in every process of one architecture.
bool LoadShim(HANDLE process, const wchar_t *path)
{
    const SIZE_T bytes = (wcslen(path) + 1) * sizeof(wchar_t);
    void *remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(process, remote, path, bytes, nullptr))
        return false;
    const auto load_library = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, load_library, remote, 0, nullptr);
    if (!thread)
        return false;
    // The thread's exit code is the module handle, or 0 when the library
    // refused to load: it does when the program imports neither function.
    DWORD module = 0;
    const bool ended = WaitForSingleObject(thread, kWaitMs) == WAIT_OBJECT_0;
    GetExitCodeThread(thread, &module);
    CloseHandle(thread);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return ended && module != 0;
}

bool OpenConsoleHandles()
{
    // Inheritable: they become the program's standard handles.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    g_driver.input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    g_driver.output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    return g_driver.input != INVALID_HANDLE_VALUE && g_driver.output != INVALID_HANDLE_VALUE;
}

// Wine gives a program started with no terminal on any standard handle no
// console.  The driver runs again in a console of its own, with a window
// shown or hidden (CREATE_NEW_CONSOLE, the window as the start-up
// information says) or none (CREATE_NO_WINDOW), and passes on its exit
// code.
int RunInOwnConsole(WindowKind window)
{
    SetEnvironmentVariableW(kInnerMark, L"1");
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = window == kWindowShown ? SW_SHOWNOACTIVATE : SW_HIDE;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, GetCommandLineW(), nullptr, nullptr, FALSE,
                        window == kWindowNone ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &process)) {
        fprintf(stderr, "console_driver: cannot start again in a console (error %lu)\n", GetLastError());
        return kExitNoConsole;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = kExitNoConsole;
    GetExitCodeProcess(process.hProcess, &code);
    return (int)code;
}

// Starts the program in the driver's console, its standard output to
// stdout_path when given; suspended when the shim has to be loaded first,
// so that it is in place before the first key is read.
bool StartProgram(const wchar_t *shim, const wchar_t *stdout_path)
{
    HANDLE output = g_driver.output;
    if (stdout_path) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        output = CreateFileW(stdout_path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            Note("cannot open the program's standard output (error %lu)\n", GetLastError());
            return false;
        }
    }
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = g_driver.input;
    startup.hStdOutput = output;
    startup.hStdError = g_driver.output;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, g_command_line, nullptr, nullptr, TRUE, shim ? CREATE_SUSPENDED : 0,
                        nullptr, nullptr, &startup, &process)) {
        Note("cannot start the program (error %lu)\n", GetLastError());
        return false;
    }
    g_driver.program = process.hProcess;
    Note("started: %s\n", Utf8(g_command_line, (int)wcslen(g_command_line)));
    bool ok = true;
    if (shim) {
        ok = LoadShim(process.hProcess, shim);
        if (ok)
            ResumeThread(process.hThread);
        else
            Note("the key shim did not load into the program, or found no _kbhit or _getch to replace\n");
    }
    CloseHandle(process.hThread);
    return ok;
}

// A Ctrl+C pressed into the console reaches every process in it: the
// driver outlives it.  A handler, not the ignoring flag, which the program
// would inherit.
BOOL WINAPI OutliveCtrlC(DWORD event)
{
    return event == CTRL_C_EVENT;
}

struct Arguments {
    const wchar_t *out;
    const wchar_t *shim;
    const wchar_t *stdout_path;
    int exit_wait_ms;
    WindowKind window;
    bool raw_input;
    int columns, rows;
    int window_columns, window_rows;  // --window, 0 for the whole buffer
    int first_step, steps;
    int program;                // argv index of the program
};

bool ParseArguments(int argc, wchar_t **argv, Arguments *args)
{
    ZeroMemory(args, sizeof *args);
    int i = 1;
    for (; i + 1 < argc && wcsncmp(argv[i], L"--", 2) == 0 && argv[i][2]; i += 2) {
        if (wcscmp(argv[i], L"--no-window") == 0 || wcscmp(argv[i], L"--hidden-window") == 0) {
            args->window = argv[i][2] == L'n' ? kWindowNone : kWindowHidden;
            i--;  // a switch alone
        } else if (wcscmp(argv[i], L"--raw-input") == 0) {
            args->raw_input = true;
            i--;
        } else if (wcscmp(argv[i], L"--window") == 0) {
            if (!ParseSize(argv[i + 1], &args->window_columns, &args->window_rows))
                return false;
        } else if (wcscmp(argv[i], L"--out") == 0)
            args->out = argv[i + 1];
        else if (wcscmp(argv[i], L"--shim") == 0)
            args->shim = argv[i + 1];
        else if (wcscmp(argv[i], L"--stdout") == 0)
            args->stdout_path = argv[i + 1];
        else if (wcscmp(argv[i], L"--exit-wait") == 0)
            args->exit_wait_ms = (int)wcstol(argv[i + 1], nullptr, 10);
        else if (wcscmp(argv[i], L"--size") != 0 || !ParseSize(argv[i + 1], &args->columns, &args->rows))
            return false;
    }
    args->first_step = i;
    Step step;
    for (; i < argc && wcscmp(argv[i], L"--") != 0; i++) {
        if (!ParseStep(argv[i], &step)) {
            fprintf(stderr, "console_driver: bad step %s\n", Utf8(argv[i], (int)wcslen(argv[i])));
            return false;
        }
    }
    args->steps = i - args->first_step;
    args->program = i + 1;
    return args->out && args->program < argc;
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    g_driver.start_ms = GetTickCount();
    Arguments args;
    if (!ParseArguments(argc, argv, &args)) {
        fprintf(stderr, "usage: console_driver --out FILE [--size CxR] [--window CxR] [--shim DLL] [--exit-wait MS] [--stdout FILE] [--no-window | --hidden-window] [--raw-input] STEP... -- PROGRAM [ARGS...]\n");
        return kExitUsage;
    }
    const bool inner = GetEnvironmentVariableW(kInnerMark, nullptr, 0) != 0;
    const bool console = OpenConsoleHandles();
    if (!console && !inner)
        return RunInOwnConsole(args.window);
    SetEnvironmentVariableW(kInnerMark, nullptr);  // not for the program
    g_driver.transcript = _wfopen(args.out, L"wb");
    if (!g_driver.transcript)
        return kExitNoTranscript;
    if (!console) {
        Note("no console of its own (error %lu)\n", GetLastError());
        return kExitNoConsole;
    }
    const HWND window = GetConsoleWindow();
    Note("console window: %s\n", !window ? "none" : IsWindowVisible(window) ? "shown" : "hidden");
    SetConsoleCtrlHandler(OutliveCtrlC, TRUE);
    for (int i = args.program; i < argc; i++) {
        if (!AppendArgument(argv[i])) {
            Note("the program's command line is too long\n");
            return kExitUsage;
        }
    }
    if (args.columns)
        SetSize(args.columns, args.rows);
    if (args.window_columns)
        SetWindow(args.window_columns, args.window_rows);
    if (args.raw_input)
        RawInput();
    if (!StartProgram(args.shim, args.stdout_path)) {
        if (g_driver.program)
            TerminateProcess(g_driver.program, kExitShimFailed);
        return g_driver.program ? kExitShimFailed : kExitNotStarted;
    }
    for (int i = 0; i < args.steps; i++)
        RunStep(argv[args.first_step + i]);
    const int exit_wait_ms = args.exit_wait_ms > 0 ? args.exit_wait_ms : kExitWaitMs;
    if (WaitForSingleObject(g_driver.program, (DWORD)exit_wait_ms) != WAIT_OBJECT_0) {
        TerminateProcess(g_driver.program, kExitKilled);
        Note("EXIT CODE: none, the program still ran after %d ms and was ended\n", exit_wait_ms);
        return kExitKilled;
    }
    DWORD code = 0;
    GetExitCodeProcess(g_driver.program, &code);
    Note("EXIT CODE: %lu\n", code);
    fclose(g_driver.transcript);
    return (int)code;
}
