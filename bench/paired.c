/* Paired wall time of two commands: runs them alternately, RUNS times
   each, the first of each pair taking turns, so that the machine's load
   falls on both alike; prints each command's median time of one run
   (fork, exec, exit, wait) and the median of the pairs' ratios, A / B.
     paired RUNS A-PROGRAM [ARGS...] -- B-PROGRAM [ARGS...]
   Output goes to /dev/null. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double RunOnce(char **argv)
{
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv);
        _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        fprintf(stderr, "paired: cannot run %s\n", argv[0]);
        exit(1);
    }
    return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

static int Ascending(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static double Median(double *values, int n)
{
    qsort(values, (size_t)n, sizeof *values, Ascending);
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: paired RUNS A [ARGS...] -- B [ARGS...]\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    char **a = argv + 2, **b = NULL;
    for (int i = 2; i < argc; i++)
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = NULL;
            b = argv + i + 1;
        }
    if (runs < 1 || b == NULL || b[0] == NULL) {
        fprintf(stderr, "usage: paired RUNS A [ARGS...] -- B [ARGS...]\n");
        return 2;
    }
    double *ta = malloc(sizeof(double) * (size_t)runs), *tb = malloc(sizeof(double) * (size_t)runs),
           *ratio = malloc(sizeof(double) * (size_t)runs);
    for (int i = 0; i < runs; i++) {
        if (i % 2) {
            tb[i] = RunOnce(b);
            ta[i] = RunOnce(a);
        } else {
            ta[i] = RunOnce(a);
            tb[i] = RunOnce(b);
        }
        ratio[i] = ta[i] / tb[i];
    }
    printf("%.1f %.1f %.3f\n", Median(ta, runs), Median(tb, runs), Median(ratio, runs));
    return 0;
}
