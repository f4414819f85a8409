// Waiting and reading: the bytes typed on the controlling terminal, read
// only in the foreground; in the background the process waits, neither
// reading nor writing, for the foreground or for a continue.
#include "platform/posix/terminal.h"

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/terminal_state.h"

namespace {

// In the foreground, how often a wait for a key looks whether another job
// took the terminal without stopping the process (a shell whose script
// started it in the background has ended).
const int kForegroundLookMs = 1000;

// The shorter of a wait's time left (-1: no limit) and a look's.
int UpToALook(int left, int look_ms)
{
    return left < 0 || left > look_ms ? look_ms : left;
}

// Waits up to timeout_ms for a continue, on the pipe a continue writes to,
// never on the terminal.
void AwaitContinue(int timeout_ms)
{
    struct pollfd p = {g_terminal.continue_pipe[0], POLLIN, 0};
    if (poll(&p, 1, timeout_ms) > 0)
        DrainContinuePipe();
}

int64_t NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// The milliseconds left of a wait of timeout_ms begun at start; -1 for a
// wait without limit, 0 when the time ran out.
int LeftOf(int timeout_ms, int64_t start)
{
    if (timeout_ms < 0)
        return -1;
    const int64_t left = timeout_ms - (NowMs() - start);
    return left > 0 ? (int)left : 0;
}

// The parent of pid, from /proc; false when unknown.
bool ParentOf(pid_t pid, pid_t *parent)
{
    char path[48];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "re");
    if (!f)
        return false;
    // pid (name) state ppid ...: the name may hold blanks and parentheses,
    // so the fields are read after its last ")".
    char line[512];
    const bool read = fgets(line, sizeof line, f) != nullptr;
    fclose(f);
    const char *close = nullptr;
    for (const char *c = line; read && *c; c++) {
        if (*c == ')')
            close = c;
    }
    // " S ppid ": the state letter, then the number.
    if (!close || close[1] != ' ' || close[2] == '\0' || close[3] != ' ')
        return false;
    char *end;
    const long ppid = strtol(close + 4, &end, 10);
    if (end == close + 4 || *end != ' ')
        return false;
    *parent = (pid_t)ppid;
    return true;
}

}  // namespace

// As far as the process's own line of parents tells: the first of them
// outside the group is in another session, or there is none.
bool TtyGroupOrphaned()
{
    const pid_t group = getpgrp(), session = getsid(0);
    if (session == getpid())
        return false;
    pid_t parent = getppid();
    for (int depth = 0; depth < 64 && parent > 0; depth++) {
        const pid_t parent_group = getpgid(parent);
        if (parent_group < 0)
            return false;
        if (parent_group != group)
            return getsid(parent) != session;
        pid_t grandparent;
        if (!ParentOf(parent, &grandparent))
            return false;
        parent = grandparent;
    }
    return parent == 0;
}

namespace {

// Waits up to timeout_ms (-1: no limit) for input on the terminal: 1 when a
// byte is waiting (or the terminal is gone), else a kInput value; a
// continue wakes it early.
int PollInput(int fd, int timeout_ms)
{
    const TerminalState *t = &g_terminal;
    struct pollfd p[2] = {{fd, POLLIN, 0}, {t->continue_pipe[0], POLLIN, 0}};
    const nfds_t count = t->continue_pipe[0] >= 0 ? 2 : 1;
    const int64_t start = NowMs();
    int r;
    do {
        r = poll(p, count, LeftOf(timeout_ms, start));
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return kInputEnd;
    if (r == 0)
        return kInputNone;
    if (count == 2 && (p[1].revents & POLLIN)) {
        DrainContinuePipe();
        return kInputContinued;
    }
    return 1;
}

}  // namespace

void DrainContinuePipe()
{
    char buf[16];
    while (read(g_terminal.continue_pipe[0], buf, sizeof buf) > 0) {
    }
}

bool TtyAwaitForeground(int timeout_ms)
{
    const int64_t start = NowMs();
    while (TtyOthersHold()) {
        if (TtyGroupOrphaned())
            TtyHangUp();
        const int left = LeftOf(timeout_ms, start);
        if (left == 0)
            return false;
        AwaitContinue(UpToALook(left, kBackgroundLookMs));
    }
    return true;
}

bool TtyContinued()
{
    // Continued in the background: wait for the foreground.
    return g_terminal.continued && !TtyOthersHold();
}

bool TtyTakeContinued()
{
    if (!TtyContinued())
        return false;
    DrainContinuePipe();
    TtyTake();
    g_terminal.continued = 0;
    return true;
}

int TtyReadByte(int timeout_ms)
{
    const int fd = TtyFd();
    if (fd < 0)
        return kInputEnd;
    const int64_t start = NowMs();
    for (;;) {
        // A byte typed while another job has the terminal is that job's.
        if (!TtyAwaitForeground(timeout_ms < 0 ? -1 : LeftOf(timeout_ms, start)))
            return kInputNone;
        if (g_terminal.continued)
            return kInputContinued;
        const int polled = PollInput(fd, UpToALook(LeftOf(timeout_ms, start), kForegroundLookMs));
        if (polled == kInputNone && (timeout_ms < 0 || LeftOf(timeout_ms, start) > 0))
            continue;  // looks again whose the terminal is
        if (polled < 0)
            return polled;
        unsigned char c;
        const ssize_t n = read(fd, &c, 1);
        if (n == 1)
            return c;
        // The terminal is non-blocking: a byte another reader took first
        // leaves nothing, and the wait goes on for its time.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (timeout_ms >= 0 && LeftOf(timeout_ms, start) == 0)
                return kInputNone;
            continue;
        }
        return kInputEnd;
    }
}

bool TtyInputWaiting()
{
    const int fd = TtyFd();
    if (fd < 0)
        return true;
    return !TtyOthersHold() && PollInput(fd, 0) == 1;
}

void TtyWaitForInput()
{
    const int fd = TtyFd();
    if (fd < 0)
        return;
    int polled;
    do {
        TtyAwaitForeground(kForever);
        if (g_terminal.continued)
            return;
        polled = PollInput(fd, kForegroundLookMs);
    } while (polled == kInputContinued || polled == kInputNone);
}
