// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/dosbox.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "command/dosbox_plan.h"
#include "command/dosbox_scratch.h"
#include "command/files.h"
#include "command/refusal.h"
#include "dos/child.h"

namespace command {

namespace fs = std::filesystem;

namespace {

// DOSBox from the host PATH; /usr/bin where no PATH is set.
std::optional<std::string> find_dosbox() {
    const char* path = std::getenv("PATH");
    // An empty entry would mean the current directory: the game's own.
    for (const std::string& dir : path_directories((path && *path) ? path : "/usr/bin")) {
        std::string candidate = dir + "/dosbox";
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// What "dosbox -version" says: "DOSBox version 0.74-3, copyright ...".
// Bounded, since a program of that name that does not know the switch might
// start DOSBox itself instead of answering.
std::optional<std::string> dosbox_version(const std::string& dosbox) {
    std::fflush(nullptr);
    dos::ChildStart version;
    version.path = dosbox;
    version.argv = {"dosbox", "-version"};
    version.capture = true;
    version.quiet_errors = true;
    dos::ChildWait wait;
    wait.deadline = std::chrono::seconds(5);
    wait.output_limit = 4096;
    int error = 0;
    const auto ran = dos::run_child(version, wait, error);
    if (!ran) return std::nullopt;
    const std::string& text = ran->output;
    const std::string_view lead = "DOSBox version ";
    std::size_t at = text.find(lead);
    if (at == std::string::npos) return std::nullopt;
    std::size_t start = at + lead.size();
    std::size_t end = start;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '.' || text[end] == '-' || text[end] == '_')) {
        ++end;
    }
    if (end == start) return std::nullopt;
    return text.substr(start, end - start);
}

// Whether DOSBox is to read the user's own configuration first. Its
// "-userconf" reads ~/.dosbox/dosbox-VERSION.conf, but where that file is
// missing it writes a default one there: so the switch is given only when
// the file is already there to be read. Without HOME, DOSBox would look for
// a folder named "~" in the game's directory.
bool user_config_readable(const std::string& dosbox) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return false;
    std::optional<std::string> version = dosbox_version(dosbox);
    if (!version) return false;
    std::string path = std::string(home) + "/.dosbox/dosbox-" + *version + ".conf";
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// The signals that end the interpreter, held from before the scratch folder
// is made until it is gone: one that comes while DOSBox runs is passed to
// DOSBox, DOSBox is waited for, the folder removed, and then the interpreter
// ends by that signal. A signal that the interpreter was started with
// ignored (nohup) stays ignored.
class HeldSignals {
  public:
    HeldSignals() {
        sigemptyset(&held_);
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
            struct sigaction now {};
            sigaction(sig, nullptr, &now);
            if (now.sa_handler != SIG_IGN) sigaddset(&held_, sig);
        }
        sigprocmask(SIG_BLOCK, &held_, &saved_mask_);
    }
    ~HeldSignals() {
        // A signal still pending now takes its course: the folder is gone.
        sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    // The signals held, to be passed on to DOSBox while it runs.
    std::vector<int> held() const {
        std::vector<int> out;
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
            if (sigismember(&held_, sig)) out.push_back(sig);
        }
        return out;
    }

  private:
    sigset_t held_;
    sigset_t saved_mask_;
};

// Runs DOSBox and waits for it, passing on each ending signal that comes.
// One from the terminal may have reached DOSBox already (Ctrl+C goes to the
// whole foreground group), but a hang-up goes to the session's leader alone;
// DOSBox ends at the first either way. DOSBox that is still there ten seconds
// after being told to end is killed.
dos::ChildEnd run_dosbox(const std::string& dosbox, const std::string& conf, bool user_conf,
                         const HeldSignals& held) {
    std::vector<std::string> argv = {"dosbox"};
    // The user's configuration first: the scratch one only adds its mounts
    // and [autoexec] lines.
    if (user_conf) argv.push_back("-userconf");
    argv.push_back("-conf");
    argv.push_back(conf);
    std::fflush(nullptr);
    dos::ChildStart start;
    start.path = dosbox;
    start.argv = argv;
    dos::ChildWait wait;
    wait.passed = held.held();
    wait.kill_after = std::chrono::seconds(10);
    int error = 0;
    const auto end = dos::run_child(start, wait, error);
    if (!end) throw Refusal("Cannot start DOSBox: " + std::string(std::strerror(error)));
    return *end;
}

// Ends the interpreter as `sig` would have, had it not been held.
[[noreturn]] void end_by(int sig) {
    std::fflush(nullptr);
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
}

}  // namespace

std::optional<int> run_in_dosbox(const std::string& program, const std::string& tail) {
    std::optional<std::string> dosbox = find_dosbox();
    if (!dosbox) return std::nullopt;
    // One line of DOSBox's configuration carries the tail.
    if (tail.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        throw Refusal("A line break cannot be passed to a DOS program");
    }
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    if (ec) throw Refusal("Cannot tell the current directory: " + ec.message());

    DosboxPlan plan = plan_dosbox_run(program, tail, dos::Drives::system(), cwd);
    bool user_conf = user_config_readable(*dosbox);
    dos::ChildEnd ending;
    {
        HeldSignals held;
        Scratch scratch;
        std::string conf = write_config(scratch, plan);
        ending = run_dosbox(*dosbox, conf, user_conf, held);
    }
    if (ending.signal) end_by(ending.signal);
    if (WIFSIGNALED(ending.status)) {
        throw Refusal("DOSBox ended by signal " + std::to_string(WTERMSIG(ending.status)) + " (" +
                          strsignal(WTERMSIG(ending.status)) + ")",
                      128 + WTERMSIG(ending.status));
    }
    // DOSBox reports nothing about the program: its own status is always 0.
    return 0;
}

}  // namespace command
