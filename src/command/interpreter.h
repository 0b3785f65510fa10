// SPDX-License-Identifier: GPL-2.0-or-later
// vorun-command: the command interpreter that stands for COMMAND.COM.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "command/streams.h"
#include "dos/error.h"

namespace command {

struct Outcome {
    int status = 0;
    // Set when the line's output went wrong rather than missing (see Refusal).
    std::optional<dos::ErrorCode> fault;
};

// Carries out a line (code page 850) that needs no program: a built-in
// command with its redirection, or a line refused as it stands. Its text goes
// to `io` alone and nothing else of the caller's is touched. Nothing at all
// is done, and nothing is returned, when the line names a program.
std::optional<Outcome> run_own_line(std::string_view line, const Streams& io);

// Carries out one command line (code page 850) and returns the exit status:
// the same as run_own_line on the standard streams, else the program named.
// A refusal prints its one line on standard error.
int run_line(std::string_view line);

// The program: "vorun-command /C LINE"; words after /C are one line, joined
// by single blanks, so that the program can also be called from a shell. The
// line comes in the locale's encoding (UTF-8) and is read as code page 850;
// one that is not UTF-8 is taken as code page 850 bytes already.
int run_interpreter(int argc, char** argv);

// For a program that runs the interpreter's own commands itself: carries out
// `line` in this process when it needs no program and returns true, else
// returns false. A fault (a failed write, a file of the line's that could not
// be replaced) is raised as the run-time error it stands for, after the
// interpreter's message on standard error.
bool run_in_process(const std::string& line);

}  // namespace command
