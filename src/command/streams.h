// SPDX-License-Identifier: GPL-2.0-or-later
// Where a command's text goes and comes from: file descriptors rather than
// the process's standard streams, so that the same code serves vorun-command
// and a call inside another program without touching that program's streams.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/error.h"

namespace command {

struct Streams {
    int in = 0;
    int out = 1;
    int err = 2;
};

// Writes every byte or raises a Refusal that says why ("Disk full"), naming
// `name` (code page 850) when the text goes to a file of the line's.
void write_all(int fd, std::string_view text, const std::string& name = "");

// What a host error number means to a reader of the line's output: the
// run-time error the caller of an in-process command gets.
dos::ErrorCode write_fault(int error);

// The line said for a failed write or close: "Disk full", else the host's
// reason, followed by " - NAME" for a file of the line's.
std::string write_failure(int error, const std::string& name);

// One line read from `fd` up to a newline or the end; nothing when there is
// nothing to read.
std::optional<std::string> read_line(int fd);

}  // namespace command
