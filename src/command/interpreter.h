// vorun-command: the command interpreter that stands for COMMAND.COM.
#pragma once

#include <string_view>

namespace command {

// Carries out one command line (code page 850) and returns the exit status.
// A refusal prints its one line on standard error.
int run_line(std::string_view line);

// The program: "vorun-command /C LINE"; words after /C are one line, joined
// by single blanks, so that the program can also be called from a shell.
int run_interpreter(int argc, char** argv);

}  // namespace command
