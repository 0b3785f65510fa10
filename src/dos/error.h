// SPDX-License-Identifier: GPL-2.0-or-later
// Run-time errors, as the DOS runtime numbers and words them.
#pragma once

#include <stdexcept>
#include <string>

namespace dos {

enum class ErrorCode : int {
    IllegalFunctionCall = 5,
    OutOfMemory = 7,
    BadFileNumber = 52,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathNotFound = 76,
    InvalidPropertyValue = 380,
    ObjectNotFound = 424,
    PropertyNotSupported = 438,
};

// The message that the runtime shows for a code ("Illegal function call").
const char* error_message(ErrorCode code);

// A run-time error. Handlers may trap it; one that no handler traps ends the
// program with the toolkit's report, which adds where it happened.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(ErrorCode code) : std::runtime_error(error_message(code)), code_(code) {}
    RuntimeError(ErrorCode code, const std::string& message)
        : std::runtime_error(message), code_(code) {}

    ErrorCode code() const { return code_; }

    // Where it happened ("Vorun.Command1_Click"); set by the toolkit as the
    // error leaves the innermost handler.
    const std::string& where() const { return where_; }
    void set_where(std::string where) { where_ = std::move(where); }

private:
    ErrorCode code_;
    std::string where_;
};

}  // namespace dos
