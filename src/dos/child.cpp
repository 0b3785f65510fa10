// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/child.h"

#include <sys/wait.h>

#include <cerrno>

namespace dos {

IgnoreInterrupts::IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
}

IgnoreInterrupts::~IgnoreInterrupts() {
    restore();
}

void IgnoreInterrupts::restore() const {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
}

void wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace dos
