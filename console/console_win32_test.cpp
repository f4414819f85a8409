// The console library on the real Windows functions (run under Wine).
#include <gtest/gtest.h>

#include <stdio.h>
#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/screen.h"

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

}  // namespace
