// SPDX-License-Identifier: GPL-2.0-or-later
// What one start of a program costs, from spawn to its exit: the figure that
// a link option moves. Runs the command N times, its standard streams on
// /dev/null, and prints the median and range of the wall time and the peak
// resident size and page faults the kernel reports at exit. The CPU time and
// the faults hold still on a busy machine where the wall time does not.
//
//   exec_cost [-n N] [-C DIR] -- PROGRAM ARGS...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

std::int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

int usage() {
    std::fputs("usage: exec_cost [-n N] [-C DIR] -- PROGRAM ARGS...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 200;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "-n" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "-C" && i + 1 < argc) {
            if (chdir(argv[++i]) != 0) {
                std::perror(argv[i]);
                return 1;
            }
        } else {
            return usage();
        }
    }
    if (i >= argc || runs < 1) return usage();

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd = 0; fd < 3; ++fd) {
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::vector<double> ms;
    std::vector<long> rss_kib, faults;
    std::vector<double> cpu_ms;
    for (int r = 0; r < runs; ++r) {
        pid_t pid = 0;
        const std::int64_t start = now_ns();
        if (posix_spawn(&pid, argv[i], &files, nullptr, argv + i, environ) != 0) {
            std::perror(argv[i]);
            return 1;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        ms.push_back(static_cast<double>(now_ns() - start) / 1e6);
        rss_kib.push_back(usage.ru_maxrss);
        faults.push_back(usage.ru_minflt);
        cpu_ms.push_back(static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
                             1e3);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(rss_kib.begin(), rss_kib.end());
    std::sort(faults.begin(), faults.end());
    std::sort(cpu_ms.begin(), cpu_ms.end());
    const std::size_t mid = ms.size() / 2;
    std::printf(
        "%s: wall median %.3f ms (range %.3f–%.3f), CPU median %.3f ms, %ld page faults, "
        "peak RSS %.2f MiB (n=%d)\n",
        argv[i], ms[mid], ms.front(), ms.back(), cpu_ms[mid], faults[mid],
        static_cast<double>(rss_kib[mid]) / 1024.0, runs);
    return 0;
}
