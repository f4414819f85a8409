/*
 * Tests the console library against fake platform functions: SetUp clears g_console, so each test
 * starts as a fresh process, and the fixture's fakes record every platform call in order
 * (api.calls), each write (api.writes), message box (api.boxes) and sleep (api.sleeps). The tests
 * set the fakes' answers, call one library routine, then compare the recorded calls and the
 * record's fields.
 */
#include "console/console.h"
#include "console/console_state.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "platform/fake/fake_platform.h"

namespace {

using Calls = std::vector<std::string>;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetConsoleState(); }
    Fake<FakeConsoleApi> api;
    Fake<FakeWindow> window;
    Fake<FakeTitle> title;
    Fake<FakeScreen> con;
    Fake<FakeOutput> output;
    Fake<FakeKeyboard> keyboard;
};

// OpenConsole's order: the console is allocated, GetConsoleHwnd loads, looks up, calls and frees,
// then input, output and error handles are read by index 0, 1, 2.
const Calls kOpenCalls = {
    "AllocConsole", "LoadLibrary(kernel32.dll)", "GetProcAddress(GetConsoleWindow)",
    "GetConsoleWindow", "FreeLibrary", "GetStdHandle(0)", "GetStdHandle(1)", "GetStdHandle(2)",
};

TEST_F(ConsoleTest, OpenConsoleOnceWithAnExistingConsole)
{
    EXPECT_EQ(OpenConsole(0), kFakeOutput);
    EXPECT_EQ(api.calls, kOpenCalls);
    EXPECT_EQ(g_console.allocated, 0);
    EXPECT_EQ(g_console.opened, 1);
    EXPECT_EQ(g_console.input_handle, kFakeInput);
    EXPECT_EQ(g_console.error_handle, kFakeError);
    EXPECT_EQ(g_console.console_window, kFakeWindow);
    // A second call returns the stored handle and asks the platform nothing.
    api.calls.clear();
    EXPECT_EQ(OpenConsole(0), kFakeOutput);
    EXPECT_TRUE(api.calls.empty());
}

TEST_F(ConsoleTest, OpenConsoleForcedOrAllocating)
{
    // With allocation failing and force set, OpenConsole detaches and tries once more; both
    // attempts fail, so allocated stays 0.
    api.alloc_result = 0;
    OpenConsole(1);
    EXPECT_EQ(Calls(api.calls.begin(), api.calls.begin() + 3),
              Calls({"AllocConsole", "FreeConsole", "AllocConsole"}));
    EXPECT_EQ(g_console.allocated, 0);
    api.calls.clear();
    api.alloc_result = 1;
    // force skips the early return for an opened console, so the whole sequence repeats and this
    // time a console is created.
    OpenConsole(1);  // forced: runs again although opened
    EXPECT_EQ(api.calls, kOpenCalls);
    EXPECT_EQ(g_console.allocated, 1);
}

TEST_F(ConsoleTest, InvalidOutputHandleIsStoredAndWritesFail)
{
    api.std_handles[kPlatStdOutput] = kPlatInvalidHandle;
    api.messages[6] = "The handle is invalid.\r\n";
    // The invalid handle is still stored as output_handle; being nonzero, it keeps AcquiredOutput
    // from opening again before the write.
    EXPECT_EQ(OpenConsole(0), 0);
    EXPECT_EQ(g_console.opened, 0);
    EXPECT_EQ(g_console.output_handle, kPlatInvalidHandle);
    api.calls.clear();
    EXPECT_EQ(SafeWriteFile("x"), 0);
    // The message text came from the system, so it is given back after the box.
    EXPECT_EQ(api.calls, Calls({"WriteFile", "FreeSystemMessage"}));  // no second open
    ASSERT_EQ(api.boxes.size(), 1u);
    EXPECT_EQ(api.boxes[0].first, "SafeWriteFile: Console not open: (GetLastError: 6)");
    EXPECT_EQ(api.boxes[0].second, "The handle is invalid.\r\n");
}

