// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/dosbox.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

#include "command/files.h"
#include "command/refusal.h"
#include "dos/child.h"
#include "dos/error.h"

namespace command {

namespace fs = std::filesystem;

namespace {

// DOSBox drive Z: holds its own commands; A: and B: are floppies to DOS.
constexpr char first_spare = 'C';
constexpr char last_spare = 'Y';

// Short names for DOSBox are plain ASCII.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A host name that DOSBox shows unchanged: plain ASCII, a DOS name of at most
// eight characters with an extension of at most three. Anything else it
// shortens to a "~1" alias, which no path written by the line would match.
bool dosbox_shows(std::string_view name) {
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            return false;
        }
    }
    if (!dos::valid_dos_name(name)) return false;
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return name.size() <= 8;
    std::string_view ext = name.substr(dot + 1);
    return dot >= 1 && dot <= 8 && !ext.empty() && ext.size() <= 3 &&
           ext.find('.') == std::string_view::npos;
}

// Every name between the host root and `host` (which the root holds).
bool dosbox_shows_all(const std::string& root, const std::string& host) {
    std::string_view rest(host);
    rest.remove_prefix(std::min(root.size(), rest.size()));
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view name = rest.substr(start, end - start);
        if (!name.empty() && !dosbox_shows(name)) return false;
        start = end + 1;
    }
    return true;
}

bool same_directory(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// Hands out DOSBox drives: a mapped drive at its own letter on its root, any
// other directory at a letter that nothing on the line uses.
class Mounter {
  public:
    Mounter(const dos::Drives& drives, const std::string& tail) : drives_(drives) {
        for (char letter : drives.letters()) taken_.insert(letter);
        // Letters that the tail writes as drives stay free even when they are
        // not mapped, so that those words keep meaning what they said.
        for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
            if (i > 0 && tail[i - 1] != ' ') continue;
            if (auto letter = dos::drive_of(std::string_view(tail).substr(i))) {
                taken_.insert(*letter);
            }
        }
    }

    // Can the drive be mounted at its own letter?
    bool keeps(char letter) const {
        return letter >= 'A' && letter <= last_spare && drives_.ready(letter);
    }

    void mount_root(char letter) { add(letter, drives_.host_root(letter)); }

    char mount_spare(const std::string& host_dir) {
        for (const auto& [letter, dir] : plan_.mounts) {
            if (spare_.count(letter) && same_directory(dir, host_dir)) return letter;
        }
        for (char letter = first_spare; letter <= last_spare; ++letter) {
            if (taken_.count(letter) || mounted(letter)) continue;
            spare_.insert(letter);
            add(letter, host_dir);
            return letter;
        }
        throw Refusal("Too many directories on the line to mount in DOSBox");
    }

    // A short name for a host file, in the links' own drive; the path to it.
    std::string link(const std::string& host_file, bool program) {
        if (!plan_.link_drive) plan_.link_drive = mount_spare("");
        std::string prefix = std::string(1, plan_.link_drive) + ":\\";
        for (const auto& link : plan_.links) {
            if (link.target == host_file) return prefix + link.name;
        }
        std::string name = fs::path(host_file).filename().string();
        std::string stem, ext;
        std::size_t dot = name.rfind('.');
        for (std::size_t i = 0; i < name.size(); ++i) {
            char c = upper(name[i]);
            bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            if (!plain) continue;
            if (dot != std::string::npos && i > dot) {
                if (ext.size() < 3) ext += c;
            } else if (stem.size() < 6) {
                stem += c;
            }
        }
        if (program && ext != "COM") ext = "EXE";
        if (stem.empty()) stem = "FILE";
        for (int n = 1;; ++n) {
            std::string number = std::to_string(n);
            std::string alias = stem.substr(0, 7 - number.size()) + "~" + number;
            if (!ext.empty()) alias += "." + ext;
            bool taken = false;
            for (const auto& link : plan_.links) taken = taken || link.name == alias;
            if (taken) continue;
            plan_.links.push_back({alias, host_file});
            return prefix + alias;
        }
    }

    DosboxPlan& plan() { return plan_; }

  private:
    bool mounted(char letter) const {
        for (const auto& mount : plan_.mounts) {
            if (mount.first == letter) return true;
        }
        return false;
    }
    void add(char letter, const std::string& host_dir) {
        if (!mounted(letter)) plan_.mounts.emplace_back(letter, host_dir);
    }

    const dos::Drives& drives_;
    std::set<char> taken_;
    std::set<char> spare_;
    DosboxPlan plan_;
};

struct PathWord {
    std::string dos_dir;   // "C:\WADS"
    std::string host_dir;  // "/home/ann/wads"
    std::string name;      // last name when the word names a file, else ""
    std::string host;      // the host path of the whole word
};

