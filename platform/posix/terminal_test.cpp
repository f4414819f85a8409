#include "platform/posix/terminal.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/test_pty.h"

namespace {

// The signals after which the help gives the terminal back and ends, and
// those it must leave alone: a stop or continue in the background is no
// ending, and the terminal is the shell's then.
TEST(TtySignalEnds, Table)
{
    const struct {
        int sig;
        bool ends;
    } cases[] = {
        {SIGTERM, true},   {SIGINT, true},    {SIGHUP, true},    {SIGQUIT, true},
        {SIGUSR1, true},   {SIGALRM, true},   {SIGPIPE, true},   {SIGRTMIN, true},
        {SIGTSTP, false},  {SIGTTIN, false},  {SIGTTOU, false},  {SIGCONT, false},
        {SIGCHLD, false},  {SIGWINCH, false}, {SIGURG, false},   {SIGKILL, false},
        {SIGSTOP, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TtySignalEnds(c.sig), c.ends) << c.sig;
}

// A process whose group is not the terminal's foreground (another's is)
// reads nothing of what was typed, that byte being the other job's, and
// does not even see it waiting; once its group is the foreground again it
// reads the byte.  Each failure ends the process with its own code.
void ReadWhileAnotherHoldsTheTerminal()
{
    int master;
    const int slave = NewSessionTerminal(&master, true, 10);
    int go[2];
    if (pipe(go) != 0)
        _exit(11);
    const pid_t other = fork();
    if (other == 0) {
        // The other job: holds the terminal until told, then gives it back.
        EndWithParent();
        setpgid(0, 0);
        char c;
        if (read(go[0], &c, 1) != 1)
            _exit(1);
        AwaitForegroundOf(slave, getpgrp());
        tcsetpgrp(slave, getppid());
        _exit(0);
    }
    setpgid(other, other);
    if (tcsetpgrp(slave, other) != 0)
        _exit(12);
    if (write(master, "x", 1) != 1)
        _exit(13);
    struct pollfd typed = {slave, POLLIN, 0};
    while (poll(&typed, 1, -1) != 1) {
    }
    if (TtyFd() < 0)
        _exit(14);
    if (TtyHolder() != kTtyOthers || TtyMayTouch())
        _exit(15);
    if (TtyInputWaiting())
        _exit(16);
    if (TtyReadByte(0) != kInputNone)
        _exit(17);
    if (write(go[1], "g", 1) != 1)
        _exit(18);
    AwaitForegroundOf(slave, getpgrp());
    if (!TtyMayTouch() || !TtyInputWaiting())
        _exit(19);
    if (TtyReadByte(0) != 'x')
        _exit(20);
    int status;
    waitpid(other, &status, 0);
    _exit(0);
}

TEST(TtyReadByte, NothingReadWhileAnotherJobHoldsTheTerminal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadWhileAnotherHoldsTheTerminal(), testing::ExitedWithCode(0), "");
}

// The help takes the terminal, then the shell takes it back (as after a
// SIGSTOP, which cannot be caught) and ends the help by a signal: the
// help, in the background now, writes nothing to the terminal and leaves
// its modes to the shell.  Each failure ends the process with its own
// code.
void EndedInTheBackground()
{
    int master;
    const int slave = NewSessionTerminal(&master, false, 10);
    int taken[2];
    if (pipe(taken) != 0)
        _exit(11);
    const pid_t help = fork();
    if (help == 0) {
        EndWithParent();
        setpgid(0, 0);
        dup2(slave, STDOUT_FILENO);
        AwaitForegroundOf(slave, getpgrp());
        if (!TtyTake())
            _exit(1);
        if (write(taken[1], "t", 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    setpgid(help, help);
    if (tcsetpgrp(slave, help) != 0)
        _exit(12);
    char c;
    if (read(taken[0], &c, 1) != 1)
        _exit(13);
    // What the help wrote when it took the terminal: its title.
    char drained[256];
    struct pollfd out = {master, POLLIN, 0};
    while (poll(&out, 1, 0) == 1 && read(master, drained, sizeof drained) > 0) {
    }
    struct termios pager;
    if (tcgetattr(slave, &pager) != 0 || (pager.c_lflag & ICANON))
        _exit(14);
    // The shell takes the terminal back, as from a stopped job.
    signal(SIGTTOU, SIG_IGN);
    if (tcsetpgrp(slave, getpgrp()) != 0)
        _exit(15);
    kill(help, SIGTERM);
    int status;
    if (waitpid(help, &status, 0) != help || !WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM)
        _exit(16);
    if (poll(&out, 1, 0) != 0)
        _exit(17);  // the help wrote from the background
    struct termios after;
    if (tcgetattr(slave, &after) != 0 || (after.c_lflag & ICANON) ||
        after.c_lflag != pager.c_lflag)
        _exit(18);  // the help set modes from the background
    _exit(0);
}

TEST(TtyTake, EndedInTheBackgroundTouchesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndedInTheBackground(), testing::ExitedWithCode(0), "");
}

// The state letter of a process, from /proc: 'S' while it sleeps.
char StateOf(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return '?';
    const char *state = fgets(line, sizeof line, f) ? strrchr(line, ')') : nullptr;
    fclose(f);
    return state && state[1] == ' ' ? state[2] : '?';
}

// A help whose parent made it ignore SIGTTOU, which the system then lets
// set the terminal's modes from the background: it still takes the
// terminal only as the foreground job.  Its report: 'f' taken in the
// foreground, 'b' in the background.  Each failure ends the process with
// its own code.
void TakeWithSigttouIgnored()
{
    int master;
    const int slave = NewSessionTerminal(&master, false, 10);
    int report[2];
    if (pipe(report) != 0)
        _exit(11);
    const pid_t help = fork();
    if (help == 0) {
        EndWithParent();
        setpgid(0, 0);
        dup2(slave, STDOUT_FILENO);
        signal(SIGTTOU, SIG_IGN);
        if (write(report[1], "s", 1) != 1 || !TtyTake())
            _exit(1);
        const char where = TtyMayTouch() ? 'f' : 'b';
        (void)!write(report[1], &where, 1);
        _exit(0);
    }
    setpgid(help, help);
    char c;
    if (read(report[0], &c, 1) != 1)
        _exit(12);
    // The help waits, asleep, for the foreground; one that took the
    // terminal in the background reports it first.
    struct pollfd taken = {report[0], POLLIN, 0};
    while (poll(&taken, 1, 1) == 0 && StateOf(help) != 'S') {
    }
    if (poll(&taken, 1, 0) == 0) {
        signal(SIGTTOU, SIG_IGN);
        if (tcsetpgrp(slave, help) != 0)
            _exit(13);
    }
    if (read(report[0], &c, 1) != 1 || c != 'f')
        _exit(14);
    _exit(0);
}

TEST(TtyTake, InTheBackgroundWithSigttouIgnoredWaitsForTheForeground)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TakeWithSigttouIgnored(), testing::ExitedWithCode(0), "");
}

// Waits up to seconds for the read end of a pipe to end (every writer
// gone); false when it did not.  Bounds a failure, times nothing.
bool PipeEndsWithin(int fd, int seconds)
{
    char c;
    for (int i = 0; i < seconds * 100; i++) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 10) == 1 && read(fd, &c, 1) <= 0)
            return true;
    }
    return false;
}

