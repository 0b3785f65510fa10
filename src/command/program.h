// SPDX-License-Identifier: GPL-2.0-or-later
// Programs named by the command word: finding them as DOS does, and running
// host programs directly and DOS programs in DOSBox.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

struct Program {
    std::string host_path;
    std::string dos_name;  // "DOOM.EXE" as the host spells it, in code page 850
};

// With no extension, NAME.COM, NAME.EXE and NAME.BAT in that order, first in
// the current directory, then in each directory of the host PATH; with one,
// that name (only .COM, .EXE and .BAT are programs). A word with a drive or a
// backslash is looked up in that directory alone. Case is ignored.
std::optional<Program> find_program(std::string_view word);

enum class ProgramKind {
    Host,       // ELF or "#!", with the run bit: run directly
    HostNoRun,  // ELF or "#!" without the run bit
    Dos,        // an MZ image, or any other .COM or .EXE
    Batch,      // a .BAT file
};

ProgramKind program_kind(const Program& program);

// The arguments a host program gets for a tail: split at runs of blanks, each
// a DOS path on a mapped drive ("C:\WADS\MY.WAD") turned into its host path,
// each other one turned from code page 850 into UTF-8.
std::vector<std::string> host_arguments(std::string_view tail);

// Runs the program with the tail and returns the status to exit with; a host
// program replaces this process. Raises Refusal when it cannot be run.
int run_program(const Program& program, std::string_view tail);

}  // namespace command
