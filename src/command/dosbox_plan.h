// SPDX-License-Identifier: GPL-2.0-or-later
// What DOSBox is told for one run of a DOS program: pure, no DOSBox needed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/drives.h"

namespace command {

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

// The `n`th short name of a link to the host file `host_name`: up to six
// letters, digits, "_" and "-" of the name before its last dot, in upper case,
// then "~" and `n` (the six cut to fit), then up to three of those of the
// extension. "FILE" stands for a name with none; a program's extension is
// "EXE" unless it is "COM", as DOSBox runs nothing else.
std::string dosbox_short_name(std::string_view host_name, bool program, int n);

}  // namespace command
