#include "platform/pager_screen.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/posix/prompt_erase.h"
#include "platform/posix/terminal.h"
#include "platform/posix/test_pty.h"

namespace {

// The bytes the calls write for the terminal, here with standard output a
// file: a window of 80 columns, the size a terminal that cannot tell its
// own gives.  What the screen holds for the terminal is taken as it is,
// not written out.
std::string BytesOf(const std::function<void()> &calls)
{
    fflush(stdout);
    FILE *file = tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(file), STDOUT_FILENO);
    calls();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string bytes;
    rewind(file);
    for (int c; (c = fgetc(file)) != EOF;)
        bytes += (char)c;
    fclose(file);
    const char *held = nullptr;
    const size_t count = TtyHeld(&held);
    bytes.append(held, count);
    TtyDropHeld();
    return bytes;
}

// What each screen operation sends the terminal: moves relative to the
// cursor only, never a question to the terminal.
TEST(TerminalPagerScreen, Sequences)
{
    const std::string end(24, 'e'), row(80, 'r');
    const struct {
        const char *name;
        std::function<void()> calls;
        std::string bytes;
    } cases[] = {
        {"clear", [] { ScreenClear(false); }, "\x1b[H\x1b[2J"},
        {"clear in the default colours", [] { ScreenClear(true); }, "\x1b[0m\x1b[H\x1b[2J"},
        {"a line", [] { ScreenWrite("a line", 0, kAttrDefault, true); }, "a line\n"},
        {"the header bar", [] { ScreenWrite("head", 6, 0x1F, true); },
         "\x1b[97;44mhead  \x1b[0m\n"},
        {"blank the rest of the row", [] { ScreenBlankRestOfRow(); }, "\x1b[K"},
        {"a text and its row blanked", [&] { ScreenWriteBlankingRow(end.c_str(), 0x70); },
         "\x1b[30;47m" + end + "\x1b[0m\x1b[K"},
        // Blanking after a text that filled its row would take its last
        // character.
        {"a text that fills its row", [&] { ScreenWriteBlankingRow(row.c_str(), 0x70); },
         "\x1b[30;47m" + row + "\x1b[0m"},
        {"end a prompt's row", [] { ScreenEndPromptRow(45); }, "\n"},
        {"erase a prompt, the cursor after it", [] { ScreenErasePrompt(45, false); },
         "\r\x1b[J"},
        {"erase a prompt, its row ended", [] { ScreenErasePrompt(45, true); },
         "\x1b[1A\r\x1b[J"},
        {"erase a prompt of two rows", [] { ScreenErasePrompt(100, false); },
         "\x1b[1A\r\x1b[J"},
        {"erase a prompt that filled two rows, ended", [] { ScreenErasePrompt(160, true); },
         "\x1b[2A\r\x1b[J"},
        {"erase a prompt that filled its row, the cursor on it", [] { ScreenErasePrompt(80, false); },
         "\r\x1b[J"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BytesOf(c.calls), c.bytes) << c.name;
}

// The erasing of a prompt, as the screen and the signal handlers write it:
// up over the rows the prompt took (as many digits as that takes), then
// everything from column 0 of its first row blanked.
TEST(FormatPromptErase, Table)
{
    const struct {
        int32_t length, columns;
        bool row_ended;
        const char *bytes;
    } cases[] = {
        {0, 80, false, "\r\x1b[J"},          {45, 80, false, "\r\x1b[J"},
        {45, 80, true, "\x1b[1A\r\x1b[J"},    {80, 80, false, "\r\x1b[J"},
        {81, 80, false, "\x1b[1A\r\x1b[J"},   {45, 4, false, "\x1b[11A\r\x1b[J"},
        {45, 4, true, "\x1b[12A\r\x1b[J"},    {1000, 1, true, "\x1b[1000A\r\x1b[J"},
        {2147483647, 1, true, "\x1b[2147483647A\r\x1b[J"},
        {45, 1 << 30, false, "\r\x1b[J"},
    };
    for (const auto &c : cases) {
        char out[kPromptEraseMax];
        const size_t n = FormatPromptErase(c.length, c.columns, c.row_ended, out);
        EXPECT_EQ(std::string(out, n), c.bytes) << c.length << " in " << c.columns;
    }
}

// Standard output that is no terminal is not paged.
TEST(TerminalPagerScreen, NotPagedToAFile)
{
    int32_t columns = 0, rows = 0;
    bool paged = true;
    BytesOf([&] { paged = ScreenCanPage(&columns, &rows); });
    EXPECT_FALSE(paged);
}

// What the process writes on its terminal, as the terminal's other end
// reads it now.
std::string Written(int master)
{
    std::string bytes;
    char buf[256];
    struct pollfd out = {master, POLLIN, 0};
    ssize_t n;
    while (poll(&out, 1, 0) == 1 && (n = read(master, buf, sizeof buf)) > 0)
        bytes.append(buf, (size_t)n);
    return bytes;
}

// The screen taken, then the terminal handed to another job: a line
// written and written out meanwhile is dropped; once the process is the
// foreground again, the next goes out.  Each failure ends the process with
// its own code.
void WriteWhileAnotherHoldsTheTerminal()
{
    int master;
    const int slave = NewSessionTerminal(&master, true, 10);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    setvbuf(stdout, nullptr, _IOLBF, 0);  // as a program started on a terminal has it
    const pid_t other = fork();
    if (other == 0) {
        EndWithParent();
        setpgid(0, 0);
        for (;;)
            pause();
    }
    setpgid(other, other);
    setenv("TERM", "xterm", 1);
    int32_t columns, rows;
    if (!ScreenCanPage(&columns, &rows))
        _exit(11);
    ScreenOpen();
    Written(master);  // the title
    if (tcsetpgrp(slave, other) != 0)
        _exit(12);
    ScreenWrite("in the background", 0, kAttrDefault, true);
    ScreenFlush();
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    if (tcsetpgrp(slave, getpgrp()) != 0)
        _exit(13);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    ScreenWrite("in the foreground", 0, kAttrDefault, true);
    ScreenFlush();
    const std::string written = Written(master);
    kill(other, SIGKILL);
    _exit(written == "in the foreground\n" ? 0 : 14);
}

TEST(TerminalPagerScreen, NothingWrittenWhileAnotherJobHoldsTheTerminal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteWhileAnotherHoldsTheTerminal(), testing::ExitedWithCode(0), "");
}

