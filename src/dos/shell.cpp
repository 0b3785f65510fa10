// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dos/child.h"
#include "dos/cp850.h"
#include "dos/error.h"
#include "dos/prompt.h"
#include "dos/terminal.h"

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

// Starts the interpreter, or raises the start failure after naming the
// program that could not be started.
Child start(const ChildStart& how) {
    int error = 0;
    auto child = Child::start(how, error);
    if (!child) {
        std::fprintf(stderr, "vorun: cannot start the command interpreter %s: %s\n",
                     how.path.c_str(), std::strerror(error));
        throw RuntimeError(start_failure(error));
    }
    return std::move(*child);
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
    ChildStart how;
    how.path = interpreter_path();
    // The line is a host argument like any other: in the host's encoding.
    how.argv = {how.path, "/C", cp850_to_utf8(line)};

    // Ctrl+C and Ctrl+\ are the child's from before the terminal is lent
    // until it is taken back: the tty is cooked with signals on in between.
    IgnoreInterrupts ignore;
    ChildEnd end;
    {
        TerminalLoan loan;
        if (echo == Echo::Prompt) write_prompt(line);
        std::fflush(nullptr);  // what the program wrote so far comes before the child's output
        // A hang-up is the child's as well; the program ends after it.
        ChildWait wait;
        wait.passed = {SIGHUP};
        const WaitedSignals held(wait);
        Child child = start(how);
        RunningChild running(child.pid());
        // The terminal's end is a hang-up too, signalled or not.
        const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        wait.hangup_fd = tty;
        end = child.wait(wait);
        if (tty >= 0) close(tty);
    }
    if (end.signal) raise(end.signal);
}

}  // namespace dos
