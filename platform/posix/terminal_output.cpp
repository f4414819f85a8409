// The one writer to the terminal: the pager's page held whole, then written
// out only while the process is the terminal's foreground job, asked again
// before each piece.
#include "platform/posix/terminal.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include "platform/posix/terminal_state.h"

namespace {

// More than the pager ever writes at once: the whole help with a colour
// sequence on every line is about 3 KB, a page in the widest and tallest
// window no more, since rows are blanked by sequences, not spaces.
enum { kHeldMax = 16384 };

// What the pager wrote and the terminal has not had yet.  One record for
// the process, as the terminal's is.
struct HeldOutput {
    char bytes[kHeldMax];
    size_t count;
};

HeldOutput g_held = {{}, 0};

// Writes the bytes while the process may touch the terminal, asking before
// each piece; output stopped by Ctrl+S is waited for by looking, so that a
// stop or a move to the background meanwhile is seen before the next
// piece.  False when the rest was dropped (in the background, or the
// terminal failed).
bool WriteWhileOurs(const char *bytes, size_t count)
{
    const int fd = TtyFd();
    while (count > 0) {
        if (fd < 0 || !TtyMayTouch())
            return false;
        const ssize_t n = write(fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= (size_t)n;
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd p = {fd, POLLOUT, 0};
            poll(&p, 1, kBackgroundLookMs);
        } else if (n >= 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteWithoutWaiting(const char *bytes, size_t count)
{
    const int fd = g_terminal.fd;
    while (count > 0 && fd >= 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= (size_t)n;
        } else if (n >= 0 || errno != EINTR) {
            return false;
        }
    }
    return count == 0;
}

void TtyHold(const char *bytes, size_t count)
{
    HeldOutput *h = &g_held;
    while (count > 0) {
        if (h->count == kHeldMax)
            TtyWriteOut();
        const size_t room = kHeldMax - h->count;
        const size_t k = count < room ? count : room;
        memcpy(h->bytes + h->count, bytes, k);
        h->count += k;
        bytes += k;
        count -= k;
    }
}

void TtyWriteOut()
{
    WriteWhileOurs(g_held.bytes, g_held.count);
    g_held.count = 0;
}

size_t TtyHeld(const char **bytes)
{
    *bytes = g_held.bytes;
    return g_held.count;
}

void TtyDropHeld()
{
    g_held.count = 0;
}