// A page longer than a stream's buffer (more than 1 KB), written while
// another job holds the terminal and not yet written out: none of it
// reaches the terminal, then or when it is written out; once the process
// is the foreground again, the next line goes out alone.  Each failure
// ends the process with its own code.
void LongPageWhileAnotherHoldsTheTerminal()
{
    int master;
    const int slave = NewSessionTerminal(&master, true, 10);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    setvbuf(stdout, nullptr, _IOLBF, 0);  // as a program started on a terminal has it
    const pid_t other = fork();
    if (other == 0) {
        EndWithParent();
        setpgid(0, 0);
        for (;;)
            pause();
    }
    setpgid(other, other);
    setenv("TERM", "xterm", 1);
    int32_t columns, rows;
    if (!ScreenCanPage(&columns, &rows))
        _exit(11);
    ScreenOpen();
    Written(master);  // the title
    if (tcsetpgrp(slave, other) != 0)
        _exit(12);
    const std::string row(200, 'r');
    for (int i = 0; i < 40; i++)
        ScreenWrite(row.c_str(), 0, kAttrDefault, true);
    if (!Written(master).empty())
        _exit(13);  // went out past the question whose the terminal is
    ScreenFlush();
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    if (tcsetpgrp(slave, getpgrp()) != 0)
        _exit(14);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    ScreenWrite("in the foreground", 0, kAttrDefault, true);
    ScreenFlush();
    const std::string written = Written(master);
    kill(other, SIGKILL);
    _exit(written == "in the foreground\n" ? 0 : 15);
}

TEST(TerminalPagerScreen, LongPageWhileAnotherJobHoldsTheTerminal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LongPageWhileAnotherHoldsTheTerminal(), testing::ExitedWithCode(0), "");
}

}  // namespace
