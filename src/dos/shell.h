// SPDX-License-Identifier: GPL-2.0-or-later
// The shell call: one command line run through the command interpreter.
#pragma once

#include <string>

namespace dos {

// Longest command line that fits in the command tail behind "/C ".
constexpr std::size_t max_command_line = 124;

// Runs `line` (code page 850) through the interpreter that COMSPEC names, else
// the bundled vorun-command beside the running program, as `/C line` with the
// line in UTF-8, and waits. The exit status is ignored. Raises "Illegal
// function call" for a line over 124 characters (before anything runs) and for
// an interpreter that cannot be started (its path and the host's reason go to
// standard error on the normal screen, so that the user learns which file is
// missing), "Out of memory" when it fails for lack of memory. The terminal is
// handed to the child for the length of the call.
//
// With Echo::Prompt the line is first written on the normal screen, once the
// terminal is the child's, as a DOS prompt shows a command:
// "C:\GAMES\DOOM>DOOM  -DEVPARM ", in the locale's encoding. A line that
// runs inside this program is not written.
enum class Echo { None, Prompt };
void shell(const std::string& line, Echo echo = Echo::None);

// Carries out a line of the bundled interpreter inside this program when the
// line needs no program, returning true; returns false, having done nothing,
// when it does. May raise a run-time error.
using InProcessRunner = bool (*)(const std::string& line);

// Installed by the program's main when the bundled interpreter's own commands
// are linked in (nullptr: every line is spawned). Only used when COMSPEC is
// not set; such a line then runs with no child and no hand-over of the
// terminal.
void install_in_process_runner(InProcessRunner runner);

// The interpreter that shell() starts, as a host path: COMSPEC, else
// vorun-command beside this program. Raises "Illegal function call" when this
// program's own path cannot be found.
std::string interpreter_path();

}  // namespace dos
