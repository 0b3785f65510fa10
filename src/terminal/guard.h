// SPDX-License-Identifier: GPL-2.0-or-later
// The process guard: the only process-wide state of the terminal layer.
//
// - SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH and SIGTSTP are caught and
//   written to a pipe, which the backend reads beside the terminal: the
//   first four end the program through its own loop (128 + signal),
//   SIGWINCH is a resize, SIGTSTP a stop (the terminal put back first).
//   SIGTSTP ignored at the start (no job control) stays ignored.
// - Every other signal whose default action ends the process (a crash, an
//   abort, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, ...) puts the terminal back,
//   with async-signal-safe calls only, while the guard is armed, then goes
//   on to the action it had before (by default: the process dies of it).
//   A signal that was ignored at the start stays ignored. A child that is
//   running then (dos::running_child) is sent SIGHUP first.
// - At exit and on an uncaught exception the backend that holds the
//   terminal is closed.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

namespace forms {
class Backend;
}

namespace terminal::guard {

// Catches the signals above; the quit and resize signals are only caught
// by one caller at a time. Undone by release_signals.
void catch_signals();
void release_signals();
// The pipe's read end; -1 when the signals are not caught.
int signal_fd();
// The signals that came since the last call, in order.
std::vector<int> take_signals();

// From now on a fatal signal restores this terminal: `mode` set on `fd`,
// `reset` written to it, pending input discarded.
void arm(int fd, const termios& mode, std::string reset);
// The terminal is lent to a child: a fatal signal leaves it alone, and
// SIGTSTP is at its default, so that the program stops with the child.
void lend();
// ... and back.
void take_back();
// Stops the process as SIGTSTP at its default does, until SIGCONT.
void stop_here();

// The backend closed at exit and on an uncaught exception.
void hold(forms::Backend* backend);
void let_go(const forms::Backend* backend);

}  // namespace terminal::guard
