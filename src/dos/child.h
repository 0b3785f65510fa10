// SPDX-License-Identifier: GPL-2.0-or-later
// The one place where this program and the interpreter start other
// programs: with the signal dispositions and mask a program must get, in
// this program's own process group (so that job control stops and
// continues both, as a shell's pipeline), waited for while signals are
// passed on to it, its output captured under a deadline where asked.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dos {

struct ChildStart {
    std::string path;                // the program's host path
    std::vector<std::string> argv;   // argv[0] included
    std::string directory;           // "": this program's working directory
    // Standard input from /dev/null, and standard output (and standard error,
    // with `capture_errors`) into the Child's output; else this program's.
    bool capture = false;
    bool capture_errors = false;
    bool quiet_errors = false;  // standard error to /dev/null
    // Standard input from /dev/null, standard output and error into these
    // files (made or emptied), where named.
    bool no_input = false;
    std::string output_file;
    std::string errors_file;
    // Added to this program's environment, "NAME=value"; a bare "NAME"
    // removes it.
    std::vector<std::string> env;
};

struct ChildEnd {
    int status = 0;      // the wait status
    int signal = 0;      // the first signal passed on meanwhile, or 0
    bool timed_out = false;
    std::string output;  // what it wrote, with `capture`
};

struct ChildWait {
    // Signals that come while it runs and are sent on to it (they reach the
    // waiting program only through ChildEnd::signal). SIGHUP goes to the
    // whole process group where this program leads it, so that the
    // programs the child started hear the hang-up too.
    std::vector<int> passed;
    // A child still running this long after the first passed signal is
    // killed; nothing: it is waited for as long as it takes.
    std::optional<std::chrono::milliseconds> kill_after;
    // Killed (SIGKILL) once this has passed; ChildEnd::timed_out says so.
    std::optional<std::chrono::milliseconds> deadline;
    // Output kept, at most.
    std::size_t output_limit = 1 << 24;
    // A terminal whose end (a hang-up) counts as SIGHUP, where SIGHUP is
    // passed: the kernel signals only the session's leader.
    int hangup_fd = -1;
};

class Child {
  public:
    // Starts it; on failure, returns nothing and sets `error` (errno).
    static std::optional<Child> start(const ChildStart& how, int& error);
    Child(Child&& other) noexcept;
    Child& operator=(Child&&) = delete;
    ~Child();  // a child not waited for is killed and reaped

    pid_t pid() const { return pid_; }
    ChildEnd wait(const ChildWait& how = {});

  private:
    Child(pid_t pid, int output) : pid_(pid), output_(output) {}
    pid_t pid_ = -1;
    int output_ = -1;  // the read end of the captured output
};

// The child that has the terminal now (started by shell()), or 0: a fatal
// signal of this program sends it SIGHUP. Async-signal-safe.
pid_t running_child();

// Blocks what a wait with `how` reads (its passed signals and the child's
// end) for as long as it lives. Made before the child starts, so that a
// signal that comes in between is passed on rather than lost; Child::wait
// blocks them itself as well.
class WaitedSignals {
  public:
    explicit WaitedSignals(const ChildWait& how);
    ~WaitedSignals();
    WaitedSignals(const WaitedSignals&) = delete;
    WaitedSignals& operator=(const WaitedSignals&) = delete;

  private:
    sigset_t saved_ {};
};

// Runs the program to its end: start and wait together. Returns nothing
// (with `error`) when it could not be started.
std::optional<ChildEnd> run_child(const ChildStart& how, const ChildWait& wait, int& error);

// While the child runs, the keyboard's interrupt and quit belong to it alone,
// as with system(); the parent's own dispositions come back afterwards.
class IgnoreInterrupts {
  public:
    IgnoreInterrupts();
    ~IgnoreInterrupts();
    IgnoreInterrupts(const IgnoreInterrupts&) = delete;
    IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

  private:
    struct sigaction saved_int_ {};
    struct sigaction saved_quit_ {};
};

// Marks `pid` as the child that has the terminal, for as long as it lives.
class RunningChild {
  public:
    explicit RunningChild(pid_t pid);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
};

}  // namespace dos
