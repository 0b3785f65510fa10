// SPDX-License-Identifier: GPL-2.0-or-later
// Scratch trees and a way to run the built interpreter in one.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "dos/child.h"
#include "tools/scratch.h"

namespace command_test {

namespace fs = std::filesystem;

using test_tools::read_file;

struct Scratch : test_tools::Scratch {
    Scratch() : test_tools::Scratch("vorun-command") {}
};

struct Run {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Environment changes for one run: a value sets the variable, none unsets it.
using Env = std::map<std::string, std::optional<std::string>>;

// Runs `vorun-command /C line` in `cwd` with no input, capturing its output;
// with `stdout_path` the output goes there instead ("/dev/full"). A run that
// takes a minute is killed and fails the test.
inline Run run_command(const std::string& cwd, const std::string& line, const Env& env = {},
                       const std::string& stdout_path = "") {
    Scratch io;
    std::string out = stdout_path.empty() ? io / "out" : stdout_path, err = io / "err";
    dos::ChildStart start;
    start.path = VORUN_COMMAND;
    start.argv = {"vorun-command", "/C", line};
    start.directory = cwd;
    start.no_input = true;
    start.output_file = out;
    start.errors_file = err;
    for (const auto& [name, value] : env) start.env.push_back(value ? name + "=" + *value : name);
    dos::ChildWait wait;
    wait.deadline = std::chrono::seconds(60);
    int error = 0;
    const auto end = dos::run_child(start, wait, error);
    Run run;
    if (!end) throw std::runtime_error(std::string("cannot start vorun-command: ") + std::strerror(error));
    if (end->timed_out) ADD_FAILURE() << "vorun-command /C " << line << " ran for a minute";
    const int status = end->status;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (stdout_path.empty()) run.out = read_file(out).value_or("");
    run.err = read_file(err).value_or("");
    return run;
}

}  // namespace command_test
