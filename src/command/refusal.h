// SPDX-License-Identifier: GPL-2.0-or-later
// How the interpreter turns down a command: one line for the terminal and a
// non-zero exit status.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "dos/error.h"

namespace command {

// The message is code page 850 text (it may quote the command line). A
// refusal with a fault leaves the line's output wrong, not just missing: a
// write that failed, or a file of the line's that could not be replaced and
// still holds what it held. A caller inside another program raises the fault
// as a run-time error, since what it would read next is not the command's.
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const std::string& message, int status = 1,
                     std::optional<dos::ErrorCode> fault = std::nullopt)
        : std::runtime_error(message), status_(status), fault_(fault) {}
    int status() const { return status_; }
    std::optional<dos::ErrorCode> fault() const { return fault_; }

  private:
    int status_;
    std::optional<dos::ErrorCode> fault_;
};

}  // namespace command