TEST_F(ConsoleTest, WindowFoundByTitleWithoutGetConsoleWindow)
{
    window.get_console_window = false;
    EXPECT_EQ(GetConsoleHwnd(), kFakeWindow);
    // The temporary title is the fake's tick count and process id joined by "-", set, searched
    // for, then replaced by the saved title before the library is freed.
    EXPECT_EQ(api.calls,
              Calls({"LoadLibrary(kernel32.dll)", "GetProcAddress(GetConsoleWindow)",
                     "GetConsoleTitle", "SetConsoleTitle(1234-42)", "FindWindow(null,1234-42)",
                     "SetConsoleTitle(old title)", "FreeLibrary"}));
    EXPECT_EQ(api.sleeps, std::vector<uint32_t>({40}));
    EXPECT_EQ(title.text, "old title");

    // A title that cannot be read is set again as the empty title.
    title.readable = false;
    window.findable = false;
    // The saved buffer starts empty, so an unreadable title is restored as "".
    EXPECT_EQ(FindConsoleWindowByTitle(), 0);
    EXPECT_EQ(title.text, "");
}

TEST_F(ConsoleTest, NoKernel32NoWindow)
{
    window.kernel32 = false;
    EXPECT_EQ(GetConsoleHwnd(), 0);
    // Without the library GetConsoleHwnd returns before any lookup or title search.
    EXPECT_EQ(api.calls, Calls({"LoadLibrary(kernel32.dll)"}));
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
    con.readable = false;  // keep the virtual screen out of it
    for (const auto &c : cases) {
        api.writes.clear();
        const std::string text(c.n, 'x');
        EXPECT_EQ(SafeWriteFile(text.c_str()), 1);
        std::vector<size_t> sizes;
        for (const auto &w : api.writes)
            sizes.push_back(w.size());
        EXPECT_EQ(sizes, c.chunks) << c.n;
    }
    // A null text returns 0 after the handle is acquired, without a write or a box.
    EXPECT_EQ(SafeWriteFile(nullptr), 0);
}

TEST_F(ConsoleTest, SafeWriteFileAfterSetTextAttrDoesNotOpen)
{
    SetTextAttr(7);
    api.calls.clear();
    EXPECT_EQ(SafeWriteFile("hi"), 1);
    // The write's only platform call is WriteFile, so SetTextAttr has already stored a handle, yet
    // opened stays 0.
    EXPECT_EQ(api.calls, Calls({"WriteFile"}));
    EXPECT_EQ(g_console.opened, 0);
}

TEST_F(ConsoleTest, NoOutputHandleAtAll)
{
    // A 0 handle is not the invalid one, so OpenConsole marks the console opened but stores 0, and
    // AcquiredOutput reports the failure.
    api.std_handles[kPlatStdOutput] = 0;
    api.last_error = 6;
    api.messages[6] = "The handle is invalid.";
    EXPECT_EQ(SafeWriteFile("hi"), 0);
    EXPECT_TRUE(api.writes.empty());
    ASSERT_EQ(api.boxes.size(), 1u);
    EXPECT_EQ(api.boxes[0].first, "Failed to open the console: (GetLastError: 6)");
}

TEST_F(ConsoleTest, ConsolePrintfLimit)
{
    con.readable = false;
    const std::string exact(10204, 'a');
    EXPECT_EQ(ConsolePrintf("%s", exact.c_str()), 10204);
    EXPECT_EQ(api.writes.back(), exact);
    // With "!" vsnprintf counts 10205 characters, above kPrintfLimit, so -1 is returned and only
    // the first 10204 are written.
    EXPECT_EQ(ConsolePrintf("%s!", exact.c_str()), -1);
    EXPECT_EQ(api.writes.back(), exact);
    EXPECT_EQ(ConsolePrintf("%d-%s", 7, "x"), 3);
    EXPECT_EQ(api.writes.back(), "7-x");
}

