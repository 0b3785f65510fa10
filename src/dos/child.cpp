// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/child.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace dos {

namespace {

volatile std::sig_atomic_t running = 0;

using Clock = std::chrono::steady_clock;

// The environment the child gets: this program's with `changes` applied.
std::vector<std::string> environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& v) {
            return v.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Sends `sig` on to the child: a hang-up to the whole process group where
// this program leads it, so that what the child started hears it too.
void pass_on(pid_t child, int sig) {
    if (sig == SIGHUP && getpgrp() == getpid()) {
        kill(0, sig);
    } else {
        kill(child, sig);
    }
}

}  // namespace

pid_t running_child() {
    return static_cast<pid_t>(running);
}

RunningChild::RunningChild(pid_t pid) {
    running = pid;
}

RunningChild::~RunningChild() {
    running = 0;
}

namespace {

// Standard input, output and error as `how` asks; `captured` is the write
// end of the captured output's pipe.
void add_redirections(posix_spawn_file_actions_t& actions, const ChildStart& how, int captured) {
    if (how.capture || how.no_input) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (how.capture) {
        posix_spawn_file_actions_adddup2(&actions, captured, STDOUT_FILENO);
        if (how.capture_errors) posix_spawn_file_actions_adddup2(&actions, captured, STDERR_FILENO);
    }
    constexpr int made = O_WRONLY | O_CREAT | O_TRUNC;
    if (!how.output_file.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, how.output_file.c_str(), made, 0644);
    }
    if (!how.errors_file.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, how.errors_file.c_str(), made, 0644);
    }
    if (how.quiet_errors) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
}

// Every disposition this program may have changed is the default in the
// child (an ignored SIGINT and SIGQUIT above all), and nothing is blocked.
// The child keeps this program's process group.
void set_child_signals(posix_spawnattr_t& attr) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,
                    SIGWINCH, SIGCONT}) {
        sigaddset(&defaults, sig);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

}  // namespace

std::optional<Child> Child::start(const ChildStart& how, int& error) {
    int out[2] = {-1, -1};
    if (how.capture && pipe2(out, O_CLOEXEC) != 0) {
        error = errno;
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    add_redirections(actions, how, out[1]);
    if (!how.directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, how.directory.c_str());
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    set_child_signals(attr);

    std::vector<std::string> args = how.argv;
    std::vector<char*> argv = pointers(args);
    std::vector<std::string> env_strings = how.env.empty() ? std::vector<std::string>{}
                                                           : environment(how.env);
    std::vector<char*> envp = pointers(env_strings);

    pid_t pid = -1;
    error = posix_spawn(&pid, how.path.c_str(), &actions, &attr, argv.data(),
                        how.env.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (out[1] >= 0) close(out[1]);
    if (error != 0) {
        if (out[0] >= 0) close(out[0]);
        return std::nullopt;
    }
    return Child(pid, out[0]);
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), output_(other.output_) {
    other.pid_ = -1;
    other.output_ = -1;
}

Child::~Child() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (output_ >= 0) close(output_);
}

namespace {

sigset_t waited_set(const ChildWait& how) {
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGCHLD);
    for (int sig : how.passed) sigaddset(&waited, sig);
    return waited;
}

}  // namespace

WaitedSignals::WaitedSignals(const ChildWait& how) {
    const sigset_t waited = waited_set(how);
    sigprocmask(SIG_BLOCK, &waited, &saved_);
}

