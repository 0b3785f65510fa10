#include "command/dosbox.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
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

// A [autoexec] line is a batch line to DOSBox: "%" starts a variable there.
std::string escape_percent(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// A directory of its own for one run's configuration, links and DOSBox's home.
class Scratch {
  public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
        // The directory's name goes into DOSBox's [autoexec] in quotes.
        if (base.find_first_of("\"%\r\n") != std::string::npos) base = "/tmp";
        std::string pattern = base + "/vorun-dosbox-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            throw Refusal("Cannot make a directory for DOSBox: " +
                          std::string(std::strerror(errno)));
        }
        dir_ = pattern;
    }
    ~Scratch() {
        // Links first, by themselves, so that nothing behind them is touched.
        std::error_code ec;
        for (const std::string& link : links_) fs::remove(link, ec);
        fs::remove_all(dir_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& dir() const { return dir_; }

    std::string link(const std::string& name, const std::string& target) {
        std::string path = dir_ + "/" + name;
        std::error_code ec;
        fs::create_symlink(target, path, ec);
        if (ec) throw Refusal("Cannot prepare " + target + " for DOSBox: " + ec.message());
        links_.push_back(path);
        return path;
    }

  private:
    std::string dir_;
    std::vector<std::string> links_;
};

std::string write_config(Scratch& scratch, const DosboxPlan& plan) {
    std::string conf;
    conf += "[sdl]\nfullscreen=false\noutput=surface\nwaitonerror=false\n";
    conf += "[dosbox]\ncaptures=" + scratch.dir() + "/capture\n";
    conf += "[mixer]\nnosound=true\n";
    conf += "[midi]\nmpu401=none\nmididevice=none\n";
    conf += "[autoexec]\n";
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
        conf += "mount " + std::string(1, letter) + " \"" + escape_percent(mounted) + "\"\n";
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

// Runs DOSBox and waits, as system() would: the interpreter itself ignores
// Ctrl+C meanwhile, so that it is there to clean up when DOSBox ends.
void run_dosbox(const std::string& dosbox, const std::string& conf, const std::string& home) {
    dos::IgnoreInterrupts ignore;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        ignore.restore();
        // DOSBox keeps its own files under $HOME/.dosbox: not in the user's.
        setenv("HOME", home.c_str(), 1);
        execl(dosbox.c_str(), "dosbox", "-conf", conf.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "Cannot run %s: %s\n", dosbox.c_str(), std::strerror(errno));
        _exit(127);
    }
    if (child < 0) throw Refusal("Cannot start DOSBox: " + std::string(std::strerror(errno)));
    dos::wait_for(child);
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
    Scratch scratch;
    std::string conf = write_config(scratch, plan);
    run_dosbox(*dosbox, conf, scratch.dir());
    // DOSBox reports nothing about the program: its own status is always 0.
    return 0;
}

}  // namespace command
