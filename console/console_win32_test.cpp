// The console library on the real Windows functions (run under Wine).
#include <gtest/gtest.h>

#include <stdio.h>
#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/screen.h"
#include "platform/output.h"

namespace {

std::string TempPath(const char *name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name + std::to_string(GetCurrentProcessId());
}

std::string ReadFile(const std::string &path)
{
    std::string s;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

TEST(ConsoleWin32, TitleSetAndReadBack)
{
    char probe[8];
    ASSERT_TRUE(GetConsoleTitleA(probe, sizeof probe) || GetLastError() == 0)
        << "run inside a console";
    ResetConsoleTitle();
    char title[1024] = "";
    GetConsoleTitleA(title, sizeof title);
    EXPECT_STREQ(title, "Pairvex");
    // The search by a temporary title puts the old one back.
    SetConsoleTitleA("before");
    FindConsoleWindowByTitle();
    GetConsoleTitleA(title, sizeof title);
    EXPECT_STREQ(title, "before");
}

TEST(ConsoleWin32, SafeWriteFileToARedirectedHandle)
{
    const std::string path = TempPath("pairvex-write-");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const ConsoleState saved = g_console;
    g_console.output_handle = (PlatHandle)file;
    const std::string text = std::string(52225, 'x') + "\n";
    EXPECT_EQ(SafeWriteFile(text.c_str()), 1);
    EXPECT_EQ(ConsolePrintf("%s|%d\r\n", "end", 7), 7);
    g_console = saved;
    CloseHandle(file);
    EXPECT_EQ(ReadFile(path), text + "end|7\r\n");  // bytes unchanged
    DeleteFileA(path.c_str());
}

TEST(ConsoleWin32, ShowLastErrorLineFormWithARealCode)
{
    testing::internal::CaptureStdout();
    SetLastError(ERROR_FILE_NOT_FOUND);
    ShowLastError("unused", 0);
    fflush(stdout);
    std::string line = testing::internal::GetCapturedStdout();
    char *system_text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                   ERROR_FILE_NOT_FOUND, LANG_USER_DEFAULT, (LPSTR)&system_text, 0, nullptr);
    ASSERT_NE(system_text, nullptr);
    std::string expected = system_text;
    LocalFree(system_text);
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '.'))
        expected.pop_back();
    EXPECT_NE(expected.size(), 0u);
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        line.erase(line.size() - 2, 1);  // the capture may keep text mode's CR
    EXPECT_EQ(line, "GetLastError(2) [" + expected + "]\n");
}

TEST(ConsoleWin32, FallbacksWhenStandardOutputIsNoConsole)
{
    const ConsoleState saved = g_console;
    g_console.output_handle = (PlatHandle)INVALID_HANDLE_VALUE;
    EXPECT_EQ(ConsoleRows(), 24);
    EXPECT_EQ(ConsoleColumns(), 80);
    EXPECT_EQ(CursorRow(), 0);
    EXPECT_EQ(GotoXY(1, 1), 0);
    g_console = saved;
}

// Each standard handle comes from its own slot.  In a console all three
// may name the same console, so each slot in turn holds a handle no other
// slot holds.
TEST(ConsoleWin32, StandardHandlesEachFromItsSlot)
{
    const struct {
        PlatStdHandle which;
        DWORD id;
    } slots[] = {{kPlatStdInput, STD_INPUT_HANDLE},
                 {kPlatStdOutput, STD_OUTPUT_HANDLE},
                 {kPlatStdError, STD_ERROR_HANDLE}};
    for (const auto &s : slots) {
        const HANDLE saved = GetStdHandle(s.id);
        const HANDLE own = (HANDLE)(intptr_t)0x1234;  // only compared, never used
        SetStdHandle(s.id, own);
        EXPECT_EQ(PlatGetStdHandle(s.which), (PlatHandle)own) << s.which;
        SetStdHandle(s.id, saved);
    }
}