// The help at a prompt, its output stopped (Ctrl+S), then SIGTERM: the
// handler writes nothing that waits, and the process ends by the signal
// at once, with the user's modes back.  Each failure ends the process
// with its own code.
void EndedWithOutputStopped()
{
    int master;
    const int slave = NewSessionTerminal(&master, false, 10);
    int taken[2];
    if (pipe(taken) != 0)
        _exit(11);
    const pid_t help = fork();
    if (help == 0) {
        EndWithParent();
        setpgid(0, 0);
        dup2(slave, STDOUT_FILENO);
        AwaitForegroundOf(slave, getpgrp());
        if (!TtyTake())
            _exit(1);
        TtyMarkPrompt(45);
        if (write(taken[1], "t", 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    setpgid(help, help);
    if (tcsetpgrp(slave, help) != 0)
        _exit(12);
    char c;
    if (read(taken[0], &c, 1) != 1)
        _exit(13);
    signal(SIGTTOU, SIG_IGN);  // stops the output of the help's terminal
    if (tcflow(slave, TCOOFF) != 0)
        _exit(14);
    kill(help, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; i++) {
        ended = waitpid(help, &status, WNOHANG) == help;
        if (!ended)
            usleep(5000);
    }
    tcflow(slave, TCOON);
    if (!ended) {
        kill(help, SIGKILL);
        _exit(15);  // waited in its handler for output to go on
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM)
        _exit(16);
    struct termios after;
    if (tcgetattr(slave, &after) != 0 || !(after.c_lflag & ICANON) || !(after.c_lflag & ECHO))
        _exit(17);
    _exit(0);
}

TEST(TtyTake, EndingSignalWhileOutputStopped)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndedWithOutputStopped(), testing::ExitedWithCode(0), "");
}

// The help takes the terminal, its parent ends (the system takes the help
// over: its group is orphaned), and the shell takes the terminal back
// without stopping it, as when a script that started it in the background
// ends:
// no shell can bring the help to the foreground again, and it ends, as a
// hang-up ends it, instead of waiting for the terminal to close.  Each
// failure ends the process with its own code.
void OrphanedInTheBackground()
{
    int master;
    const int slave = NewSessionTerminal(&master, false, 10);
    int report[2], alive[2];
    if (pipe(report) != 0 || pipe(alive) != 0)
        _exit(11);
    const pid_t parent = fork();
    if (parent == 0) {
        EndWithParent();
        const pid_t help = fork();
        if (help == 0) {
            // No end with the parent: the help outlives it.
            close(alive[0]);
            setpgid(0, 0);
            dup2(slave, STDOUT_FILENO);
            const pid_t me = getpid();
            if (write(report[1], &me, sizeof me) != (ssize_t)sizeof me)
                _exit(1);
            AwaitForegroundOf(slave, getpgrp());
            if (!TtyTake() || write(report[1], "t", 1) != 1)
                _exit(2);
            TtyWaitForInput();
            _exit(3);  // woke in the background
        }
        _exit(0);
    }
    close(alive[1]);
    pid_t help;
    int status;
    if (read(report[0], &help, sizeof help) != (ssize_t)sizeof help ||
        waitpid(parent, &status, 0) != parent)
        _exit(12);
    if (tcsetpgrp(slave, help) != 0)
        _exit(13);
    char c;
    if (read(report[0], &c, 1) != 1)
        _exit(14);
    signal(SIGTTOU, SIG_IGN);
    if (tcsetpgrp(slave, getpgrp()) != 0)
        _exit(15);
    const bool ended = PipeEndsWithin(alive[0], 10);
    kill(help, SIGKILL);
    _exit(ended ? 0 : 16);
}

TEST(TtyTake, OrphanedInTheBackgroundEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OrphanedInTheBackground(), testing::ExitedWithCode(0), "");
}

