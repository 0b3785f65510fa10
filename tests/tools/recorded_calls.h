// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the log that tests/tools/recording_interpreter writes: one entry per call,
// each the list of arguments it was given, byte for byte.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_tools {

using RecordedCall = std::vector<std::string>;

// The calls recorded in `log_path`, oldest first; none when the file does not
// exist. Throws std::runtime_error on a log that is not in the format.
inline std::vector<RecordedCall> read_recorded_calls(const std::string& log_path) {
    std::ifstream in(log_path, std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<RecordedCall> calls;
    std::size_t at = 0;
    auto number_until = [&](char end) {
        std::size_t stop = log.find(end, at);
        if (stop == std::string::npos || stop == at) throw std::runtime_error("bad comspec log");
        std::size_t value = std::stoul(log.substr(at, stop - at));
        at = stop + 1;
        return value;
    };
    while (at < log.size()) {
        if (log.compare(at, 5, "call ") != 0) throw std::runtime_error("bad comspec log");
        at += 5;
        std::size_t count = number_until('\n');
        RecordedCall call;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t length = number_until(' ');
            if (at + length >= log.size() || log[at + length] != '\n') {
                throw std::runtime_error("bad comspec log");
            }
            call.push_back(log.substr(at, length));
            at += length + 1;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace test_tools
