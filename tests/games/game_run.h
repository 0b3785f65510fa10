// Scratch game directories and bounded runs of the built programs against the
// real peers (DOSBox, chocolate-doom), headless.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/scratch.h"

namespace games_test {

namespace fs = std::filesystem;

using test_tools::read_file;

struct Scratch : test_tools::Scratch {
    Scratch() : test_tools::Scratch("vorun-games") {}
};

// A program on the host PATH (or in /usr/games, where Debian puts the games).
inline std::optional<std::string> which(const std::string& name) {
    const char* env = std::getenv("PATH");
    std::string dirs = std::string(env ? env : "") + ":/usr/bin:/usr/games";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

struct Run {
    int status = -1;  // exit status, or 128 + signal
    bool timed_out = false;
    std::string output;  // standard output and error together
};

// Environment changes for one run: a value sets the variable, none unsets it.
using Env = std::map<std::string, std::optional<std::string>>;

// Runs `argv` in `cwd` with no input, in a process group of its own that is
// killed when it runs past `limit`, so that a hung peer cannot stall the suite.
inline Run run_bounded(const std::vector<std::string>& argv, const std::string& cwd, const Env& env,
                       std::chrono::seconds limit = std::chrono::seconds(60)) {
    char templ[] = "/tmp/vorun-games-out-XXXXXX";
    int out_fd = mkstemp(templ);
    if (out_fd < 0) throw std::runtime_error("mkstemp failed");
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int in_fd = open("/dev/null", O_RDONLY);
        if (in_fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(out_fd, 2);
        for (const auto& [name, value] : env) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out_fd);
    Run run;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            run.timed_out = true;
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Whatever the program left running in its group goes too.
    kill(-pid, SIGKILL);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = read_file(templ).value_or("");
    unlink(templ);
    return run;
}

// The environment of a headless run: no display, no sound device.
inline Env headless(Env env) {
    env["SDL_VIDEODRIVER"] = "dummy";
    env["SDL_AUDIODRIVER"] = "dummy";
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    return env;
}

}  // namespace games_test
