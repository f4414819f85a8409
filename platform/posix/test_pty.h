// For the tests of the terminal: a pseudo-terminal as the controlling
// terminal of a session of the test's own, and its foreground handed
// between process groups.
#ifndef PAIRVEX_POSIX_TEST_PTY_H
#define PAIRVEX_POSIX_TEST_PTY_H

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

// A new pseudo-terminal made the controlling terminal of a new session, of
// which the calling process becomes the leader (it must lead no process
// group), in raw mode when asked (else in line mode with echo, as a shell
// leaves it); its other end in *master.  Ends the process with `code` when
// it cannot.
inline int NewSessionTerminal(int *master, bool raw_mode, int code)
{
    *master = posix_openpt(O_RDWR | O_NOCTTY);
    if (*master < 0 || grantpt(*master) != 0 || unlockpt(*master) != 0 || setsid() < 0)
        _exit(code);
    const int slave = open(ptsname(*master), O_RDWR);  // the first: the controlling one
    struct termios modes;
    if (slave < 0 || tcgetattr(slave, &modes) != 0)
        _exit(code);
    if (raw_mode)
        cfmakeraw(&modes);
    else
        modes.c_lflag |= ICANON | ECHO;
    tcsetattr(slave, TCSANOW, &modes);
    return slave;
}

// For a child that holds the test's pipes open: it ends when the process
// that made it does, so that a failed test waits for nothing.
inline void EndWithParent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Waits until the terminal's foreground is the group.
inline void AwaitForegroundOf(int fd, pid_t group)
{
    while (tcgetpgrp(fd) != group)
        usleep(1000);
}

#endif
