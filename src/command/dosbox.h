// SPDX-License-Identifier: GPL-2.0-or-later
// DOS programs run in DOSBox.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dos/drives.h"

namespace command {

// Runs the DOS program at host path `program` with the command tail `tail`
// (code page 850, as the line gave it) in DOSBox, the current directory and
// every directory the tail names mounted so that its DOS paths work inside.
// DOSBox reads the user's own configuration first, then the run's, which
// holds only the mounts and [autoexec]. Returns the status to exit with, or
// nothing when DOSBox is not installed. A signal that would end the
// interpreter meanwhile is passed to DOSBox; once DOSBox has ended and the
// run's files are gone, the interpreter ends by that signal.
std::optional<int> run_in_dosbox(const std::string& program, const std::string& tail);

// What DOSBox is told for one run. A DOS path whose directories all have
// names DOSBox shows as they are (8.3, ASCII) is kept as written, its drive
// mounted at the same letter on the drive's root; any other names its
// directory on a drive of its own ("C:\GAMES\longdirectory\MAP.WAD" becomes
// "D:\MAP.WAD"), since DOSBox would show a long name only as a "~1" alias.
// The current directory is kept or given a drive the same way. A program or
// an existing file whose own name DOSBox could not show is reached through a
// link with a short name ("mylevel-final.wad" as "L:\MYLEVE~1.WAD").
struct DosboxPlan {
    struct Link {
        std::string name;    // "MYLEVE~1.WAD"
        std::string target;  // host path of the file
        bool operator==(const Link&) const = default;
    };
    std::vector<std::pair<char, std::string>> mounts;  // drive letter, host directory
    std::vector<Link> links;                           // in the directory mounted at `link_drive`
    char link_drive = 0;
    // The [autoexec] commands after the mounts: change drive, change
    // directory, the program line (code page 850, "%" not yet escaped).
    std::vector<std::string> commands;
};

// Raises Refusal when no drive letter is left for a directory.
DosboxPlan plan_dosbox_run(const std::string& program, const std::string& tail,
                           const dos::Drives& drives, const std::string& host_cwd);

}  // namespace command
