#include "platform/posix/terminal.h"

#include <gtest/gtest.h>

#include <signal.h>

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

}  // namespace
