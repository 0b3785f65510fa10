// DOS programs run in DOSBox.
#pragma once

#include <optional>
#include <string>

namespace command {

// Runs the DOS program at host path `program` with the command tail `tail`
// (code page 850, as the line gave it) in DOSBox, the current directory and
// every directory the tail names mounted so that its DOS paths work inside.
// Returns the status to exit with, or nothing when DOSBox is not installed.
std::optional<int> run_in_dosbox(const std::string& program, const std::string& tail);

}  // namespace command
