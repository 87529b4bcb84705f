// SPDX-License-Identifier: GPL-3.0-or-later
// Starts several programs in turn, round after round (so that a busy moment
// of the machine falls on all of them), each with standard input from a file
// and its output to /dev/null, and prints for each the minimum, median and
// maximum wall time of one run, its minor page faults and the ratio of its
// median to the first program's: the floor the others are held against.
// Usage: numora-start-timer ROUNDS INPUT PROGRAM [ARG]... [-- PROGRAM [ARG]...]...
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { MaxPrograms = 8 };

static int Compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s ROUNDS INPUT PROGRAM [ARG]... [-- PROGRAM [ARG]...]...\n",
                argv[0]);
        return 2;
    }
    const int rounds = atoi(argv[1]);
    const char* input = argv[2];
    char** programs[MaxPrograms];
    int count = 0;
    programs[count++] = argv + 3;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--") != 0) continue;
        argv[i] = NULL;
        if (i + 1 < argc && count < MaxPrograms) programs[count++] = argv + i + 1;
    }
    if (rounds < 1) return 2;
    double* times = calloc((size_t)rounds * count, sizeof *times);
    double* faults = calloc((size_t)rounds * count, sizeof *faults);
    if (!times || !faults) return 2;

    for (int r = 0; r < rounds; ++r) {
        for (int p = 0; p < count; ++p) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            pid_t child;
            const double start = Now();
            if (posix_spawn(&child, programs[p][0], &actions, NULL, programs[p], environ) != 0) {
                fprintf(stderr, "cannot start %s\n", programs[p][0]);
                return 2;
            }
            int status;
            struct rusage usage;
            if (wait4(child, &status, 0, &usage) != child) return 2;
            times[p * rounds + r] = Now() - start;
            faults[p * rounds + r] = (double)usage.ru_minflt;
            posix_spawn_file_actions_destroy(&actions);
            if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
                fprintf(stderr, "%s failed (status %d)\n", programs[p][0], status);
                return 2;
            }
        }
    }

    double floorMedian = 0;
    for (int p = 0; p < count; ++p) {
        double* t = times + p * rounds;
        double* f = faults + p * rounds;
        qsort(t, (size_t)rounds, sizeof *t, Compare);
        qsort(f, (size_t)rounds, sizeof *f, Compare);
        const double median = t[rounds / 2];
        if (p == 0) floorMedian = median;
        const char* name = strrchr(programs[p][0], '/');
        printf("%-14s min %7.1f  median %7.1f  max %8.1f us  page faults %4.0f  median / floor "
               "%5.2f\n",
               name ? name + 1 : programs[p][0], t[0] * 1e6, median * 1e6, t[rounds - 1] * 1e6,
               f[rounds / 2], median / floorMedian);
    }
    return 0;
}
