// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "command/refusal.h"

namespace command {

// Moves text through raw descriptors: write_all loops until every byte is out and turns a failure
// into a Refusal carrying write_failure's text and write_fault's code, while read_line collects
// bytes up to a newline. Both repeat a call that a signal interrupted.
dos::ErrorCode write_fault(int error) {
    // A file that may not grow any more is as full as a full disk to whoever
    // reads what was written.
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? dos::ErrorCode::DiskFull
                                                                : dos::ErrorCode::DeviceIOError;
}

std::string write_failure(int error, const std::string& name) {
    std::string reason = error == ENOSPC ? "Disk full" : std::strerror(error);
    return name.empty() ? reason : reason + " - " + name;
}

void write_all(int fd, std::string_view text, const std::string& name) {
    while (!text.empty()) {
        ssize_t wrote = write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write that returns 0 sets no errno, so EIO is used instead of a stale value.
            int error = wrote < 0 ? errno : EIO;
            throw Refusal(write_failure(error, name), 1, write_fault(error));
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

std::optional<std::string> read_line(int fd) {
    std::string line;
    bool any = false;
    char c = 0;
    for (;;) {
        ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        any = true;
        if (c == '\n') break;
        line += c;
    }
    // An empty line "\n" gives "", while an end or error before the first byte gives nothing; "ab"
    // without a newline still gives "ab".
    if (!any) return std::nullopt;
    return line;
}

}  // namespace command
