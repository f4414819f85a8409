// Linux stand-ins for the console functions, over a terminal.  Handles are
// the standard descriptors plus one, so that 0 stays the empty handle.
// Escape sequences go only to a handle that is a terminal.  The cursor's
// place comes from what was written (terminal-posix.h), and the terminal
// is asked only when that is not known.
#include "platform/platform.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/terminal.h"

namespace {

uint16_t current_attribute = 0x07;
char current_title[1024];

int FdOf(PlatHandle handle)
{
    return handle > 0 ? (int)(handle - 1) : -1;
}

// The descriptor of a handle that is a terminal, else -1 (errno set).
int TerminalFd(PlatHandle handle)
{
    const int fd = FdOf(handle);
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    return isatty(fd) ? fd : -1;
}

bool WriteAll(int fd, const char *bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= (size_t)n;
    }
    return true;
}

// A control sequence goes after the text already written through standard
// output, which the run-time library may still hold.
bool WriteSequence(int fd, const char *seq, size_t count)
{
    fflush(stdout);
    return WriteAll(fd, seq, count);
}

}  // namespace

bool PlatAllocConsole()
{
    return false;  // the process has its terminal, or none can be made
}

void PlatFreeConsole()
{
}

PlatHandle PlatGetStdHandle(PlatStdHandle which)
{
    const int fd = (int)which;
    return fcntl(fd, F_GETFD) == -1 ? 0 : fd + 1;
}

bool PlatWriteFile(PlatHandle handle, const char *bytes, uint32_t count)
{
    const int fd = FdOf(handle);
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    if (!WriteAll(fd, bytes, count))
        return false;
    if (fd == STDOUT_FILENO && isatty(fd))
        TrackerWrote(bytes, count);
    return true;
}

uint32_t PlatGetLastError()
{
    return (uint32_t)errno;
}

char *PlatSystemMessage(uint32_t code)
{
    static char text[256];
    snprintf(text, sizeof text, "%s", strerror((int)code));
    return text;
}

void PlatFreeSystemMessage(char *)
{
}

void PlatMessageBox(const char *text, const char *caption)
{
    fprintf(stderr, "%s: %s\n", caption, text);
}

// A terminal has no system library to look its window up in.
PlatModule PlatLoadLibrary(const char *)
{
    return 0;
}

PlatGetWindowFn PlatGetProcAddress(PlatModule, const char *)
{
    return nullptr;
}

void PlatFreeLibrary(PlatModule)
{
}

// A terminal's title cannot be read back: this is the last one set.
uint32_t PlatGetConsoleTitle(char *buf, uint32_t size)
{
    if (size == 0)
        return 0;
    snprintf(buf, size, "%s", current_title);
    return (uint32_t)strlen(buf);
}

void PlatSetConsoleTitle(const char *title)
{
    snprintf(current_title, sizeof current_title, "%s", title);
    if (!isatty(STDOUT_FILENO))
        return;
    char seq[1100];
    const int n = snprintf(seq, sizeof seq, "\x1b]0;%s\x07", current_title);
    WriteSequence(STDOUT_FILENO, seq, (size_t)n < sizeof seq ? (size_t)n : sizeof seq - 1);
}

PlatWindow PlatFindWindow(const char *, const char *)
{
    return 0;  // a terminal has no window of its own to find
}

void PlatRemoveWindowIcon(PlatWindow, bool)
{
}

uint32_t PlatTickCount()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

uint32_t PlatProcessId()
{
    return (uint32_t)getpid();
}

