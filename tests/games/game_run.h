// SPDX-License-Identifier: GPL-2.0-or-later
// Scratch game directories and bounded runs of the built programs against the
// real peers (DOSBox, chocolate-doom), headless.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// Starts `argv` in `cwd` with no input, in a process group of its own, its
// standard output and error going to the file `out`. Given `terminal`, it
// runs in a session of its own whose controlling terminal is a new pseudo-
// terminal (its input), and `terminal` gets the master side.
inline pid_t start(const std::vector<std::string>& argv, const std::string& cwd, const Env& env,
                   const std::string& out, int* terminal = nullptr) {
    pid_t pid = terminal ? forkpty(terminal, nullptr, nullptr, nullptr) : fork();
    if (pid == 0) {
        if (!terminal) setpgid(0, 0);
        // The program's signals as a shell would give them, whatever the
        // test runner's are.
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int in_fd = open("/dev/null", O_RDONLY);
        int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        if (!terminal) dup2(in_fd, 0);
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
    if (pid < 0) throw std::runtime_error("fork failed");
    if (!terminal) setpgid(pid, pid);
    return pid;
}

// Waits for a program that start() started, killing its process group when it
// runs past `limit`, so that a hung peer cannot stall the suite.
inline Run finish(pid_t pid, const std::string& out,
                  std::chrono::seconds limit = std::chrono::seconds(60)) {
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
    run.output = read_file(out).value_or("");
    return run;
}

// Runs `argv` in `cwd` with no input and waits for it, for at most `limit`.
inline Run run_bounded(const std::vector<std::string>& argv, const std::string& cwd, const Env& env,
                       std::chrono::seconds limit = std::chrono::seconds(60)) {
    char templ[] = "/tmp/vorun-games-out-XXXXXX";
    int out_fd = mkstemp(templ);
    if (out_fd < 0) throw std::runtime_error("mkstemp failed");
    close(out_fd);
    Run run = finish(start(argv, cwd, env, templ), templ, limit);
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

// Every entry under `dir`, as paths relative to it, in order; a directory
// ends in "/".
inline std::vector<std::string> entries_under(const std::string& dir) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        std::string rel = fs::relative(it->path(), dir).string();
        entries.push_back(it->is_directory() && !it->is_symlink() ? rel + "/" : rel);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The version that DOSBox names its own user configuration after
// (~/.dosbox/dosbox-VERSION.conf), from "DOSBox version 0.74-3, ...".
inline std::optional<std::string> dosbox_version() {
    std::optional<std::string> dosbox = which("dosbox");
    if (!dosbox) return std::nullopt;
    Run run = run_bounded({*dosbox, "-version"}, "/", {}, std::chrono::seconds(10));
    std::size_t at = run.output.find("DOSBox version ");
    if (at == std::string::npos) return std::nullopt;
    std::size_t start = at + 15;
    std::size_t end = run.output.find_first_of(", \n", start);
    return run.output.substr(start, end - start);
}

// What a headless DOSBox needs (no display, no sound device, no MIDI), as
// the user configuration of a test's home: the interpreter gives DOSBox no
// settings of its own.
constexpr const char* dosbox_headless_settings =
    "[sdl]\noutput=surface\nwaitonerror=false\n"
    "[mixer]\nnosound=true\n"
    "[midi]\nmpu401=none\nmididevice=none\n";

// A home under `root` whose DOSBox user configuration holds the headless
// settings and then `extra`; the configuration's path, relative to `root`.
// Nothing when DOSBox's version (and so the file's name) cannot be told.
inline std::optional<std::string> dosbox_home(const Scratch& root, const std::string& home,
                                              const std::string& extra = "") {
    std::optional<std::string> version = dosbox_version();
    if (!version) return std::nullopt;
    std::string conf = home + "/.dosbox/dosbox-" + *version + ".conf";
    root.file(conf, std::string(dosbox_headless_settings) + extra);
    return conf;
}

// The environment of a DOSBox run under `root`: drive C: the root, the home
// `root/home`, temporary files in `root/tmp`, no session runtime folder.
// What `extra` gives takes the place of these.
inline Env dosbox_env(const Scratch& root, Env extra = {}) {
    extra.emplace("VORUN_DRIVES", "C=" + root.path());
    extra.emplace("HOME", root / "home");
    extra.emplace("TMPDIR", root / "tmp");
    extra.emplace("XDG_RUNTIME_DIR", std::nullopt);
    extra.emplace("COMSPEC", std::nullopt);
    return headless(extra);
}

// The per-user folder that the interpreter keeps DOSBox's scratch folders in,
// under TMPDIR, relative to it.
inline std::string dosbox_scratch_folder() {
    return "vorun-" + std::to_string(geteuid()) + "/";
}

}  // namespace games_test
