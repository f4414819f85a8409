// The controlling terminal for the pager's screen on Linux.
#include "platform/posix/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// The terminal as the pager holds it.  One record for the process, because
// the signal handlers read and write it; its flags are sig_atomic_t for
// them.
struct TerminalState {
    int fd;                                 // -2 until opened, -1 for none
    struct termios user_modes;              // to give back
    volatile sig_atomic_t pager_modes_set;
    volatile sig_atomic_t title_pushed;     // the user's title is on the terminal's stack
    volatile sig_atomic_t prompt_length;    // of the prompt showing, 0 for none
    volatile sig_atomic_t continued;        // went on after a stop, not yet taken
    int continue_pipe[2];                   // written then, to wake a wait for a key
    bool handlers_installed;
};

TerminalState g_terminal = {-2, {}, 0, 0, 0, 0, {-1, -1}, false};

// In the background after a stop, how often the process looks whether it
// is in the foreground again, in case the shell that brings it there sends
// no continue.
const int kBackgroundLookMs = 200;

// The title stack of xterm, VTE terminals, kitty and tmux: the user's title
// is pushed before the pager sets its own and popped on the way out.  Other
// terminals ignore both, and keep the pager's title.
const char kTitlePush[] = "\x1b[22;0t\x1b]0;Pairvex\x07";
const char kTitlePop[] = "\x1b[23;0t";

// Writes the bytes to standard output's terminal, past the stream.
// Async-signal-safe.
void WriteToScreen(const char *bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        count -= (size_t)n;
    }
}