// The directory a word of the tail names (itself or the one holding it), if
// it is a DOS path on a mapped drive and that directory exists.
std::optional<PathWord> path_word(const dos::Drives& drives, const std::string& word) {
    std::optional<char> drive = dos::drive_of(word);
    if (drive ? !drives.mapped(*drive) : word.find('\\') == std::string::npos) {
        return std::nullopt;
    }
    try {
        std::string full = drives.full_path(word);
        std::string host = drives.host_path(full);
        if (fs::is_directory(host)) return PathWord{full, host, "", host};
        std::size_t cut = full.rfind('\\');
        std::string dir = full.substr(0, cut == 2 ? 3 : cut);
        std::string host_dir = drives.host_path(dir);
        if (!fs::is_directory(host_dir)) return std::nullopt;
        return PathWord{dir, host_dir, full.substr(cut + 1), host};
    } catch (const dos::RuntimeError&) {
        return std::nullopt;
    }
}

bool absolute(const std::string& word) {
    return dos::drive_of(word) && word.size() >= 3 && word[2] == '\\';
}

}  // namespace

DosboxPlan plan_dosbox_run(const std::string& program, const std::string& tail,
                           const dos::Drives& drives, const std::string& host_cwd) {
    Mounter mounter(drives, tail);
    auto keeps_dir = [&](const std::string& dos_dir, const std::string& host_dir) {
        char letter = dos_dir[0];
        return mounter.keeps(letter) && dosbox_shows_all(drives.host_root(letter), host_dir);
    };

    // The current directory: the same DOS path when DOSBox can show it.
    std::optional<std::string> cwd_dos = drives.dos_path(host_cwd);
    bool cwd_kept = cwd_dos && keeps_dir(*cwd_dos, host_cwd);
    std::vector<std::string> commands;
    if (cwd_kept) {
        mounter.mount_root((*cwd_dos)[0]);
        commands.push_back(cwd_dos->substr(0, 2));
        commands.push_back("CD " + cwd_dos->substr(2));
    } else {
        commands.push_back(std::string(1, mounter.mount_spare(host_cwd)) + ":");
    }

    // The program: always by a full path, even from the current directory, as
    // a bare name that matches one of DOSBox's own commands (DEL, ECHO, TYPE)
    // would run that command instead.
    fs::path program_path = fs::path(host_cwd) / program;
    std::string program_dir = program_path.parent_path().string();
    std::string program_name = program_path.filename().string();
    std::string ext = extension_upper(program_name);
    std::string line;
    if (!dosbox_shows(program_name) || (ext != ".COM" && ext != ".EXE")) {
        line = mounter.link(program_path.lexically_normal().string(), true);
    } else {
        std::optional<std::string> dir_dos = drives.dos_path(program_dir);
        if (dir_dos && keeps_dir(*dir_dos, program_dir)) {
            mounter.mount_root((*dir_dos)[0]);
            line = *dir_dos + (dir_dos->back() == '\\' ? "" : "\\") + program_name;
        } else {
            line = std::string(1, mounter.mount_spare(program_dir)) + ":\\" + program_name;
        }
    }

    // The tail, blank for blank, each DOS path that DOSBox could not follow
    // as written pointed at a drive of its own.
    std::size_t i = 0;
    while (i < tail.size()) {
        if (tail[i] == ' ') {
            line += tail[i++];
            continue;
        }
        std::size_t end = tail.find(' ', i);
        if (end == std::string::npos) end = tail.size();
        std::string word = tail.substr(i, end - i);
        i = end;
        std::optional<PathWord> path = path_word(drives, word);
        if (!path) {
            line += word;
        } else if (!path->name.empty() && fs::is_regular_file(path->host) &&
                   !dosbox_shows(fs::path(path->host).filename().string())) {
            line += mounter.link(path->host, false);
        } else if (keeps_dir(path->dos_dir, path->host_dir)) {
            mounter.mount_root(path->dos_dir[0]);
            if (absolute(word) || cwd_kept) {
                line += word;
            } else {
                // Relative to a current directory that DOSBox sees elsewhere.
                std::string full = drives.full_path(word);
                if (word.back() == '\\' && full.back() != '\\') full += '\\';
                line += full;
            }
        } else {
            line += std::string(1, mounter.mount_spare(path->host_dir)) + ":\\" + path->name;
        }
    }
    commands.push_back(line);

    DosboxPlan plan = std::move(mounter.plan());
    plan.commands = std::move(commands);
    return plan;
}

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