void PlatSleep(uint32_t milliseconds)
{
    struct timespec ts = {(time_t)(milliseconds / 1000), (long)(milliseconds % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool PlatGetWindowSize(PlatHandle handle, int32_t *columns, int32_t *rows)
{
    const int fd = TerminalFd(handle);
    return fd >= 0 && TtyWindowSize(fd, columns, rows);
}

// Window and buffer are the terminal's size; the cursor is where the text
// written put it, or, when that is not known, where the terminal reports
// it; the attribute is the last one set.
bool PlatGetScreenInfo(PlatHandle handle, PlatScreenInfo *info)
{
    int32_t columns, rows, x, y;
    const int fd = TerminalFd(handle);
    if (fd < 0 || !TtyWindowSize(fd, &columns, &rows))
        return false;
    if (!TrackerCursor(&x, &y)) {
        fflush(stdout);  // the cursor must have passed everything written
        if (!TtyQueryCursor(&x, &y))
            return false;
        TrackerPlace(x, y);
    }
    info->size_x = (int16_t)columns;
    info->size_y = (int16_t)rows;
    info->cursor_x = (int16_t)x;
    info->cursor_y = (int16_t)y;
    info->attributes = current_attribute;
    info->left = 0;
    info->top = 0;
    info->right = (int16_t)(columns - 1);
    info->bottom = (int16_t)(rows - 1);
    return true;
}

bool PlatSetTextAttribute(PlatHandle handle, uint16_t attribute)
{
    const int fd = TerminalFd(handle);
    if (fd < 0)
        return false;
    char seq[32];
    const int n = FormatSgr(attribute, seq, sizeof seq);
    if (!WriteSequence(fd, seq, (size_t)n))
        return false;
    current_attribute = attribute;
    return true;
}

bool PlatSetCursorPosition(PlatHandle handle, int32_t x, int32_t y)
{
    int32_t columns, rows;
    const int fd = TerminalFd(handle);
    if (fd < 0 || !TtyWindowSize(fd, &columns, &rows))
        return false;
    if (x < 0 || y < 0 || x >= columns || y >= rows) {
        errno = EINVAL;
        return false;
    }
    char seq[32];
    const int n = snprintf(seq, sizeof seq, "\x1b[%d;%dH", (int)y + 1, (int)x + 1);
    if (!WriteSequence(fd, seq, (size_t)n))
        return false;
    TrackerPlace(x, y);
    return true;
}

// A terminal has no cells to fill by position: it clears with
// PlatTerminalClear instead.
bool PlatFillCharacter(PlatHandle, char, uint32_t, int32_t, int32_t)
{
    errno = ENOTSUP;
    return false;
}

bool PlatFillAttribute(PlatHandle, uint16_t, uint32_t, int32_t, int32_t)
{
    errno = ENOTSUP;
    return false;
}

// A terminal keeps the cursor in the last column until the next character.
bool PlatWrapsAtOnce(PlatHandle)
{
    return false;
}

// ---- terminal -------------------------------------------------------------

// ESC [ 2 J blanks the screen and keeps the history (ESC [ 3 J would wipe
// it); the blank cells take the background in force.
bool PlatTerminalClear(PlatHandle handle)
{
    const int fd = TerminalFd(handle);
    if (fd < 0 || !WriteSequence(fd, "\x1b[H\x1b[2J", 7))
        return false;
    TrackerPlace(0, 0);
    return true;
}

bool PlatTerminalBlankRestOfRow(PlatHandle handle)
{
    const int fd = TerminalFd(handle);
    return fd >= 0 && WriteSequence(fd, "\x1b[K", 3);
}

// Up over the rows the prompt took, to its start, then blank everything
// below: relative moves only, whatever the terminal says or does not say
// about where the cursor is.
bool PlatTerminalErasePrompt(PlatHandle handle, int32_t length)
{
    int32_t columns = 80, rows;
    const int fd = TerminalFd(handle);
    if (fd < 0)
        return false;
    TtyWindowSize(fd, &columns, &rows);
    const int32_t prompt_rows = length > 0 ? (length - 1) / columns + 1 : 1;
    char seq[32];
    const int n = snprintf(seq, sizeof seq, "\x1b[%dA\r\x1b[J", (int)prompt_rows);
    if (!WriteSequence(fd, seq, (size_t)n))
        return false;
    TrackerUpToColumnZero(prompt_rows);
    return true;
}
