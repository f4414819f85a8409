#include "console/console.h"
#include "console/console_state.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "platform/fake/fake_platform.h"

namespace {

using Calls = std::vector<std::string>;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeReset();
        ResetConsoleState();
    }
    FakeState &fake = FakePlatform();
};

const Calls kOpenCalls = {
    "AllocConsole", "LoadLibrary(kernel32.dll)", "GetProcAddress(GetConsoleWindow)",
    "GetConsoleWindow", "FreeLibrary", "GetStdHandle(0)", "GetStdHandle(1)", "GetStdHandle(2)",
};

TEST_F(ConsoleTest, OpenConsoleOnceWithAnExistingConsole)
{
    EXPECT_EQ(OpenConsole(0), kFakeOutput);
    EXPECT_EQ(fake.calls, kOpenCalls);
    EXPECT_EQ(g_console.allocated, 0);
    EXPECT_EQ(g_console.opened, 1);
    EXPECT_EQ(g_console.input_handle, kFakeInput);
    EXPECT_EQ(g_console.error_handle, kFakeError);
    EXPECT_EQ(g_console.console_window, kFakeWindow);
    // A second call returns the stored handle and asks the platform nothing.
    fake.calls.clear();
    EXPECT_EQ(OpenConsole(0), kFakeOutput);
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(ConsoleTest, OpenConsoleForcedOrAllocating)
{
    fake.alloc_result = 0;
    OpenConsole(1);
    EXPECT_EQ(Calls(fake.calls.begin(), fake.calls.begin() + 3),
              Calls({"AllocConsole", "FreeConsole", "AllocConsole"}));
    EXPECT_EQ(g_console.allocated, 0);
    fake.calls.clear();
    fake.alloc_result = 1;
    OpenConsole(1);  // forced: runs again although opened
    EXPECT_EQ(fake.calls, kOpenCalls);
    EXPECT_EQ(g_console.allocated, 1);
}

TEST_F(ConsoleTest, InvalidOutputHandleIsStoredAndWritesFail)
{
    fake.std_handles[kPlatStdOutput] = kPlatInvalidHandle;
    fake.messages[6] = "The handle is invalid.\r\n";
    EXPECT_EQ(OpenConsole(0), 0);
    EXPECT_EQ(g_console.opened, 0);
    EXPECT_EQ(g_console.output_handle, kPlatInvalidHandle);
    fake.calls.clear();
    EXPECT_EQ(SafeWriteFile("x"), 0);
    EXPECT_EQ(fake.calls, Calls({"WriteFile", "FreeSystemMessage"}));  // no second open
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].first, "SafeWriteFile: Console not open: (GetLastError: 6)");
    EXPECT_EQ(fake.boxes[0].second, "The handle is invalid.\r\n");
}

TEST_F(ConsoleTest, WindowFoundByTitleWithoutGetConsoleWindow)
{
    fake.get_console_window = false;
    EXPECT_EQ(GetConsoleHwnd(), kFakeWindow);
    EXPECT_EQ(fake.calls,
              Calls({"LoadLibrary(kernel32.dll)", "GetProcAddress(GetConsoleWindow)",
                     "GetConsoleTitle", "SetConsoleTitle(1234-42)", "FindWindow(null,1234-42)",
                     "SetConsoleTitle(old title)", "FreeLibrary"}));
    EXPECT_EQ(fake.sleeps, std::vector<uint32_t>({40}));
    EXPECT_EQ(fake.title, "old title");

    // A title that cannot be read is set again as the empty title.
    fake.title_readable = false;
    fake.console_window_findable = false;
    EXPECT_EQ(FindConsoleWindowByTitle(), 0);
    EXPECT_EQ(fake.title, "");
}

TEST_F(ConsoleTest, NoKernel32NoWindow)
{
    fake.kernel32 = false;
    EXPECT_EQ(GetConsoleHwnd(), 0);
    EXPECT_EQ(fake.calls, Calls({"LoadLibrary(kernel32.dll)"}));
}

TEST_F(ConsoleTest, SafeWriteFileChunks)
{
    const struct {
        size_t n;
        std::vector<size_t> chunks;
    } cases[] = {
        {0, {0}},
        {52224, {52224}},
        {52225, {52224, 1}},
        {104448, {52224, 52224}},
        {104449, {52224, 52224, 1}},
    };
    fake.console.readable = false;  // keep the virtual screen out of it
    for (const auto &c : cases) {
        fake.writes.clear();
        const std::string text(c.n, 'x');
        EXPECT_EQ(SafeWriteFile(text.c_str()), 1);
        std::vector<size_t> sizes;
        for (const auto &w : fake.writes)
            sizes.push_back(w.size());
        EXPECT_EQ(sizes, c.chunks) << c.n;
    }
    EXPECT_EQ(SafeWriteFile(nullptr), 0);
}

TEST_F(ConsoleTest, SafeWriteFileAfterSetTextAttrDoesNotOpen)
{
    SetTextAttr(7);
    fake.calls.clear();
    EXPECT_EQ(SafeWriteFile("hi"), 1);
    EXPECT_EQ(fake.calls, Calls({"WriteFile"}));
    EXPECT_EQ(g_console.opened, 0);
}

