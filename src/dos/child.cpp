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
    if (how.capture) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, captured, STDOUT_FILENO);
        if (how.capture_errors) posix_spawn_file_actions_adddup2(&actions, captured, STDERR_FILENO);
    }
    if (how.no_input && !how.capture) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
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

ChildEnd Child::wait(const ChildWait& how) {
    ChildEnd end;
    if (pid_ <= 0) return end;
    // The signals to pass on, and the child's end, are read from a signalfd:
    // blocked meanwhile, so that no handler of this program sees them. The
    // child's end needs SIGCHLD at other than "ignore", which would reap it
    // unseen.
    const sigset_t waited = waited_set(how);
    sigset_t saved_mask;
    sigprocmask(SIG_BLOCK, &waited, &saved_mask);
    struct sigaction child_default = {}, saved_child = {};
    child_default.sa_handler = SIG_DFL;
    sigemptyset(&child_default.sa_mask);
    sigaction(SIGCHLD, &child_default, &saved_child);
    const int signals = signalfd(-1, &waited, SFD_CLOEXEC | SFD_NONBLOCK);

    const auto started = Clock::now();
    std::optional<Clock::time_point> kill_at;
    std::vector<int> sent;
    bool killed = false;
    for (;;) {
        const pid_t done = waitpid(pid_, &end.status, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR)) break;
        auto now = Clock::now();
        if (how.deadline && !killed && now >= started + *how.deadline) {
            end.timed_out = true;
            killed = true;
            kill(pid_, SIGKILL);
        }
        if (kill_at && !killed && now >= *kill_at) {
            killed = true;
            kill(pid_, SIGKILL);
        }
        // A tick all the same: a signalfd that could not be made is no
        // reason to miss the end.
        int timeout = signals >= 0 ? 1000 : 50;
        for (auto at : {how.deadline ? std::optional(started + *how.deadline) : std::nullopt, kill_at}) {
            if (!at || killed) continue;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*at - now);
            timeout = std::clamp(static_cast<int>(left.count()) + 1, 0, timeout);
        }
        const bool watch = how.hangup_fd >= 0 &&
                           std::find(how.passed.begin(), how.passed.end(), SIGHUP) != how.passed.end() &&
                           std::find(sent.begin(), sent.end(), SIGHUP) == sent.end();
        pollfd fds[3] = {{signals, POLLIN, 0}, {output_, POLLIN, 0}, {watch ? how.hangup_fd : -1, 0, 0}};
        ::poll(fds, 3, timeout);
        if (fds[2].revents & (POLLHUP | POLLERR)) {
            if (!end.signal) end.signal = SIGHUP;
            sent.push_back(SIGHUP);
            pass_on(pid_, SIGHUP);
            if (how.kill_after && !kill_at) kill_at = Clock::now() + *how.kill_after;
        }
        signalfd_siginfo info;
        while (signals >= 0 && ::read(signals, &info, sizeof info) == sizeof info) {
            const int sig = static_cast<int>(info.ssi_signo);
            if (sig == SIGCHLD) continue;
            if (!end.signal) end.signal = sig;
            // Once each: a hang-up sent to the group comes back here.
            if (std::find(sent.begin(), sent.end(), sig) != sent.end()) continue;
            sent.push_back(sig);
            pass_on(pid_, sig);
            if (how.kill_after && !kill_at) kill_at = Clock::now() + *how.kill_after;
        }
        if (output_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[4096];
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got > 0) {
                const auto room = how.output_limit - std::min(how.output_limit, end.output.size());
                end.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
            } else if (got == 0 || errno != EINTR) {
                close(output_);
                output_ = -1;
            }
        }
    }
    pid_ = -1;
    // What is left in the pipe, unless something the child started keeps it
    // open.
    while (output_ >= 0) {
        pollfd fd{output_, POLLIN, 0};
        char buffer[4096];
        if (::poll(&fd, 1, 0) <= 0) break;
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) break;
        const auto room = how.output_limit - std::min(how.output_limit, end.output.size());
        end.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
    if (signals >= 0) close(signals);
    sigaction(SIGCHLD, &saved_child, nullptr);
    sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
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
