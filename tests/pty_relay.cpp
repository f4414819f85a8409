// A terminal between the terminal it runs in and a program, for the tests
// of slow links and silent terminals: the program gets a terminal of its
// own (a pseudo-terminal of the same size and modes), and every byte passes
// through, except that
//   -d MS    what is typed (keys, the terminal's answers) arrives MS later;
//   -r       the terminal's cursor-position reports never arrive;
//   -q FILE  the number of cursor-position queries the program sent is
//            written to FILE at the end;
//   -H       nothing is relayed: the terminal has hung up before the
//            program starts (its other end closed), and the program's
//            standard output is that terminal, in a session of its own
//            with no controlling terminal; its standard input and error
//            are the relay's.
// The exit code is the program's (128 + the signal that ended it).
//
//   pty_relay [-d MS] [-r] [-q FILE] [-H] PROGRAM [ARG...]
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <deque>
#include <string>

namespace {

struct Delayed {
    int64_t due_ms;
    std::string bytes;
};

volatile sig_atomic_t resized;

void OnResize(int)
{
    resized = 1;
}

int64_t NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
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

// The length of the cursor-position report ESC [ digits ; digits R at the
// start of text, 0 when there is none there.
size_t ReportAt(const std::string &text, size_t at)
{
    size_t i = at;
    if (text.compare(i, 2, "\x1b[") != 0)
        return 0;
    i += 2;
    for (int part = 0; part < 2; part++) {
        const size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            i++;
        if (i == digits || i == text.size() || text[i] != (part == 0 ? ';' : 'R'))
            return 0;
        i++;
    }
    return i - at;
}

// Reports are dropped whole within one read; the terminal writes each in
// one piece.
std::string DropReports(const std::string &text)
{
    std::string kept;
    for (size_t i = 0; i < text.size();) {
        const size_t n = ReportAt(text, i);
        if (n == 0)
            kept += text[i++];
        else
            i += n;
    }
    return kept;
}

void CopyWindowSize(int from, int to)
{
    struct winsize ws;
    if (ioctl(from, TIOCGWINSZ, &ws) == 0)
        ioctl(to, TIOCSWINSZ, &ws);
}

int Usage()
{
    fprintf(stderr, "usage: pty_relay [-d MS] [-r] [-q FILE] [-H] PROGRAM [ARG...]\n");
    return 2;
}

int ExitCodeOf(int status)
{
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// -H: the program writes to a terminal that hung up.
int RunOnHungUpTerminal(int master, char **program)
{
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        perror("pty_relay: pseudo-terminal");
        return 2;
    }
    close(master);
    const pid_t child = fork();
    if (child < 0) {
        perror("pty_relay: fork");
        return 2;
    }
    if (child == 0) {
        setsid();
        dup2(slave, STDOUT_FILENO);
        execvp(program[0], program);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return ExitCodeOf(status);
}

}  // namespace

int main(int argc, char **argv)
{
    int delay_ms = 0;
    bool drop_reports = false;
    const char *query_file = nullptr;
    bool hung_up = false;
    int opt;
    while ((opt = getopt(argc, argv, "+d:rq:H")) != -1) {
        if (opt == 'd')
            delay_ms = (int)strtol(optarg, nullptr, 10);
        else if (opt == 'r')
            drop_reports = true;
        else if (opt == 'q')
            query_file = optarg;
        else if (opt == 'H')
            hung_up = true;
        else
            return Usage();
    }
    if (optind >= argc)
        return Usage();

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        perror("pty_relay: pseudo-terminal");
        return 2;
    }
    if (hung_up)
        return RunOnHungUpTerminal(master, argv + optind);
    const char *slave_name = ptsname(master);
    struct termios outer_modes;
    const bool outer_is_terminal = tcgetattr(STDIN_FILENO, &outer_modes) == 0;

    const pid_t child = fork();
    if (child < 0) {
        perror("pty_relay: fork");
        return 2;
    }
    if (child == 0) {
        setsid();
        const int slave = open(slave_name, O_RDWR);
        if (slave < 0)
            _exit(127);
        ioctl(slave, TIOCSCTTY, 0);
        if (outer_is_terminal)
            tcsetattr(slave, TCSANOW, &outer_modes);
        CopyWindowSize(STDIN_FILENO, slave);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2)
            close(slave);
        execvp(argv[optind], argv + optind);
        _exit(127);
    }

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnResize;
    sigaction(SIGWINCH, &sa, nullptr);
    if (outer_is_terminal) {
        struct termios raw = outer_modes;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }

    std::deque<Delayed> typed;
    std::string tail;  // the end of the output so far, for queries cut in two
    long queries = 0;
    bool input_open = true;
    for (;;) {
        if (resized) {
            resized = 0;
            CopyWindowSize(STDIN_FILENO, master);
        }
        const int64_t now = NowMs();
        while (!typed.empty() && typed.front().due_ms <= now) {
            WriteAll(master, typed.front().bytes.data(), typed.front().bytes.size());
            typed.pop_front();
        }
        int wait = -1;
        if (!typed.empty())
            wait = (int)(typed.front().due_ms - now);
        struct pollfd p[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int r = poll(p, input_open ? 2 : 1, wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            break;
        char buf[4096];
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                break;  // the program and everything it started are gone
            WriteAll(STDOUT_FILENO, buf, (size_t)n);
            std::string seen = tail + std::string(buf, (size_t)n);
            for (size_t at = 0; (at = seen.find("\x1b[6n", at)) != std::string::npos; at += 4)
                queries++;
            tail = seen.size() > 3 ? seen.substr(seen.size() - 3) : seen;
        }
        if (input_open && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                input_open = false;
                continue;
            }
            std::string bytes(buf, (size_t)n);
            if (drop_reports)
                bytes = DropReports(bytes);
            if (!bytes.empty())
                typed.push_back({NowMs() + delay_ms, bytes});
        }
    }

    if (outer_is_terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &outer_modes);
    int status = 0;
    waitpid(child, &status, 0);
    if (query_file) {
        FILE *f = fopen(query_file, "w");
        if (f) {
            fprintf(f, "%ld\n", queries);
            fclose(f);
        }
    }
    return ExitCodeOf(status);
}
