// SPDX-License-Identifier: GPL-2.0-or-later
// Scratch trees and a way to run the built interpreter in one.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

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
// with `stdout_path` the output goes there instead ("/dev/full").
inline Run run_command(const std::string& cwd, const std::string& line, const Env& env = {},
                       const std::string& stdout_path = "") {
    Scratch io;
    std::string out = stdout_path.empty() ? io / "out" : stdout_path, err = io / "err";
    pid_t pid = fork();
    if (pid == 0) {
        int in_fd = open("/dev/null", O_RDONLY);
        int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        for (const auto& [name, value] : env) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        execl(VORUN_COMMAND, "vorun-command", "/C", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Run run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (stdout_path.empty()) run.out = read_file(out).value_or("");
    run.err = read_file(err).value_or("");
    return run;
}

}  // namespace command_test
