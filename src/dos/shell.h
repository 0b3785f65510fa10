// The shell call: one command line run through the command interpreter.
#pragma once

#include <string>

namespace dos {

// Longest command line that fits in the command tail behind "/C ".
constexpr std::size_t max_command_line = 124;

// Runs `line` (code page 850) through the interpreter that COMSPEC names, else
// the bundled vorun-command beside the running program, as `/C line`, and
// waits. The exit status is ignored. Raises "Illegal function call" for a line
// over 124 characters (before anything runs) and for an interpreter that
// cannot be started, "Out of memory" when it fails for lack of memory. The
// terminal is handed to the child for the length of the call.
void shell(const std::string& line);

// The interpreter that shell() starts, as a host path: COMSPEC, else
// vorun-command beside this program. Raises "Illegal function call" when this
// program's own path cannot be found.
std::string interpreter_path();

}  // namespace dos
