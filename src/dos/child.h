// SPDX-License-Identifier: GPL-2.0-or-later
// Waiting for a child process as system() does.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace dos {

// While the child runs, the keyboard's interrupt and quit belong to it alone,
// as with system(); the parent's own dispositions come back afterwards.
class IgnoreInterrupts {
  public:
    IgnoreInterrupts();
    ~IgnoreInterrupts();
    IgnoreInterrupts(const IgnoreInterrupts&) = delete;
    IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

    // Puts the dispositions back as they were: for a forked child before it
    // runs its program.
    void restore() const;

  private:
    struct sigaction saved_int_ {};
    struct sigaction saved_quit_ {};
};

// Waits for the child to end, through interrupted waits.
void wait_for(pid_t pid);

}  // namespace dos
