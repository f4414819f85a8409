// What the signal handlers run: giving the terminal back before a stop and
// before an ending signal ends the process, blanking the prompt showing,
// and noting a continue.  Everything in this file is async-signal-safe:
// system calls and the record's sig_atomic_t flags only, no stdio, no
// allocation, and no write that can wait (output stopped by Ctrl+S must
// not keep a signal from ending the process).
#include "platform/posix/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/prompt_erase.h"
#include "platform/posix/terminal_state.h"

namespace {

// Blanks the prompt showing, or else the cursor's row, and leaves the
// cursor at column 0 where it began, as Esc does, so that the shell's next
// line starts there.
void BlankPrompt()
{
    int32_t columns = 1, rows;
    if (!TtyWindowSize(STDOUT_FILENO, &columns, &rows))
        columns = 1 << 30;  // no size: one row, whatever the prompt's length
    char seq[kPromptEraseMax];
    const size_t n = FormatPromptErase(g_terminal.prompt_length, columns, false, seq);
    WriteWithoutWaiting(seq, n);
}

// A signal that ends the process: while the pager has the terminal its
// prompt is blanked; the user's modes and title back, without waiting for
// output stopped by Ctrl+S (keys typed and not read are dropped all the
// same); then the end the signal brings, once the handler returns and it
// is unblocked.
void OnEndingSignal(int sig)
{
    if (g_terminal.pager_modes_set && TtyMayTouch()) {
        BlankPrompt();
        tcflush(g_terminal.fd, TCIFLUSH);
    }
    PutUserModesBack(TCSANOW);
    SetHandler(sig, SIG_DFL, SA_RESTART);
    raise(sig);
}

// Tells the pager that it goes on after a stop: it takes the terminal again
// and draws its page anew.
void NoteContinued()
{
    g_terminal.continued = 1;
    if (g_terminal.continue_pipe[1] >= 0) {
        const char c = 'c';
        (void)!write(g_terminal.continue_pipe[1], &c, 1);
    }
}

void RestoreAtExit()
{
    PutUserModesBack(TCSAFLUSH);
}

// The stops the help gives the terminal back before: Ctrl+Z's, and those
// of a background job's reading and writing, which only kill sends it.
const int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

}  // namespace

void SetHandler(int sig, void (*handler)(int), int flags)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigfillset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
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
    PutUserModesBack(TCSAFLUSH);
    SetHandler(sig, SIG_DFL, SA_RESTART);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    kill(getpid(), sig);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
    SetHandler(sig, OnStop, SA_RESTART);
    NoteContinued();
    errno = saved_errno;
}

void OnContinue(int)
{
    const int saved_errno = errno;
    NoteContinued();
    errno = saved_errno;
}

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

// Not itself run by a handler: it installs them.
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
        SetHandler(sig, OnEndingSignal, SA_RESTART);
    }
    for (const int sig : kStopSignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            SetHandler(sig, OnStop, SA_RESTART);
    }
    SetHandler(SIGCONT, OnContinue, SA_RESTART);
}
