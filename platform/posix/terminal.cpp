// Whose the controlling terminal is, and its modes: taking it for the pager
// in the foreground and giving the user's modes and title back.
#include "platform/posix/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/terminal_state.h"

TerminalState g_terminal = {-2, {}, 0, 0, 0, 0, {-1, -1}, false};

namespace {

// The title stack of xterm, VTE terminals, kitty and tmux: the user's title
// is pushed before the pager sets its own and popped on the way out.  Other
// terminals ignore both, and keep the pager's title.
const char kTitlePush[] = "\x1b[22;0t\x1b]0;Pairvex\x07";
const char kTitlePop[] = "\x1b[23;0t";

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
        SetHandler(SIGTTOU, SIG_DFL, SA_RESTART);
    SetHandler(SIGCONT, OnContinue, 0);
    int r;
    do {
        struct termios now;
        r = tcgetattr(fd, &now);
        if (r == 0)
            r = tcsetattr(fd, TCSANOW, &now);
    } while (r != 0 && errno == EINTR);
    SetHandler(SIGCONT, OnContinue, SA_RESTART);
    sigaction(SIGTTOU, &ttou, nullptr);
    return r == 0;
}

}  // namespace

// Only by the foreground job: in the background the terminal is another's,
// whose shell put its own modes back when this process stopped; the
// pager's stay noted, to be given back once it is the foreground again.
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
            WriteWithoutWaiting(kTitlePop, sizeof kTitlePop - 1);
            t->title_pushed = 0;
        }
        t->pager_modes_set = 0;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// A standard stream that was closed is kept closed by the program's start
// (platform/posix/entry.cpp); the terminal is moved above them all the
// same, so that it is never taken for one.
int TtyFd()
{
    if (g_terminal.fd != -2)
        return g_terminal.fd;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(fd);
        fd = moved;
    }
    g_terminal.fd = fd < 0 ? -1 : fd;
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

bool TtyOthersHold()
{
    return TtyHolder() == kTtyOthers;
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
        // Pushed only when it went out whole, or the way out would pop the
        // user's own title off the stack.
        fflush(stdout);
        t->title_pushed = WriteWithoutWaiting(kTitlePush, sizeof kTitlePush - 1);
    }
    // A stop before now changed nothing that was drawn.
    if (ok)
        t->continued = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

// On the way out, keys typed for the pager and not read must not reach the
// shell.
void TtyGiveBack()
{
    PutUserModesBack(TCSAFLUSH);
}

void TtyMarkPrompt(int32_t length)
{
    g_terminal.prompt_length = length;
}

void TtyHangUp()
{
    PutUserModesBack(TCSANOW);
    SetHandler(SIGHUP, SIG_DFL, SA_RESTART);
    kill(getpid(), SIGHUP);
    _exit(128 + SIGHUP);  // SIGHUP blocked: end as it would have
}
