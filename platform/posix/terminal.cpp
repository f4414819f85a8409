// The controlling terminal for the Linux console stand-ins.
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

const int kReportTimeoutMs = 150;

int tty_fd = -2;              // -2 not opened yet

// The pager's modes and the user's.  The signal handlers read these.
struct termios user_modes;
volatile sig_atomic_t pager_modes_set;
volatile sig_atomic_t title_pushed;    // the user's title is on the terminal's stack
volatile sig_atomic_t prompt_length;   // of the prompt showing, 0 for none
volatile sig_atomic_t continued;
int continue_pipe[2] = {-1, -1};  // written when the process goes on after a stop, to wake a wait

// The title stack of xterm, VTE terminals, kitty and tmux: the title is
// pushed before the pager sets its own and popped on the way out.  Other
// terminals ignore both, and keep the pager's title.
const char kTitlePush[] = "\x1b[22;0t\x1b]0;Pairvex\x07";
const char kTitlePop[] = "\x1b[23;0t";

bool report_unanswered;       // the terminal once did not answer at all
int reports_owed;             // asked for and not read yet

unsigned char key_queue[512];
int key_head, key_count;

CursorTrack tracker;

// ---- modes and signals ----------------------------------------------------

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

// The user's modes and title again, SIGTTOU blocked; `when` as for
// tcsetattr.  Async-signal-safe: the handlers call it.
void PutUserModesBack(int when)
{
    if (!pager_modes_set || tty_fd < 0)
        return;
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    tcsetattr(tty_fd, when, &user_modes);
    if (title_pushed) {
        WriteToScreen(kTitlePop, sizeof kTitlePop - 1);
        title_pushed = 0;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    pager_modes_set = 0;
}

// On the way out, keys typed for the pager and not read must not reach the
// shell.
void PutUserModesBack()
{
    PutUserModesBack(TCSAFLUSH);
}

void SetHandler(int sig, void (*handler)(int), int flags = SA_RESTART)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// Blanks the prompt showing, or else the cursor's row, and leaves the
// cursor at column 0 where it began, as Esc does, so that the shell's next
// line starts there.  Async-signal-safe.
void BlankPrompt()
{
    char seq[32] = "\x1b[";
    size_t n = 2;
    const int32_t length = prompt_length;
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
    if (pager_modes_set)
        BlankPrompt();
    PutUserModesBack();
    SetHandler(sig, SIG_DFL);
    raise(sig);
}

// Tells the pager that it goes on after a stop: it takes the terminal again
// and draws its page anew.  Async-signal-safe.
void NoteContinued()
{
    continued = 1;
    if (continue_pipe[1] >= 0) {
        const char c = 'c';
        (void)!write(continue_pipe[1], &c, 1);
    }
}

// Ctrl+Z: the user's modes back, then stop as the signal's default would.
// The pager sets its modes again when it is continued, and at once when the
// stop did not happen: the system drops it for a process group that no
// shell watches (the first program of its session, as in `tmux new
// 'pairvex /?'`).
void OnStop(int)
{
    const int saved_errno = errno;
    PutUserModesBack();
    SetHandler(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    kill(getpid(), SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
    SetHandler(SIGTSTP, OnStop);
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

bool EndsProcess(int sig)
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

void InstallHandlers()
{
    static bool installed;
    if (installed)
        return;
    installed = true;
    atexit(RestoreAtExit);
    if (pipe2(continue_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        continue_pipe[0] = continue_pipe[1] = -1;
    // Every signal the process would die of; one the parent made us ignore
    // stays ignored, and one that has a handler already keeps it.  Numbers
    // the C library keeps for itself refuse the handler.
    for (int sig = 1; sig <= SIGRTMAX; sig++) {
        struct sigaction old;
        if (!EndsProcess(sig) || sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        SetHandler(sig, OnEndingSignal);
    }
    struct sigaction old;
    if (sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        SetHandler(SIGTSTP, OnStop);
    SetHandler(SIGCONT, OnContinue);
}

// Waits, every signal open, until the process may set the terminal's modes:
// in the background the system stops it here (SIGTTOU) until it is brought
// to the foreground, and a signal that ends it meanwhile ends it then and
// there, the terminal untouched.  It sets the modes it finds, which changes
// nothing; a continue interrupts the call (SIGCONT without SA_RESTART), so
// that modes read in the background, perhaps the shell's line editor's,
// are never set.  False when the terminal refuses: a process group in the
// background that no shell watches.
bool WaitForForeground(int fd)
{
    SetHandler(SIGCONT, OnContinue, 0);
    int r;
    do {
        struct termios now;
        r = tcgetattr(fd, &now);
        if (r == 0)
            r = tcsetattr(fd, TCSANOW, &now);
    } while (r != 0 && errno == EINTR);
    SetHandler(SIGCONT, OnContinue);
    return r == 0;
}

// The pager's modes, the user's kept, and with `title` the pager's title,
// the user's saved; in the foreground only.
bool TakeTerminal(bool title)
{
    const int fd = TtyFd();
    if (fd < 0)
        return false;
    InstallHandlers();
    if (!WaitForForeground(fd))
        return false;
    // No signal between setting the modes and noting it, or a stop could
    // leave the pager's modes behind.  SIGTTOU stays open: moved to the
    // background since the wait, the process stops as any program that sets
    // the terminal's modes there does, instead of taking the terminal from
    // the shell.
    sigset_t all, old;
    sigfillset(&all);
    sigdelset(&all, SIGTTOU);
    sigprocmask(SIG_BLOCK, &all, &old);
    bool ok = true;
    if (!pager_modes_set)
        ok = tcgetattr(fd, &user_modes) == 0;
    if (ok) {
        struct termios raw = user_modes;
        raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // TCSANOW keeps bytes typed ahead: they belong to the keyboard.
        int r;
        while ((r = tcsetattr(fd, TCSANOW, &raw)) != 0 && errno == EINTR) {
        }
        ok = r == 0;
        if (ok)
            pager_modes_set = 1;
    }
    if (ok && title && !title_pushed && isatty(STDOUT_FILENO)) {
        fflush(stdout);
        WriteToScreen(kTitlePush, sizeof kTitlePush - 1);
        title_pushed = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

int64_t NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Empties the pipe the SIGCONT handler writes to.
void DrainContinuePipe()
{
    char buf[16];
    while (read(continue_pipe[0], buf, sizeof buf) > 0) {
    }
}

// Waits up to timeout_ms (-1: no limit) for a byte from the terminal itself
// and reads it; wakes early when the process is continued.
int ReadTerminalByte(int timeout_ms)
{
    const int fd = TtyFd();
    if (fd < 0)
        return kInputEnd;
    struct pollfd p[2] = {{fd, POLLIN, 0}, {continue_pipe[0], POLLIN, 0}};
    const nfds_t count = continue_pipe[0] >= 0 ? 2 : 1;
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
    if (continue_pipe[0] >= 0 && (p[1].revents & POLLIN)) {
        DrainContinuePipe();
        return kInputContinued;
    }
    unsigned char c;
    ssize_t n;
    do {
        n = read(fd, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 ? (int)c : (int)kInputEnd;
}

}  // namespace

bool TtyWindowSize(int fd, int32_t *columns, int32_t *rows)
{
    struct winsize ws;
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    *columns = ws.ws_col;
    *rows = ws.ws_row;
    return true;
}

int TtyFd()
{
    if (tty_fd == -2)
        tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return tty_fd;
}

bool TtySetPagerModes()
{
    return TakeTerminal(true);
}

void TtyPromptShowing(int32_t length)
{
    prompt_length = length;
}

void TtyRestoreUserModes()
{
    PutUserModesBack();
}

bool TtyTakeContinued()
{
    if (!continued)
        return false;
    const int fd = TtyFd();
    if (fd >= 0 && tcgetpgrp(fd) != getpgrp())
        return false;  // continued in the background: wait for the foreground
    continued = 0;
    TrackerForget();  // the shell wrote on the screen meanwhile
    return true;
}

void TtyHangUp()
{
    PutUserModesBack();
    SetHandler(SIGHUP, SIG_DFL);
    kill(getpid(), SIGHUP);
    _exit(128 + SIGHUP);  // SIGHUP blocked: end as it would have
}

int NextInputByte(int timeout_ms)
{
    const int queued = KeyQueuePop();
    return queued >= 0 ? queued : ReadTerminalByte(timeout_ms);
}

bool TtyQueryCursor(int32_t *x, int32_t *y)
{
    const int fd = TtyFd();
    if (report_unanswered || fd < 0)
        return false;
    // The answer must come back unechoed and at once.
    const bool had_modes = pager_modes_set;
    if (!had_modes && !TakeTerminal(false))
        return false;
    static const char request[] = "\x1b[6n";
    bool done = false;
    bool heard = false;
    ReportScanner s;
    ReportScannerReset(&s);
    if (write(fd, request, sizeof request - 1) == (ssize_t)(sizeof request - 1)) {
        reports_owed++;
        const int64_t deadline = NowMs() + kReportTimeoutMs;
        while (!done) {
            const int64_t left = deadline - NowMs();
            const int c = left > 0 ? ReadTerminalByte((int)left) : kInputNone;
            if (c == kInputContinued)
                continue;
            if (c < 0)
                break;
            heard = true;
            done = ReportScannerFeed(&s, (unsigned char)c);
            KeyQueuePush(s.spill, s.spill_count);
            s.spill_count = 0;
        }
    }
    if (done)
        reports_owed--;
    else {
        ReportScannerGiveUp(&s);
        KeyQueuePush(s.spill, s.spill_count);
    }
    if (!had_modes)
        PutUserModesBack(TCSANOW);  // keys typed meanwhile stay for the keyboard
    if (!heard)
        report_unanswered = true;  // do not make every later query wait too
    if (!done)
        return false;
    *x = s.column - 1;
    *y = s.row - 1;
    return true;
}

bool TtyTakeOwedReport()
{
    if (reports_owed == 0)
        return false;
    reports_owed--;
    return true;
}

void KeyQueuePush(const unsigned char *bytes, int count)
{
    for (int i = 0; i < count && key_count < (int)sizeof key_queue; i++) {
        key_queue[(key_head + key_count) % sizeof key_queue] = bytes[i];
        key_count++;
    }
}

void KeyQueueUnread(unsigned char byte)
{
    if (key_count == (int)sizeof key_queue)
        return;
    key_head = (key_head + (int)sizeof key_queue - 1) % (int)sizeof key_queue;
    key_queue[key_head] = byte;
    key_count++;
}

int KeyQueuePop()
{
    if (key_count == 0)
        return -1;
    const int c = key_queue[key_head];
    key_head = (key_head + 1) % (int)sizeof key_queue;
    key_count--;
    return c;
}

int KeyQueueSize()
{
    return key_count;
}

// ---- report scanner -------------------------------------------------------

void ReportScannerReset(ReportScanner *s)
{
    memset(s, 0, sizeof *s);
}

static void Spill(ReportScanner *s, unsigned char byte)
{
    if (s->spill_count < (int)sizeof s->spill)
        s->spill[s->spill_count++] = byte;
}

void ReportScannerGiveUp(ReportScanner *s)
{
    for (int i = 0; i < s->held_count; i++)
        Spill(s, s->held[i]);
    s->held_count = 0;
    s->phase = 0;
    s->row = s->column = 0;
}

bool ReportScannerFeed(ReportScanner *s, unsigned char byte)
{
    const int n = s->held_count;
    const bool digit = byte >= '0' && byte <= '9';
    // Held bytes are bounded by the buffer, numbers by their value too
    // (leading zeros make long numbers of small value).
    const bool room = n < (int)sizeof s->held;
    bool keep = false;
    if (n == 0)
        keep = byte == 0x1b;
    else if (n == 1)
        keep = byte == '[';
    else if (digit)
        keep = room && (s->phase == 0 ? s->row : s->column) < 10000;
    else if (byte == ';')
        keep = room && s->phase == 0 && s->held[n - 1] != '[';
    else if (byte == 'R')
        keep = s->phase == 1 && s->held[n - 1] != ';';

    if (!keep) {
        // Not a report after all: what was held goes on, and this byte is
        // taken afresh, where only an ESC can begin a report.
        ReportScannerGiveUp(s);
        if (byte == 0x1b)
            s->held[s->held_count++] = byte;
        else
            Spill(s, byte);
        return false;
    }
    if (byte == 'R') {
        s->held_count = 0;
        s->phase = 0;
        return true;
    }
    s->held[s->held_count++] = byte;
    if (byte == ';')
        s->phase = 1;
    else if (digit && s->phase == 0)
        s->row = s->row * 10 + (byte - '0');
    else if (digit)
        s->column = s->column * 10 + (byte - '0');
    return false;
}

// ---- where the cursor is --------------------------------------------------

static void TrackNewRow(CursorTrack *t)
{
    if (t->y < t->rows - 1)
        t->y++;  // on the bottom row the screen scrolls instead
}

void CursorTrackText(CursorTrack *t, const char *bytes, size_t count)
{
    for (size_t i = 0; i < count && t->known; i++) {
        const unsigned char c = (unsigned char)bytes[i];
        if (c == '\r') {
            t->x = 0;
            t->pending_wrap = false;
        } else if (c == '\n') {
            if (t->newline_returns)
                t->x = 0;
            t->pending_wrap = false;
            TrackNewRow(t);
        } else if (c == '\b') {
            if (t->x > 0 && !t->pending_wrap)
                t->x--;
            t->pending_wrap = false;
        } else if (c == '\t') {
            const int32_t stop = (t->x / 8 + 1) * 8;
            t->x = stop < t->columns ? stop : t->columns - 1;
            t->pending_wrap = false;
        } else if (c == 0x07 || (c & 0xC0) == 0x80) {
            // a bell, or the rest of a UTF-8 character: no move
        } else if (c < 0x20 || c == 0x7f) {
            t->known = false;  // a control the tracker does not follow
        } else {
            if (t->pending_wrap) {
                t->x = 0;
                TrackNewRow(t);
                t->pending_wrap = false;
            }
            if (t->x == t->columns - 1)
                t->pending_wrap = true;
            else
                t->x++;
        }
    }
}

void TrackerWrote(const char *bytes, size_t count)
{
    CursorTrackText(&tracker, bytes, count);
}

void TrackerPlace(int32_t x, int32_t y)
{
    tracker.known = TtyWindowSize(STDOUT_FILENO, &tracker.columns, &tracker.rows);
    struct termios modes;
    tracker.newline_returns = tcgetattr(STDOUT_FILENO, &modes) != 0 ||
                              ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR));
    tracker.x = x < tracker.columns ? x : tracker.columns - 1;
    tracker.y = y < tracker.rows ? y : tracker.rows - 1;
    tracker.pending_wrap = false;
}

void TrackerUpToColumnZero(int32_t rows)
{
    tracker.y = tracker.y > rows ? tracker.y - rows : 0;
    tracker.x = 0;
    tracker.pending_wrap = false;
}

void TrackerForget()
{
    tracker.known = false;
}

bool TrackerCursor(int32_t *x, int32_t *y)
{
    int32_t columns, rows;
    if (!tracker.known || !TtyWindowSize(STDOUT_FILENO, &columns, &rows) ||
        columns != tracker.columns || rows != tracker.rows)
        return false;
    *x = tracker.x;
    *y = tracker.y;
    return true;
}

// ---- colours --------------------------------------------------------------

// Console colour bits are blue, green, red; the terminal's are red, green,
// blue.
static int AnsiColour(int bits)
{
    return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0);
}

int FormatSgr(uint16_t attribute, char *out, size_t size)
{
    attribute &= 0xFF;
    if (attribute == 0x07)
        return snprintf(out, size, "\x1b[0m");
    const int fg = attribute & 0x0F, bg = attribute >> 4;
    return snprintf(out, size, "\x1b[%d;%dm", (fg & 8 ? 90 : 30) + AnsiColour(fg),
                    (bg & 8 ? 100 : 40) + AnsiColour(bg));
}