// Only a window the system knows is a window: not a made-up value, nor a
// window that is gone (Windows 10 1809 gives a console without a window
// such a value).  Shown means shown, minimised too; hidden is not shown.
// A class name is read whole, or cut to the buffer.
TEST(ConsoleWin32, WindowsTheSystemKnows)
{
    EXPECT_FALSE(PlatIsWindow(0));
    EXPECT_FALSE(PlatIsWindow((PlatWindow)0x7ead0ff1));
    EXPECT_FALSE(PlatIsWindowVisible((PlatWindow)0x7ead0ff1));
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "PseudoConsoleWindow";
    ASSERT_NE(RegisterClassA(&window_class), 0);
    const HWND made = CreateWindowA("PseudoConsoleWindow", "test", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                    100, nullptr, nullptr, window_class.hInstance, nullptr);
    ASSERT_NE(made, nullptr);
    const PlatWindow window = (PlatWindow)made;
    EXPECT_TRUE(PlatIsWindow(window));
    EXPECT_FALSE(PlatIsWindowVisible(window));
    ShowWindow(made, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(PlatIsWindowVisible(window));
    ShowWindow(made, SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(PlatIsWindowVisible(window));
    ShowWindow(made, SW_HIDE);
    EXPECT_FALSE(PlatIsWindowVisible(window));
    char name[32] = "x";
    EXPECT_EQ(PlatWindowClassName(window, name, sizeof name), 19u);
    EXPECT_STREQ(name, "PseudoConsoleWindow");
    EXPECT_EQ(PlatWindowClassName(window, name, 7), 6u);
    EXPECT_STREQ(name, "Pseudo");
    DestroyWindow(made);
    EXPECT_FALSE(PlatIsWindow(window));
    EXPECT_FALSE(PlatIsWindowVisible(window));
    EXPECT_EQ(PlatWindowClassName(window, name, sizeof name), 0u);
    EXPECT_STREQ(name, "");
    UnregisterClassA("PseudoConsoleWindow", window_class.hInstance);
}

// A window smaller than its buffer and scrolled away from its top left
// corner, as in any console with a history: the window's own size, and the
// cursor in buffer cells, as GotoXY sets it.
TEST(ConsoleWin32, WindowScrolledInsideALargerBuffer)
{
    const ConsoleState saved = g_console;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO before;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &before));
    const SMALL_RECT cell = {0, 0, 0, 0};
    SetConsoleWindowInfo(out, TRUE, &cell);
    ASSERT_TRUE(SetConsoleScreenBufferSize(out, COORD{120, 50}));
    const SMALL_RECT window = {10, 5, 89, 24};  // 80x20 from column 10, row 5
    ASSERT_TRUE(SetConsoleWindowInfo(out, TRUE, &window));
    g_console.output_handle = (PlatHandle)out;
    g_console.opened = 1;
    EXPECT_EQ(GotoXY(16, 13), 1);
    EXPECT_EQ(ConsoleColumns(), 80);
    EXPECT_EQ(ConsoleRows(), 20);
    EXPECT_EQ(CursorColumn(), 16);
    EXPECT_EQ(CursorRow(), 13);
    SetConsoleWindowInfo(out, TRUE, &cell);
    SetConsoleScreenBufferSize(out, before.dwSize);
    SetConsoleWindowInfo(out, TRUE, &before.srWindow);
    SetConsoleCursorPosition(out, before.dwCursorPosition);
    g_console = saved;
}

// A console set to process terminal sequences waits, as a terminal does,
// before it wraps a full row; one that is not wraps at once.
TEST(ConsoleWin32, WrapsAtOnceOnlyWithoutTerminalSequences)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    ASSERT_TRUE(GetConsoleMode(out, &mode));
    const DWORD plain =
        (mode | ENABLE_WRAP_AT_EOL_OUTPUT) & ~(DWORD)ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    ASSERT_TRUE(SetConsoleMode(out, plain));
    EXPECT_TRUE(PlatWrapsAtOnce((PlatHandle)out));
    const bool taken = SetConsoleMode(out, plain | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    DWORD now = 0;
    const bool processing = taken && GetConsoleMode(out, &now) &&
                            (now & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    const bool wraps = PlatWrapsAtOnce((PlatHandle)out);
    SetConsoleMode(out, mode);
    if (!processing)
        GTEST_SKIP() << "this console does not take ENABLE_VIRTUAL_TERMINAL_PROCESSING";
    EXPECT_FALSE(wraps);
}

// The fills start at the cell given, column first; the program itself
// only fills from the top left corner, where both orders agree.
TEST(ConsoleWin32, FillsStartAtTheCellGiven)
{
    const PlatHandle out = (PlatHandle)GetStdHandle(STD_OUTPUT_HANDLE);
    ASSERT_TRUE(PlatFillCharacter(out, 'x', 3, 7, 2));
    ASSERT_TRUE(PlatFillAttribute(out, 0x1F, 3, 7, 2));
    char text[4] = "";
    WORD attributes[3] = {};
    DWORD n;
    ReadConsoleOutputCharacterA((HANDLE)out, text, 3, COORD{7, 2}, &n);
    ReadConsoleOutputAttribute((HANDLE)out, attributes, 3, COORD{7, 2}, &n);
    EXPECT_STREQ(text, "xxx");
    EXPECT_EQ(attributes[0], 0x1F);
    EXPECT_EQ(attributes[2], 0x1F);
    PlatFillCharacter(out, ' ', 3, 7, 2);
    PlatFillAttribute(out, 0x07, 3, 7, 2);
}

// A sentence with a name outside the ANSI code page goes to the console as
// UTF-16, after what the stream still holds, and with the stream's line end.
// With the console's processing off each unit shows as it was sent, so the
// "\r" is seen that a console which returns the cursor on "\n" would hide.
TEST(ConsoleWin32, WideSentenceAfterTheStreamWithItsLineEnd)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    ASSERT_TRUE(GetConsoleMode(out, &mode));
    ASSERT_TRUE(SetConsoleMode(out, mode & ~(DWORD)ENABLE_PROCESSED_OUTPUT));
    ASSERT_TRUE(SetConsoleCursorPosition(out, COORD{0, 40}));
    static char held[64];
    fflush(stdout);
    setvbuf(stdout, held, _IOFBF, sizeof held);
    fputs("held ", stdout);
    const int n = OutPrintf("caf\xc3\xa9 \xd0\xb6\n");
    setvbuf(stdout, nullptr, _IONBF, 0);
    SetConsoleMode(out, mode);
    wchar_t row[16] = L"";
    DWORD read;
    ReadConsoleOutputCharacterW(out, row, 16, COORD{0, 40}, &read);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(std::wstring(row, 16), L"held caf\u00e9 \u0436\r\n   ");
}

}  // namespace
