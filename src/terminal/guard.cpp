// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "dos/child.h"
#include "forms/backend.h"

namespace terminal::guard {

namespace {

constexpr std::array loop_signals{SIGINT, SIGTERM, SIGHUP, SIGWINCH};
// Also through the loop, but left ignored where the program was started so.
constexpr std::array loop_unless_ignored{SIGQUIT, SIGTSTP};
// Every other signal whose default action ends the process; the real-time
// signals are added at run time.
constexpr std::array fatal_signals{SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT,
                                   SIGTRAP, SIGSYS,  SIGUSR1,   SIGUSR2,
                                   SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ,   SIGVTALRM,
                                   SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

constexpr int signal_slots = 65;

int signal_pipe[2] = {-1, -1};
struct sigaction previous[signal_slots] = {};
bool caught[signal_slots] = {};

// What a fatal signal restores, prepared while the program runs.
volatile std::sig_atomic_t armed = 0;
bool prepared = false;
int restore_fd = -1;
termios restore_mode{};
char reset_bytes[256];
std::size_t reset_length = 0;

forms::Backend* held = nullptr;
std::terminate_handler previous_terminate = nullptr;

extern "C" void on_quit_signal(int sig) {
    const int saved = errno;
    const auto b = static_cast<unsigned char>(sig);
    if (signal_pipe[1] >= 0) (void)!::write(signal_pipe[1], &b, 1);
    errno = saved;
}

extern "C" void on_fatal_signal(int sig) {
    // A child that has the terminal goes with the program, as it would on
    // a hang-up.
    if (const pid_t child = dos::running_child(); child > 0) kill(child, SIGHUP);
    if (armed) {
        armed = 0;
        tcsetattr(restore_fd, TCSANOW, &restore_mode);
        (void)!::write(restore_fd, reset_bytes, reset_length);
        tcflush(restore_fd, TCIFLUSH);
    }
    // On to the action from before: by default the process dies of the
    // signal, so its status says what happened.
    if (sig > 0 && sig < signal_slots) sigaction(sig, &previous[sig], nullptr);
    raise(sig);
}

// `handler` (or SIG_DFL) for `sig`, nothing blocked while it runs; the
// action it replaces into `old`, where given.
int set_handler(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    return sigaction(sig, &sa, old);
}

// One call for each signal: the handler goes in, and the action it replaced
// comes back, to be put back at once where it was to stay ignored.
void catch_one(int sig, void (*handler)(int), bool unless_ignored) {
    if (set_handler(sig, handler, &previous[sig]) != 0) return;
    if (unless_ignored && previous[sig].sa_handler == SIG_IGN) {
        sigaction(sig, &previous[sig], nullptr);
        return;
    }
    caught[sig] = true;
}

bool open_pipe() {
    if (signal_pipe[0] >= 0) return true;
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    signal_pipe[0] = signal_pipe[1] = -1;
    return false;
}

void close_held() {
    if (held) held->close();
}

[[noreturn]] void terminate_restoring() {
    close_held();
    if (previous_terminate) previous_terminate();
    std::abort();
}

}  // namespace

void catch_signals() {
    // Blocked meanwhile, so that a signal ignored at the start is never
    // caught in the moment before it is put back.
    sigset_t all, saved;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved);
    if (open_pipe()) {
        for (int sig : loop_signals) catch_one(sig, on_quit_signal, false);
        // Job control: a stop comes through the loop, which puts the
        // terminal back first.
        for (int sig : loop_unless_ignored) catch_one(sig, on_quit_signal, true);
    }
    for (int sig : fatal_signals) catch_one(sig, on_fatal_signal, true);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < signal_slots; ++sig)
        catch_one(sig, on_fatal_signal, true);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
}

void release_signals() {
    armed = 0;
    for (int sig = 1; sig < signal_slots; ++sig) {
        if (caught[sig]) sigaction(sig, &previous[sig], nullptr);
        caught[sig] = false;
    }
}

int signal_fd() {
    return caught[SIGINT] ? signal_pipe[0] : -1;
}

std::vector<int> take_signals() {
    std::vector<int> sigs;
    if (signal_pipe[0] < 0) return sigs;
    unsigned char buf[64];
    ssize_t n;
    while ((n = ::read(signal_pipe[0], buf, sizeof buf)) > 0) sigs.insert(sigs.end(), buf, buf + n);
    return sigs;
}

void arm(int fd, const termios& mode, std::string reset) {
    armed = 0;
    restore_fd = fd;
    restore_mode = mode;
    reset_length = std::min(reset.size(), sizeof reset_bytes);
    std::memcpy(reset_bytes, reset.data(), reset_length);
    prepared = true;
    armed = 1;
}

void lend() {
    armed = 0;
    // The child's stop is the program's too (one process group, as a
    // shell's pipeline): it stops at once, touching nothing.
    if (caught[SIGTSTP]) set_handler(SIGTSTP, SIG_DFL);
}

void take_back() {
    if (prepared) armed = 1;
    if (caught[SIGTSTP]) set_handler(SIGTSTP, on_quit_signal);
}

void stop_here() {
    struct sigaction old = {};
    if (set_handler(SIGTSTP, SIG_DFL, &old) != 0) return;
    sigset_t tstp, saved;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &saved);
    raise(SIGTSTP);  // stopped here until SIGCONT
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    sigaction(SIGTSTP, &old, nullptr);
}

void hold(forms::Backend* backend) {
    held = backend;
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    std::atexit(close_held);
    previous_terminate = std::set_terminate(terminate_restoring);
}

void let_go(const forms::Backend* backend) {
    if (held == backend) held = nullptr;
    armed = 0;
    prepared = false;
}

}  // namespace terminal::guard