// The user's modes and title again, every signal blocked, so that no
// handler gives them back a second time meanwhile (the title would be
// popped twice).  Only by the foreground job: in the background the
// terminal is another's, whose shell put its own modes back when this
// process stopped; the pager's stay noted, to be given back once it is
// the foreground again.  `when` as for tcsetattr.  Async-signal-safe: the
// handlers call it.
void PutUserModesBack(int when)
{
    TerminalState *t = &g_terminal;
    if (!t->pager_modes_set || t->fd < 0)
        return;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    if (TtyMayTouch()) {
        tcsetattr(t->fd, when, &t->user_modes);
        if (t->title_pushed) {
            WriteToScreen(kTitlePop, sizeof kTitlePop - 1);
            t->title_pushed = 0;
        }
        t->pager_modes_set = 0;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// On the way out, keys typed for the pager and not read must not reach the
// shell.
void PutUserModesBack()
{
    PutUserModesBack(TCSAFLUSH);
}

// Every other signal waits while a handler runs: blanking a prompt and
// giving the terminal back happen once, whole.
void SetHandler(int sig, void (*handler)(int), int flags = SA_RESTART)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigfillset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// Blanks the prompt showing, or else the cursor's row, and leaves the
// cursor at column 0 where it began, as Esc does, so that the shell's next
// line starts there.  Async-signal-safe.
void BlankPrompt()
{
    char seq[32] = "\x1b[";
    size_t n = 2;
    const int32_t length = g_terminal.prompt_length;
    int32_t columns, rows;
    if (length > 0 && TtyWindowSize(STDOUT_FILENO, &columns, &rows) && length > columns) {
        // Up from the prompt's last row to its first: the digits backwards.
        char digits[12];
        int count = 0;
        for (int32_t up = (length - 1) / columns; up > 0; up /= 10)
            digits[count++] = (char)('0' + up % 10);
        while (count > 0)
            seq[n++] = digits[--count];
        seq[n++] = 'A';
    } else {
        n = 0;
    }
    // Column 0, and everything from there to the end of the screen blank.
    static const char kFromColumnZero[] = "\r\x1b[J";
    for (size_t i = 0; i + 1 < sizeof kFromColumnZero; i++)
        seq[n++] = kFromColumnZero[i];
    WriteToScreen(seq, n);
}

// A signal that ends the process: while the pager has the terminal its
// prompt is blanked; the user's modes and title back; then the end the
// signal brings, once the handler returns and it is unblocked.
void OnEndingSignal(int sig)
{
    if (g_terminal.pager_modes_set && TtyMayTouch())
        BlankPrompt();
    PutUserModesBack();
    SetHandler(sig, SIG_DFL);
    raise(sig);
}

// Tells the pager that it goes on after a stop: it takes the terminal again
// and draws its page anew.  Async-signal-safe.
void NoteContinued()
{
    g_terminal.continued = 1;
    if (g_terminal.continue_pipe[1] >= 0) {
        const char c = 'c';
        (void)!write(g_terminal.continue_pipe[1], &c, 1);
    }
}

// Ctrl+Z, or a stop sent with kill (SIGTTIN, SIGTTOU as well): the user's
// modes and title back, then stop as the signal's default would.  The
// pager sets its modes again when it is continued, and at once when the
// stop did not happen: the system drops it for a process group that no
// shell watches (the first program of its session, as in `tmux new
// 'pairvex /?'`).
void OnStop(int sig)
{
    const int saved_errno = errno;
    PutUserModesBack();
    SetHandler(sig, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    kill(getpid(), sig);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
    SetHandler(sig, OnStop);
    NoteContinued();
    errno = saved_errno;
}

void OnContinue(int)
{
    const int saved_errno = errno;
    NoteContinued();
    errno = saved_errno;
}

void RestoreAtExit()
{
    PutUserModesBack();
}

}  // namespace

bool TtySignalEnds(int sig)
{
    switch (sig) {
    case SIGKILL: case SIGSTOP:                             // cannot be caught
    case SIGTSTP: case SIGTTIN: case SIGTTOU: case SIGCONT: // stop or continue
    case SIGCHLD: case SIGURG: case SIGWINCH:               // ignored by default
        return false;
    default:
        return true;
    }
}

namespace {

// The stops the help gives the terminal back before: Ctrl+Z's, and those
// of a background job's reading and writing, which only kill sends it.
const int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void InstallHandlers()
{
    TerminalState *t = &g_terminal;
    if (t->handlers_installed)
        return;
    t->handlers_installed = true;
    atexit(RestoreAtExit);
    if (pipe2(t->continue_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        t->continue_pipe[0] = t->continue_pipe[1] = -1;
    // Every signal the process would die of; one the parent made us ignore
    // stays ignored, and one that has a handler already keeps it.  Numbers
    // the C library keeps for itself refuse the handler.
    for (int sig = 1; sig <= SIGRTMAX; sig++) {
        struct sigaction old;
        if (!TtySignalEnds(sig) || sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        SetHandler(sig, OnEndingSignal);
    }
    for (const int sig : kStopSignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            SetHandler(sig, OnStop);
    }
    SetHandler(SIGCONT, OnContinue);
}

// Waits, every signal open, until the process may set the terminal's modes:
// in the background the system stops it here (SIGTTOU, at its default for
// the wait) until it is brought to the foreground, and a signal that ends
// it meanwhile ends it then and there, the terminal untouched.  It sets
// the modes it finds, which changes nothing; a continue interrupts the
// call (SIGCONT without SA_RESTART), so that modes read in the background,
// perhaps the shell's line editor's, are never set.  False when the
// terminal refuses: a process group in the background that no shell
// watches.
bool WaitForForeground(int fd)
{
    struct sigaction ttou;
    sigaction(SIGTTOU, nullptr, &ttou);
    if (ttou.sa_handler == OnStop)
        SetHandler(SIGTTOU, SIG_DFL);
    SetHandler(SIGCONT, OnContinue, 0);
    int r;
    do {
        struct termios now;
        r = tcgetattr(fd, &now);
        if (r == 0)
            r = tcsetattr(fd, TCSANOW, &now);
    } while (r != 0 && errno == EINTR);
    SetHandler(SIGCONT, OnContinue);
    sigaction(SIGTTOU, &ttou, nullptr);
    return r == 0;
}

// Empties the pipe that a continue writes to.
void DrainContinuePipe()
{
    char buf[16];
    while (read(g_terminal.continue_pipe[0], buf, sizeof buf) > 0) {
    }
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

// Waits, neither reading nor writing the terminal, until the process is
// the foreground again or the terminal is gone, up to timeout_ms (-1: no
// limit).  False when the time ran out.
bool TtyAwaitForeground(int timeout_ms)
{
    const int64_t deadline = NowMs() + timeout_ms;
    while (TtyHolder() == kTtyOthers) {
        const int64_t left = deadline - NowMs();
        if (timeout_ms >= 0 && left <= 0)
            return false;
        AwaitContinue(timeout_ms < 0 || left > kBackgroundLookMs ? kBackgroundLookMs : (int)left);
    }
    return true;
}

}  // namespace

int TtyFd()
{
    if (g_terminal.fd == -2)
        g_terminal.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return g_terminal.fd;
}

// The session of a terminal is known only through the controlling terminal
// of the process asking: another terminal, or a file, gives none.
bool TtyIsStandardInAndOut()
{
    return TtyFd() >= 0 && tcgetsid(STDIN_FILENO) >= 0 && tcgetsid(STDOUT_FILENO) >= 0;
}

TtyHolderKind TtyHolder()
{
    const int fd = g_terminal.fd;
    if (fd < 0)
        return kTtyGone;
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground < 0)
        return kTtyGone;
    return foreground == getpgrp() ? kTtyOurs : kTtyOthers;
}

bool TtyMayTouch()
{
    return TtyHolder() == kTtyOurs;
}

bool TtyWindowSize(int fd, int32_t *columns, int32_t *rows)
{
    struct winsize ws;
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    *columns = ws.ws_col;
    *rows = ws.ws_row;
    return true;
}

bool TtyTake()
{
    TerminalState *t = &g_terminal;
    const int fd = TtyFd();
    if (fd < 0)
        return false;
    InstallHandlers();
    // No signal between setting the modes and noting it, or a stop could
    // leave the pager's modes behind.  SIGTTOU stays open: moved to the
    // background since the wait, the process stops as any program that sets
    // the terminal's modes there does, instead of taking the terminal from
    // the shell.  A parent that ignores SIGTTOU lets the system allow it:
    // the process then waits for the foreground by looking.
    sigset_t all, old;
    sigfillset(&all);
    sigdelset(&all, SIGTTOU);
    for (;;) {
        if (!WaitForForeground(fd))
            return false;
        TtyAwaitForeground(kForever);
        sigprocmask(SIG_BLOCK, &all, &old);
        if (TtyMayTouch())
            break;
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }
    bool ok = true;
    if (!t->pager_modes_set)
        ok = tcgetattr(fd, &t->user_modes) == 0;
    if (ok) {
        struct termios raw = t->user_modes;
        raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // TCSANOW keeps bytes typed ahead: they belong to the keyboard.
        int r;
        while ((r = tcsetattr(fd, TCSANOW, &raw)) != 0 && errno == EINTR) {
        }
        ok = r == 0;
        if (ok)
            t->pager_modes_set = 1;
    }
    if (ok && !t->title_pushed) {
        fflush(stdout);
        WriteToScreen(kTitlePush, sizeof kTitlePush - 1);
        t->title_pushed = 1;
    }
    // A stop before now changed nothing that was drawn.
    if (ok)
        t->continued = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

void TtyGiveBack()
{
    PutUserModesBack();
}

void TtyMarkPrompt(int32_t length)
{
    g_terminal.prompt_length = length;
}

bool TtyContinued()
{
    // Continued in the background: wait for the foreground.
    return g_terminal.continued && TtyHolder() != kTtyOthers;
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

void TtyHangUp()
{
    PutUserModesBack();
    SetHandler(SIGHUP, SIG_DFL);
    kill(getpid(), SIGHUP);
    _exit(128 + SIGHUP);  // SIGHUP blocked: end as it would have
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
    const int64_t deadline = NowMs() + timeout_ms;
    int r;
    do {
        const int64_t left = deadline - NowMs();
        r = poll(p, count, timeout_ms < 0 ? -1 : left > 0 ? (int)left : 0);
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

int TtyReadByte(int timeout_ms)
{
    const int fd = TtyFd();
    if (fd < 0)
        return kInputEnd;
    // A byte typed while another job has the terminal is that job's.
    const int64_t start = NowMs();
    if (!TtyAwaitForeground(timeout_ms))
        return kInputNone;
    if (g_terminal.continued)
        return kInputContinued;
    const int64_t left = timeout_ms - (NowMs() - start);
    const int polled = PollInput(fd, timeout_ms < 0 ? -1 : left > 0 ? (int)left : 0);
    if (polled < 0)
        return polled;
    unsigned char c;
    ssize_t n;
    do {
        n = read(fd, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 ? (int)c : (int)kInputEnd;
}

bool TtyInputWaiting()
{
    const int fd = TtyFd();
    if (fd < 0)
        return true;
    return TtyHolder() != kTtyOthers && PollInput(fd, 0) == 1;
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
        polled = PollInput(fd, -1);
    } while (polled == kInputContinued);
}
