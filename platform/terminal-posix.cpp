// The controlling terminal for the Linux console stand-ins.
#include "platform/terminal-posix.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// The whole report must arrive within this time, counted once from when the request is written,
// not per byte.
const int kReportTimeoutMs = 150;

// Holds -2 until TtyFd first runs, then the descriptor or -1; opening /dev/tty is tried only once.
int tty_fd = -2;              // -2 not opened yet
// Counts TtyRawBegin calls not yet ended; the modes change only when it goes from 0 to 1 and from
// 1 to 0.
int raw_depth;
struct termios original_mode;
int16_t have_original_mode;
// Once set, TtyQueryCursor returns 0 at once instead of sending the request again.
int16_t report_unanswered;    // the terminal once did not answer at all

// A ring of keyboard bytes: key_head is the oldest, key_count how many follow it; a push into a
// full queue drops the bytes.
unsigned char key_queue[512];
int key_head, key_count;

// TCSAFLUSH here also drops unread input, unlike TtyRawEnd's TCSANOW; this path runs only when the
// process is ending.
void RestoreOriginalMode()
{
    if (have_original_mode && tty_fd >= 0)
        tcsetattr(tty_fd, TCSAFLUSH, &original_mode);
}

void RestoreAtExit()
{
    if (raw_depth > 0)
        RestoreOriginalMode();
}

// After restoring, the default action is put back and the signal raised again, so the process
// still ends by that same signal.
void RestoreOnSignal(int sig)
{
    if (raw_depth > 0)
        RestoreOriginalMode();
    signal(sig, SIG_DFL);
    raise(sig);
}

