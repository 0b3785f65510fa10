// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/shell.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/child.h"
#include "dos/cp850.h"
#include "dos/error.h"
#include "dos/prompt.h"
#include "dos/terminal.h"

extern char** environ;

namespace dos {

namespace {

// The terminal goes to the child and comes back whatever happens.
class TerminalLoan {
  public:
    TerminalLoan() { terminal().release(); }
    ~TerminalLoan() { terminal().reclaim(); }
    TerminalLoan(const TerminalLoan&) = delete;
    TerminalLoan& operator=(const TerminalLoan&) = delete;
};

ErrorCode start_failure(int error) {
    // E2BIG can only come from the environment here (the line is short):
    // the room for the child's arguments and environment has run out.
    return error == ENOMEM || error == E2BIG ? ErrorCode::OutOfMemory
                                             : ErrorCode::IllegalFunctionCall;
}

InProcessRunner in_process_runner = nullptr;

const char* comspec() {
    const char* value = std::getenv("COMSPEC");
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Starts `path` with `argv`; the child's signals are at their defaults and
// its mask is the parent's. Returns the pid, or raises the start failure
// after naming the program that could not be started.
pid_t start(const std::string& path, char* const argv[]) {
    posix_spawnattr_t attr;
    if (int error = posix_spawnattr_init(&attr); error != 0) {
        throw RuntimeError(start_failure(error));
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD,
                    SIGWINCH}) {
        sigaddset(&defaults, sig);
    }
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int error = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0) {
        std::fprintf(stderr, "vorun: cannot start the command interpreter %s: %s\n", path.c_str(),
                     std::strerror(error));
        throw RuntimeError(start_failure(error));
    }
    return pid;
}

}  // namespace

void install_in_process_runner(InProcessRunner runner) {
    in_process_runner = runner;
}

std::string interpreter_path() {
    if (const char* value = comspec()) return value;
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    // Without this program's own path there is no directory to find the
    // interpreter in; a bare name would be looked for wherever the call runs.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self) {
        throw RuntimeError(ErrorCode::IllegalFunctionCall);
    }
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + "vorun-command";
}

void shell(const std::string& line, Echo echo) {
    // A NUL cannot reach the child, and cutting the line there would run a
    // different command than the one asked for.
    if (line.size() > max_command_line || line.find('\0') != std::string::npos) {
        throw RuntimeError(ErrorCode::IllegalFunctionCall);
    }
    if (comspec() == nullptr && in_process_runner != nullptr && in_process_runner(line)) return;
    std::string path = interpreter_path();
    std::string slash_c = "/C";
    // The line is a host argument like any other: in the host's encoding.
    std::string tail = cp850_to_utf8(line);
    char* argv[] = {path.data(), slash_c.data(), tail.data(), nullptr};

    TerminalLoan loan;
    if (echo == Echo::Prompt) write_prompt(line);
    IgnoreInterrupts ignore;
    std::fflush(nullptr);  // what the program wrote so far comes before the child's output
    wait_for(start(path, argv));
}

}  // namespace dos
