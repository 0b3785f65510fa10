// SPDX-License-Identifier: GPL-2.0-or-later
// DOS programs run in DOSBox; what it is told for a run is planned in
// dosbox_plan.h.
#pragma once

#include <optional>
#include <string>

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

}  // namespace command
