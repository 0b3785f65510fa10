// SPDX-License-Identifier: GPL-2.0-or-later
// The plan of a DOSBox run: each path of the run (the current directory, the
// program, each path word of the tail) is first placed, then written where
// DOSBox will find it.
#include "command/dosbox_plan.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "command/files.h"
#include "command/refusal.h"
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
    return dos::valid_dos_name(name) && short_name(name);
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

// Can the drive be mounted in DOSBox at its own letter?
bool keeps_letter(const dos::Drives& drives, char letter) {
    return letter >= 'A' && letter <= last_spare && drives.ready(letter);
}

// Up to `most` of the characters that a short name takes from `part`.
std::string short_part(std::string_view part, std::size_t most) {
    std::string out;
    for (char c : part) {
        c = upper(c);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain && out.size() < most) out += c;
    }
    return out;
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
        std::string alias = dosbox_short_name(name, program, 1);
        for (int n = 2; has_link(alias); ++n) alias = dosbox_short_name(name, program, n);
        plan_.links.push_back({alias, host_file});
        return prefix + alias;
    }

    DosboxPlan& plan() { return plan_; }

  private:
    bool mounted(char letter) const {
        for (const auto& mount : plan_.mounts) {
            if (mount.first == letter) return true;
        }
        return false;
    }
    bool has_link(const std::string& name) const {
        for (const auto& link : plan_.links) {
            if (link.name == name) return true;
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

// A path of the run, and what placing it needs to know.
struct PathWord {
    enum class Kind { CurrentDirectory, Program, Argument };
    Kind kind;
    std::optional<std::string> dos_dir;  // "C:\WADS", where a mapped drive holds it
    std::string host_dir;                // "/home/ann/wads"
    std::string name;                    // last name when the word names a file, else ""
    std::string host;                    // the host path of the whole word
    // The DOS path as the line wrote it ("..\WADS\"), and as a full path
    // ("C:\WADS\"); the current directory's and the program's are full.
    std::string written;
    std::string full;
};

// Where DOSBox finds a path of the run.
enum class Placement {
    Keep,    // the same DOS path, on its own drive mounted at the same letter
    Rebase,  // the root of a drive of its own for the directory
    Link,    // a link with a short name in the links' drive
};

PathWord current_directory(const dos::Drives& drives, const std::string& host_cwd) {
    std::optional<std::string> dos = drives.dos_path(host_cwd);
    return {.kind = PathWord::Kind::CurrentDirectory,
            .dos_dir = dos,
            .host_dir = host_cwd,
            .name = "",
            .host = host_cwd,
            .written = dos.value_or(""),
            .full = dos.value_or("")};
}

PathWord program_word(const dos::Drives& drives, const std::string& host_cwd,
                      const std::string& program) {
    fs::path path = fs::path(host_cwd) / program;
    std::string host_dir = path.parent_path().string();
    std::string name = path.filename().string();
    std::optional<std::string> dir = drives.dos_path(host_dir);
    std::string dos = dir ? *dir + (dir->back() == '\\' ? "" : "\\") + name : "";
    return {.kind = PathWord::Kind::Program,
            .dos_dir = dir,
            .host_dir = host_dir,
            .name = name,
            .host = path.lexically_normal().string(),
            .written = dos,
            .full = dos};
}

// A word of the tail that is a DOS path on a mapped drive, whose directory
// (itself or the one holding it) exists.
std::optional<PathWord> argument_word(const dos::Drives& drives, const std::string& word) {
    std::optional<char> drive = dos::drive_of(word);
    if (drive ? !drives.mapped(*drive) : word.find('\\') == std::string::npos) {
        return std::nullopt;
    }
    try {
        std::string full = drives.full_path(word);
        std::string host = drives.host_path(full);
        PathWord path{.kind = PathWord::Kind::Argument,
                      .dos_dir = full,
                      .host_dir = host,
                      .name = "",
                      .host = host,
                      .written = word,
                      .full = full};
        if (word.back() == '\\' && full.back() != '\\') path.full += '\\';
        if (fs::is_directory(host)) return path;
        std::size_t cut = full.rfind('\\');
        path.dos_dir = full.substr(0, cut == 2 ? 3 : cut);
        path.host_dir = drives.host_path(*path.dos_dir);
        path.name = full.substr(cut + 1);
        if (!fs::is_directory(path.host_dir)) return std::nullopt;
        return path;
    } catch (const dos::RuntimeError&) {
        return std::nullopt;
    }
}

// A file whose own name DOSBox could not show, or a program that it would not
// run by its name.
bool needs_link(const PathWord& word) {
    switch (word.kind) {
        case PathWord::Kind::Program: {
            std::string ext = extension_upper(word.name);
            return !dosbox_shows(word.name) || (ext != ".COM" && ext != ".EXE");
        }
        case PathWord::Kind::Argument:
            return !word.name.empty() && fs::is_regular_file(word.host) &&
                   !dosbox_shows(fs::path(word.host).filename().string());
        case PathWord::Kind::CurrentDirectory:
            break;
    }
    return false;
}

Placement place(const PathWord& word, const dos::Drives& drives) {
    if (needs_link(word)) return Placement::Link;
    if (!word.dos_dir) return Placement::Rebase;
    char letter = (*word.dos_dir)[0];
    bool shown =
        keeps_letter(drives, letter) && dosbox_shows_all(drives.host_root(letter), word.host_dir);
    return shown ? Placement::Keep : Placement::Rebase;
}

bool absolute(const std::string& word) {
    return dos::drive_of(word) && word.size() >= 3 && word[2] == '\\';
}

// Mounts what a placed path needs, and gives the DOS path that leads DOSBox to
// it. A relative path stays as written only where DOSBox sees the current
// directory at the line's own path.
std::string reach(Mounter& mounter, const PathWord& word, Placement placement, bool cwd_kept) {
    switch (placement) {
        case Placement::Keep:
            mounter.mount_root((*word.dos_dir)[0]);
            return cwd_kept || absolute(word.written) ? word.written : word.full;
        case Placement::Rebase:
            return std::string(1, mounter.mount_spare(word.host_dir)) + ":\\" + word.name;
        case Placement::Link:
            break;
    }
    return mounter.link(word.host, word.kind == PathWord::Kind::Program);
}

// The program line in pieces: the program, then the tail split at blanks,
// each blank a piece of its own.
std::vector<std::string> line_pieces(const std::string& program, const std::string& tail) {
    std::vector<std::string> pieces = {program};
    std::size_t i = 0;
    while (i < tail.size()) {
        std::size_t end = tail[i] == ' ' ? i + 1 : std::min(tail.find(' ', i), tail.size());
        pieces.push_back(tail.substr(i, end - i));
        i = end;
    }
    return pieces;
}

}  // namespace

std::string dosbox_short_name(std::string_view host_name, bool program, int n) {
    std::size_t dot = host_name.rfind('.');
    std::string stem = short_part(host_name.substr(0, dot), 6);
    std::string ext = dot == std::string_view::npos ? "" : short_part(host_name.substr(dot + 1), 3);
    if (program && ext != "COM") ext = "EXE";
    if (stem.empty()) stem = "FILE";
    std::string number = std::to_string(n);
    std::string alias = stem.substr(0, 7 - number.size()) + "~" + number;
    if (!ext.empty()) alias += "." + ext;
    return alias;
}

DosboxPlan plan_dosbox_run(const std::string& program, const std::string& tail,
                           const dos::Drives& drives, const std::string& host_cwd) {
    Mounter mounter(drives, tail);

    // The current directory: the same DOS path when DOSBox can show it.
    PathWord cwd = current_directory(drives, host_cwd);
    Placement cwd_placement = place(cwd, drives);
    bool cwd_kept = cwd_placement == Placement::Keep;
    std::string at = reach(mounter, cwd, cwd_placement, false);
    std::vector<std::string> commands = {at.substr(0, 2)};
    if (cwd_kept) commands.push_back("CD " + at.substr(2));

    // The program always by a full path, even from the current directory, as
    // a bare name that matches one of DOSBox's own commands (DEL, ECHO, TYPE)
    // would run that command instead; the tail blank for blank, each DOS path
    // that DOSBox could not follow as written pointed at a drive of its own.
    std::string line;
    bool first = true;
    for (const std::string& piece : line_pieces(program, tail)) {
        std::optional<PathWord> word =
            first ? program_word(drives, host_cwd, piece) : argument_word(drives, piece);
        first = false;
        line += word ? reach(mounter, *word, place(*word, drives), cwd_kept) : piece;
    }
    commands.push_back(line);

    DosboxPlan plan = std::move(mounter.plan());
    plan.commands = std::move(commands);
    return plan;
}

}  // namespace command