TEST_F(ConsoleTest, NoOutputHandleAtAll)
{
    fake.std_handles[kPlatStdOutput] = 0;
    fake.last_error = 6;
    fake.messages[6] = "The handle is invalid.";
    EXPECT_EQ(SafeWriteFile("hi"), 0);
    EXPECT_TRUE(fake.writes.empty());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].first, "Failed to open the console: (GetLastError: 6)");
}

TEST_F(ConsoleTest, ConsolePrintfLimit)
{
    fake.console.readable = false;
    const std::string exact(10204, 'a');
    EXPECT_EQ(ConsolePrintf("%s", exact.c_str()), 10204);
    EXPECT_EQ(fake.writes.back(), exact);
    EXPECT_EQ(ConsolePrintf("%s!", exact.c_str()), -1);
    EXPECT_EQ(fake.writes.back(), exact);
    EXPECT_EQ(ConsolePrintf("%d-%s", 7, "x"), 3);
    EXPECT_EQ(fake.writes.back(), "7-x");
}

TEST_F(ConsoleTest, ConsolePrintfWithoutFormatStillOpens)
{
    EXPECT_EQ(ConsolePrintf(nullptr), 0);
    EXPECT_EQ(g_console.opened, 1);
    EXPECT_EQ(fake.calls, kOpenCalls);
    EXPECT_TRUE(fake.writes.empty());
}

TEST_F(ConsoleTest, ShowLastErrorLineForm)
{
    fake.last_error = 5;
    fake.messages[5] = "Access is denied.\r\n";
    ShowLastError("ignored in this form", 0);
    EXPECT_EQ(fake.out, "GetLastError(5) [Access is denied.\r]\n");
    fake.out.clear();
    fake.messages[5] = "Access is denied.\n";
    ShowLastError("x", 0);
    EXPECT_EQ(fake.out, "GetLastError(5) [Access is denied]\n");
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(ConsoleTest, ShowLastErrorBoxForm)
{
    fake.last_error = 0xC0000005u;
    fake.messages[0xC0000005u] = "Oops.\n";
    ShowLastError("Failed to open the console", 1);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].first, "Failed to open the console: (GetLastError: 3221225477)");
    EXPECT_EQ(fake.boxes[0].second, "Oops.\n");
}

TEST_F(ConsoleTest, ShowLastErrorWithoutSystemText)
{
    fake.last_error = 99;
    ShowLastError("m", 0);
    EXPECT_EQ(fake.out, "GetLastError(99) []\n");
    ShowLastError("m", 1);
    EXPECT_EQ(fake.boxes.at(0), std::make_pair(std::string("m: (GetLastError: 99)"), std::string()));
}

TEST_F(ConsoleTest, ShowLastErrorBoxTextIsBounded)
{
    const std::string long_message(400, 'm');
    ShowLastError(long_message.c_str(), 1);
    EXPECT_EQ(fake.boxes.at(0).first, std::string(256, 'm'));
}

TEST_F(ConsoleTest, ResetConsoleTitle)
{
    ResetConsoleTitle();
    EXPECT_EQ(fake.title, "Pairvex");
    EXPECT_EQ(fake.sleeps, std::vector<uint32_t>({20}));
    EXPECT_EQ(fake.calls, Calls({"GetStdHandle(1)", "SetConsoleTitle(Pairvex)",
                                 "FindWindow(ConsoleWindowClass,Pairvex)", "RemoveSmallIcon(500)",
                                 "RemoveBigIcon(500)"}));
    EXPECT_EQ(g_console.output_handle, 0);  // the state is not touched
}

TEST_F(ConsoleTest, ResetConsoleTitleWithoutWindowOrHandle)
{
    fake.console_window_findable = false;
    ResetConsoleTitle();
    EXPECT_EQ(fake.title, "Pairvex");
    EXPECT_EQ(fake.calls.back(), "FindWindow(ConsoleWindowClass,Pairvex)");

    fake.calls.clear();
    fake.title = "mine";
    fake.std_handles[kPlatStdOutput] = kPlatInvalidHandle;
    ResetConsoleTitle();
    EXPECT_EQ(fake.title, "mine");
    EXPECT_EQ(fake.calls, Calls({"GetStdHandle(1)"}));
}

// The prompt's path: standard output until the console is open, then
// straight to the console, each "\n" as "\r\n".
TEST_F(ConsoleTest, PromptWrite)
{
    fake.console.readable = false;
    PromptWrite("more");
    PromptWrite("\n");
    EXPECT_EQ(fake.out, "more\n");
    EXPECT_TRUE(fake.writes.empty());
    OpenConsole(0);
    fake.out.clear();
    PromptWrite("more");
    PromptWrite("\n");
    PromptWrite("a\nb");
    EXPECT_EQ(fake.out, "");
    EXPECT_EQ(fake.writes, std::vector<std::string>({"more", "\r\n", "a\r\n", "b"}));
}

}  // namespace