WaitedSignals::~WaitedSignals() {
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

namespace {

// Adds to `kept` what fits under `limit`.
void keep(std::string& kept, std::size_t limit, const char* data, std::size_t size) {
    const std::size_t room = limit - std::min(limit, kept.size());
    kept.append(data, std::min(room, size));
}

// What is left in the pipe after the child's end, unless something the
// child started keeps it open.
void drain(int output, std::size_t limit, std::string& kept) {
    if (output < 0) return;
    for (;;) {
        pollfd fd{output, POLLIN, 0};
        char buffer[4096];
        if (::poll(&fd, 1, 0) <= 0) return;
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got <= 0) return;
        keep(kept, limit, buffer, static_cast<std::size_t>(got));
    }
}

bool holds(const std::vector<int>& signals, int sig) {
    return std::find(signals.begin(), signals.end(), sig) != signals.end();
}

// For as long as a wait lives, the signals it passes on and the child's end
// are read from a signalfd: blocked, so that no handler of this program
// sees them. The child's end needs SIGCHLD at other than "ignore", which
// would reap it unseen.
class SignalSource {
  public:
    explicit SignalSource(const ChildWait& how) : blocked_(how) {
        struct sigaction child_default = {};
        child_default.sa_handler = SIG_DFL;
        sigemptyset(&child_default.sa_mask);
        sigaction(SIGCHLD, &child_default, &saved_child_);
        const sigset_t waited = waited_set(how);
        fd_ = signalfd(-1, &waited, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~SignalSource() {
        if (fd_ >= 0) close(fd_);
        sigaction(SIGCHLD, &saved_child_, nullptr);
    }
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    int fd() const { return fd_; }  // -1 where none could be made

  private:
    const WaitedSignals blocked_;  // first made, last undone
    struct sigaction saved_child_ {};
    int fd_ = -1;
};

// One wait for a child's end: what has been sent to it, when it is to be
// killed, and what it has written so far. Each source of events (the
// signals, the terminal's end, the captured output, the clock) has its own
// function.
class Waiting {
  public:
    Waiting(pid_t child, int& output, int signals, const ChildWait& how, ChildEnd& end)
        : child_(child), output_(output), signals_(signals), how_(how), end_(end) {
        if (how.deadline) deadline_ = Clock::now() + *how.deadline;
    }

    // Reaps the child where it has ended (or cannot be waited for at all).
    bool ended() {
        const pid_t done = waitpid(child_, &end_.status, WNOHANG);
        return done == child_ || (done < 0 && errno != EINTR);
    }

    // Acts on what the clock says, then waits for the next event, until the
    // next deadline at most, and acts on it.
    void next_event() {
        const auto now = Clock::now();
        on_clock(now);
        pollfd fds[3] = {{signals_, POLLIN, 0},
                         {output_, POLLIN, 0},
                         {watching_terminal() ? how_.hangup_fd : -1, 0, 0}};
        ::poll(fds, 3, timeout(now));
        if (fds[2].revents & (POLLHUP | POLLERR)) on_signal(SIGHUP);
        on_signals();
        if (output_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) on_output();
    }

  private:
    void on_clock(Clock::time_point now) {
        if (killed_) return;
        if (deadline_ && now >= *deadline_) {
            end_.timed_out = true;
            kill_child();
        } else if (kill_at_ && now >= *kill_at_) {
            kill_child();
        }
    }

    void kill_child() {
        killed_ = true;
        kill(child_, SIGKILL);
    }

    int timeout(Clock::time_point now) const {
        // A tick all the same: a signalfd that could not be made is no
        // reason to miss the end.
        int timeout = signals_ >= 0 ? 1000 : 50;
        if (killed_) return timeout;
        for (const auto& at : {deadline_, kill_at_}) {
            if (!at) continue;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*at - now);
            timeout = std::clamp(static_cast<int>(left.count()) + 1, 0, timeout);
        }
        return timeout;
    }

    // The terminal's end is a hang-up, where one is passed and has not been
    // sent yet.
    bool watching_terminal() const {
        return how_.hangup_fd >= 0 && holds(how_.passed, SIGHUP) && !holds(sent_, SIGHUP);
    }

    void on_signals() {
        signalfd_siginfo info;
        while (signals_ >= 0 && ::read(signals_, &info, sizeof info) == sizeof info) {
            const int sig = static_cast<int>(info.ssi_signo);
            if (sig != SIGCHLD) on_signal(sig);
        }
    }

    void on_signal(int sig) {
        if (!end_.signal) end_.signal = sig;
        // Once each: a hang-up sent to the group comes back here.
        if (holds(sent_, sig)) return;
        sent_.push_back(sig);
        pass_on(child_, sig);
        if (how_.kill_after && !kill_at_) kill_at_ = Clock::now() + *how_.kill_after;
    }

    void on_output() {
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got > 0) {
            keep(end_.output, how_.output_limit, buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            close(output_);
            output_ = -1;
        }
    }

    const pid_t child_;
    int& output_;  // the Child's read end: closed here once the pipe ends
    const int signals_;
    const ChildWait& how_;
    ChildEnd& end_;
    std::optional<Clock::time_point> deadline_;
    std::optional<Clock::time_point> kill_at_;  // kill_after past the first passed signal
    std::vector<int> sent_;
    bool killed_ = false;
};

}  // namespace

ChildEnd Child::wait(const ChildWait& how) {
    ChildEnd end;
    if (pid_ <= 0) return end;
    const SignalSource signals(how);
    Waiting waiting(pid_, output_, signals.fd(), how, end);
    while (!waiting.ended()) waiting.next_event();
    pid_ = -1;
    drain(output_, how.output_limit, end.output);
    return end;
}

std::optional<ChildEnd> run_child(const ChildStart& how, const ChildWait& wait, int& error) {
    const WaitedSignals held(wait);
    auto child = Child::start(how, error);
    if (!child) return std::nullopt;
    return child->wait(wait);
}

IgnoreInterrupts::IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
}

IgnoreInterrupts::~IgnoreInterrupts() {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
}

}  // namespace dos