TEST_F(ConsoleTest, ConsolePrintfWithoutFormatStillOpens)
{
    // AcquiredOutput runs before the null format is checked, so the console is still opened.
    EXPECT_EQ(ConsolePrintf(nullptr), 0);
    EXPECT_EQ(g_console.opened, 1);
    EXPECT_EQ(api.calls, kOpenCalls);
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(ConsoleTest, ShowLastErrorLineForm)
{
    api.last_error = 5;
    api.messages[5] = "Access is denied.\r\n";
    ShowLastError("ignored in this form", 0);
    // TrimRight strips only '\n' and '.', so the '\r' stops it and the period before it stays.
    EXPECT_EQ(output.out, "GetLastError(5) [Access is denied.\r]\n");
    output.out.clear();
    api.messages[5] = "Access is denied.\n";
    ShowLastError("x", 0);
    EXPECT_EQ(output.out, "GetLastError(5) [Access is denied]\n");
    EXPECT_TRUE(api.boxes.empty());
}

TEST_F(ConsoleTest, ShowLastErrorBoxForm)
{
    api.last_error = 0xC0000005u;
    api.messages[0xC0000005u] = "Oops.\n";
    ShowLastError("Failed to open the console", 1);
    ASSERT_EQ(api.boxes.size(), 1u);
    // The code is printed as unsigned long: 0xC0000005 is 3221225477.
    EXPECT_EQ(api.boxes[0].first, "Failed to open the console: (GetLastError: 3221225477)");
    EXPECT_EQ(api.boxes[0].second, "Oops.\n");
}

TEST_F(ConsoleTest, ShowLastErrorWithoutSystemText)
{
    api.last_error = 99;
    ShowLastError("m", 0);
    EXPECT_EQ(output.out, "GetLastError(99) []\n");
    ShowLastError("m", 1);
    EXPECT_EQ(api.boxes.at(0), std::make_pair(std::string("m: (GetLastError: 99)"), std::string()));
}

TEST_F(ConsoleTest, ShowLastErrorBoxTextIsBounded)
{
    const std::string long_message(400, 'm');
    ShowLastError(long_message.c_str(), 1);
    // The box buffer holds kMessageLimit (256) characters, so 400 m's are cut to 256 and the error
    // code suffix is lost.
    EXPECT_EQ(api.boxes.at(0).first, std::string(256, 'm'));
}

TEST_F(ConsoleTest, ResetConsoleTitle)
{
    ResetConsoleTitle();
    EXPECT_EQ(title.text, "Pairvex");
    EXPECT_EQ(api.sleeps, std::vector<uint32_t>({20}));
    // The fake's window is 500; both icons are removed in order, small then big.
    EXPECT_EQ(api.calls, Calls({"GetStdHandle(1)", "SetConsoleTitle(Pairvex)",
                                 "FindWindow(ConsoleWindowClass,Pairvex)", "RemoveSmallIcon(500)",
                                 "RemoveBigIcon(500)"}));
    // ResetConsoleTitle asks the platform for the handle directly rather than through OpenConsole.
    EXPECT_EQ(g_console.output_handle, 0);  // the state is not touched
}

TEST_F(ConsoleTest, ResetConsoleTitleWithoutWindowOrHandle)
{
    window.findable = false;
    ResetConsoleTitle();
    EXPECT_EQ(title.text, "Pairvex");
    EXPECT_EQ(api.calls.back(), "FindWindow(ConsoleWindowClass,Pairvex)");

    api.calls.clear();
    title.text = "mine";
    api.std_handles[kPlatStdOutput] = kPlatInvalidHandle;
    ResetConsoleTitle();
    EXPECT_EQ(title.text, "mine");
    // With the invalid output handle it returns after that one query, leaving the title as it was.
    EXPECT_EQ(api.calls, Calls({"GetStdHandle(1)"}));
}

// The prompt's path: standard output until the console is open, then
// straight to the console, each "\n" as "\r\n".
TEST_F(ConsoleTest, PromptWrite)
{
    con.readable = false;
    PromptWrite("more");
    PromptWrite("\n");
    EXPECT_EQ(output.out, "more\n");
    EXPECT_TRUE(api.writes.empty());
    OpenConsole(0);
    output.out.clear();
    PromptWrite("more");
    PromptWrite("\n");
    PromptWrite("a\nb");
    EXPECT_EQ(output.out, "");
    // After opening, "\n" alone becomes "\r\n" (an empty piece before it), and "a\nb" splits into
    // "a\r\n" and the unterminated "b".
    EXPECT_EQ(api.writes, std::vector<std::string>({"more", "\r\n", "a\r\n", "b"}));
}

}  // namespace