// The first TtyRawBegin calls this before it changes any mode, so exit and the listed signals
// restore whatever raw mode is set afterwards.
void InstallRestorers()
{
    static int16_t installed;
    if (installed)
        return;
    installed = 1;
    atexit(RestoreAtExit);
    static const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int sig : signals) {
        struct sigaction sa, old;
        // A signal the parent made us ignore stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        memset(&sa, 0, sizeof sa);
        sa.sa_handler = RestoreOnSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

// A monotonic clock, so a change to the wall clock cannot move the report deadline.
int64_t NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Reads one byte from the terminal itself, waiting up to timeout_ms.
int ReadTtyByte(int timeout_ms)
{
    const int fd = TtyFd();
    if (fd < 0)
        return -2;
    struct pollfd p = {fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeout_ms);
    } while (r < 0 && errno == EINTR);
    // Returns -1 on a timeout or a poll error; -2 means no terminal, end of input or a failed
    // read.
    if (r <= 0)
        return -1;
    unsigned char c;
    ssize_t n;
    do {
        n = read(fd, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 ? c : -2;
}

}  // namespace

int TtyFd()
{
    if (tty_fd == -2)
        tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return tty_fd;
}

int16_t TtyRawBegin()
{
    const int fd = TtyFd();
    if (fd < 0)
        return 0;
    // Only the outermost begin saves the modes, so a nested begin cannot capture raw mode as the
    // mode to restore.
    if (raw_depth == 0) {
        if (tcgetattr(fd, &original_mode) != 0)
            return 0;
        have_original_mode = 1;
        InstallRestorers();
        struct termios raw = original_mode;
        raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // TCSANOW keeps bytes typed ahead: they belong to the keyboard.
        if (tcsetattr(fd, TCSANOW, &raw) != 0)
            return 0;
    }
    raw_depth++;
    return 1;
}

void TtyRawEnd()
{
    if (raw_depth > 0 && --raw_depth == 0 && have_original_mode)
        tcsetattr(tty_fd, TCSANOW, &original_mode);
}

int16_t TtyQueryCursor(int32_t *x, int32_t *y)
{
    if (report_unanswered || !TtyRawBegin())
        return 0;
    static const char request[] = "\x1b[6n";
    int16_t done = 0;
    int16_t heard = 0;
    ReportScanner s;
    ReportScannerReset(&s);
    if (write(tty_fd, request, sizeof request - 1) == (ssize_t)(sizeof request - 1)) {
        // Each wait gets what is left of the deadline: if 100 ms of the 150 have passed, the next
        // poll waits at most 50 ms.
        const int64_t deadline = NowMs() + kReportTimeoutMs;
        while (!done) {
            const int64_t left = deadline - NowMs();
            const int c = left > 0 ? ReadTtyByte((int)left) : -1;
            if (c < 0)
                break;
            heard = 1;
            done = ReportScannerFeed(&s, (unsigned char)c);
            // Bytes that turned out not to be the report go to the key queue in arrival order;
            // clearing spill_count keeps them from being pushed twice.
            KeyQueuePush(s.spill, s.spill_count);
            s.spill_count = 0;
        }
    }
    // On a timeout, a half-received report is handed back as keys as well.
    if (!done) {
        ReportScannerGiveUp(&s);
        KeyQueuePush(s.spill, s.spill_count);
    }
    TtyRawEnd();
    // This is set only when not a single byte came back; a terminal that answers with garbage is
    // asked again next time.
    if (!heard)
        report_unanswered = 1;  // do not make every later query wait too
    if (!done)
        return 0;
    *x = s.column - 1;
    *y = s.row - 1;
    return 1;
}

int TtyReadByte(int timeout_ms)
{
    // Queued bytes come first, so keys typed during a cursor query keep their order relative to
    // later keys.
    const int queued = KeyQueuePop();
    return queued >= 0 ? queued : ReadTtyByte(timeout_ms);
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
    // Steps the head back one place, wrapping around: a head of 0 becomes 511.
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

// Accepts ESC, '[', row digits, ';', column digits, then 'R'. A ';' needs at least one row digit
// before it, and an 'R' needs at least one column digit. A byte that does not fit spills
// everything held and is then fed again from the empty state. That second call returns at once, so
// an ESC inside garbage can still start a new report.
int16_t ReportScannerFeed(ReportScanner *s, unsigned char byte)
{
    const int n = s->held_count;
    const int16_t digit = byte >= '0' && byte <= '9';
    // Held bytes are bounded by the buffer, numbers by their value too
    // (leading zeros make long numbers of small value).
    const int16_t room = n < (int)sizeof s->held;
    int16_t keep = 0;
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
        // Not a report after all: what was held, and then this byte afresh.
        const int16_t had = n > 0;
        ReportScannerGiveUp(s);
        if (had)
            return ReportScannerFeed(s, byte);
        Spill(s, byte);
        return 0;
    }
    // The 'R' is not stored; row and column stay set so the caller can read them.
    if (byte == 'R') {
        s->held_count = 0;
        s->phase = 0;
        return 1;
    }
    s->held[s->held_count++] = byte;
    if (byte == ';')
        s->phase = 1;
    else if (digit && s->phase == 0)
        s->row = s->row * 10 + (byte - '0');
    else if (digit)
        s->column = s->column * 10 + (byte - '0');
    return 0;
}

// ---- colours --------------------------------------------------------------

// Console colour bits are blue, green, red; the terminal's are red, green,
// blue.
static int AnsiColour(int bits)
{
    // Swaps bits 0 and 2: console 1 (blue) gives 4, console 4 (red) gives 1, and green (2) stays.
    return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0);
}

// Only the low byte is used: bit 3 of each half selects the bright range. For example, 0x1E gives
// fg 0xE, which is 90 + 3 = 93, and bg 1, which is 40 + 4 = 44, so the output is ESC[93;44m.
// Returns snprintf's result.
int FormatSgr(uint16_t attribute, char *out, size_t size)
{
    attribute &= 0xFF;
    if (attribute == 0x07)
        return snprintf(out, size, "\x1b[0m");
    const int fg = attribute & 0x0F, bg = attribute >> 4;
    return snprintf(out, size, "\x1b[%d;%dm", (fg & 8 ? 90 : 30) + AnsiColour(fg),
                    (bg & 8 ? 100 : 40) + AnsiColour(bg));
}