// A [autoexec] line is a batch line to DOSBox: "%" starts a variable there.
std::string escape_percent(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// A folder's name goes into DOSBox's [autoexec] in quotes.
bool quotable(const std::string& path) {
    return !path.empty() && path[0] == '/' && path.find_first_of("\"%\r\n") == std::string::npos;
}

bool private_to_us(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The one folder of this user that holds every run's scratch folder:
// $XDG_RUNTIME_DIR/vorun where the session has a runtime folder, else
// ${TMPDIR:-/tmp}/vorun-UID. It is made 0700 and must be a directory of this
// user that no one else can enter, not a symbolic link: in a shared /tmp
// someone else could have made that name first.
std::string private_folder() {
    std::string folder = "/tmp/vorun-" + std::to_string(geteuid());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    struct stat runtime_st {};
    if (runtime && quotable(runtime) && lstat(runtime, &runtime_st) == 0 &&
        S_ISDIR(runtime_st.st_mode) && runtime_st.st_uid == geteuid()) {
        folder = std::string(runtime) + "/vorun";
    } else if (tmp && quotable(tmp)) {
        folder = std::string(tmp) + "/vorun-" + std::to_string(geteuid());
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::string reason = std::strerror(errno);
        throw Refusal("Cannot make the folder " + folder + " for DOSBox's files: " + reason);
    }
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !private_to_us(st)) {
        throw Refusal("Cannot keep DOSBox's files in " + folder +
                      ": it is not a private folder of this user");
    }
    return folder;
}

// The run folders' lock: a run holds an exclusive lock on its own folder for
// as long as the folder is in use, and DOSBox inherits it, so the lock goes
// only when the run and its DOSBox have both ended, whichever way they ended.
int open_locked(const std::string& dir, bool wait) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Run folders that no run holds any more: left by a run that was killed
// (SIGKILL, a power cut) before it could remove its own.
void remove_abandoned(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with("dosbox-")) continue;
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != geteuid()) {
            continue;
        }
        int fd = open_locked(entry.path().string(), false);
        if (fd < 0) continue;
        std::error_code ignored;
        // remove_all removes links themselves, never what they point at.
        fs::remove_all(entry.path(), ignored);
        close(fd);
    }
}

// A folder of its own for one run's configuration and links, in the user's
// private folder, removed when the run ends.
class Scratch {
  public:
    Scratch() {
        std::string folder = private_folder();
        // Making a run folder and locking it is one step to any other run
        // that is clearing abandoned ones.
        int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder_fd < 0 || flock(folder_fd, LOCK_EX) != 0) {
            int error = errno;
            if (folder_fd >= 0) close(folder_fd);
            throw Refusal("Cannot use the folder " + folder + ": " + std::strerror(error));
        }
        remove_abandoned(folder);
        std::string pattern = folder + "/dosbox-XXXXXX";
        bool made = mkdtemp(pattern.data()) != nullptr;
        if (made) lock_fd_ = open_locked(pattern, true);
        int error = errno;
        if (made && lock_fd_ < 0) rmdir(pattern.c_str());
        close(folder_fd);
        if (lock_fd_ < 0) {
            throw Refusal("Cannot make a folder for DOSBox: " + std::string(std::strerror(error)));
        }
        dir_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        close(lock_fd_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& dir() const { return dir_; }

    std::string link(const std::string& name, const std::string& target) {
        std::string path = dir_ + "/" + name;
        std::error_code ec;
        fs::create_symlink(target, path, ec);
        if (ec) throw Refusal("Cannot prepare " + target + " for DOSBox: " + ec.message());
        return path;
    }

  private:
    std::string dir_;
    int lock_fd_ = -1;
};

// Only what this run needs: its mounts and its commands. Every other setting
// (display, sound, cycles, keyboard) is the user's. A drive letter that the
// user's own [autoexec] mounted is unmounted first, so that the letter means
// what the line says.
std::string write_config(Scratch& scratch, const DosboxPlan& plan) {
    std::string conf = "[autoexec]\n";
    for (const auto& [letter, dir] : plan.mounts) {
        std::string mounted;
        if (letter == plan.link_drive) {
            mounted = scratch.dir() + "/links";
            std::error_code ec;
            fs::create_directory(mounted, ec);
            for (const auto& link : plan.links) scratch.link("links/" + link.name, link.target);
        } else {
            mounted = scratch.link(std::string("drive-") + letter, dir);
        }
        std::string drive(1, letter);
        conf += "mount -u " + drive + "\n";
        conf += "mount " + drive + " \"" + escape_percent(mounted) + "\"\n";
    }
    for (const std::string& command : plan.commands) conf += escape_percent(command) + "\n";
    conf += "exit\n";

    std::string path = scratch.dir() + "/dosbox.conf";
    std::ofstream out(path, std::ios::binary);
    out << conf;
    out.close();
    if (!out) throw Refusal("Cannot write the DOSBox configuration " + path);
    return path;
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