// A process whose parent shares its group: not orphaned while that
// parent's own parent, in another group of the same session, is there;
// orphaned once it has gone (the system takes the parent over), though the
// parent is still there; the leader of the session never.  Run in a child
// of its own, which ends with the first failure's code.
void OrphanedAsTheSystemCountsIt()
{
    if (setsid() < 0)
        _exit(10);
    if (TtyGroupOrphaned())
        _exit(11);  // the leader of the session
    int report[2], go[2], hold[2], leave[2];
    if (pipe(report) != 0 || pipe(go) != 0 || pipe(hold) != 0 || pipe(leave) != 0)
        _exit(12);
    const pid_t outside = fork();
    if (outside == 0) {
        // The process outside the group that watches it, until told.
        if (fork() == 0) {
            // The group's parent, which stays until the test ends.
            setpgid(0, 0);
            if (fork() == 0) {
                // The member that asks, before and after.
                char c = TtyGroupOrphaned() ? 'o' : 'w';
                (void)!write(report[1], &c, 1);
                if (read(go[0], &c, 1) != 1)
                    _exit(1);
                c = TtyGroupOrphaned() ? 'o' : 'w';
                (void)!write(report[1], &c, 1);
                _exit(0);
            }
            close(hold[1]);
            char c;
            (void)!read(hold[0], &c, 1);
            _exit(0);
        }
        char c;
        (void)!read(leave[0], &c, 1);
        _exit(0);
    }
    close(hold[0]);
    char first, second;
    if (read(report[0], &first, 1) != 1)
        _exit(13);
    int status;
    if (write(leave[1], "l", 1) != 1 || waitpid(outside, &status, 0) != outside)
        _exit(14);
    if (write(go[1], "g", 1) != 1 || read(report[0], &second, 1) != 1)
        _exit(15);
    _exit(first == 'w' && second == 'o' ? 0 : 16);
}

TEST(TtyGroupOrphaned, AsTheSystemCountsIt)
{
    const pid_t child = fork();
    if (child == 0)
        OrphanedAsTheSystemCountsIt();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
