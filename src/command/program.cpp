// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/program.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "command/dosbox.h"
#include "command/files.h"
#include "command/line.h"
#include "command/refusal.h"
#include "dos/cp850.h"
#include "dos/drives.h"
#include "dos/error.h"

namespace command {

namespace {

constexpr std::array<std::string_view, 3> program_extensions = {".COM", ".EXE", ".BAT"};

std::string current_directory() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
}

// Where a word without a drive or directory is looked for.
std::vector<std::string> search_directories() {
    std::vector<std::string> dirs = {current_directory()};
    const char* path = std::getenv("PATH");
    // An empty entry is the current directory, which comes first anyway.
    for (std::string& dir : path_directories(path != nullptr ? path : "")) {
        dirs.push_back(std::move(dir));
    }
    return dirs;
}

std::string join(const std::string& dir, const std::string& name) {
    return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// The first of `candidates` that is a regular file of `dir`; of names that
// differ only in case, the first in byte order. Only names that match are
// looked at on disk: a PATH directory can hold thousands of entries.
std::optional<Program> program_in(const std::string& dir,
                                  const std::vector<std::string>& candidates) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(dir.c_str()), closedir);
    if (!handle) return std::nullopt;
    struct Match {
        std::size_t candidate;
        std::string host_name;
        std::string dos_name;
    };
    std::vector<Match> matches;
    while (dirent* entry = readdir(handle.get())) {
        std::string_view host_name = entry->d_name;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            // A code page 850 character takes one to three bytes in UTF-8.
            std::size_t size = candidates[i].size();
            if (host_name.size() < size || host_name.size() > 3 * size) continue;
            auto dos_name = dos::dos_name(host_name);
            if (dos_name && dos::equal_nocase(*dos_name, candidates[i])) {
                matches.push_back({i, std::string(host_name), *dos_name});
                break;
            }
        }
    }
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.candidate != b.candidate ? a.candidate < b.candidate : a.host_name < b.host_name;
    });
    for (const Match& match : matches) {
        struct stat st {};
        std::string path = join(dir, match.host_name);
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            return Program{path, match.dos_name};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Program> find_program(std::string_view word) {
    std::vector<std::string> dirs;
    std::string_view name = word;
    std::size_t split = word.find_last_of(":\\");
    if (split != std::string_view::npos) {
        try {
            const dos::Drives& drives = dos::Drives::system();
            std::string dir_part(word.substr(0, split + 1));
            // "C:\GAMES\" names a directory; its full path drops the backslash.
            if (dir_part.size() > 1 && dir_part.ends_with('\\') && !dir_part.ends_with(":\\")) {
                dir_part.pop_back();
            }
            dirs.push_back(drives.host_path(drives.full_path(dir_part)));
        } catch (const dos::RuntimeError&) {
            return std::nullopt;
        }
        name = word.substr(split + 1);
    } else {
        dirs = search_directories();
    }
    if (!dos::valid_dos_name(name)) return std::nullopt;

    std::vector<std::string> candidates;
    std::string extension = extension_upper(name);
    if (extension.empty()) {
        for (std::string_view ext : program_extensions)
            candidates.push_back(std::string(name) += ext);
    } else if (std::find(program_extensions.begin(), program_extensions.end(), extension) !=
               program_extensions.end()) {
        candidates.emplace_back(name);
    }
    for (const std::string& dir : dirs) {
        if (auto program = program_in(dir, candidates)) return program;
    }
    return std::nullopt;
}

ProgramKind program_kind(const Program& program) {
    if (extension_upper(program.dos_name) == ".BAT") return ProgramKind::Batch;
    char head[4] = {};
    std::ifstream(program.host_path, std::ios::binary).read(head, sizeof head);
    bool elf = std::string_view(head, 4) == "\177ELF";
    bool script = head[0] == '#' && head[1] == '!';
    if (elf || script) {
        return access(program.host_path.c_str(), X_OK) == 0 ? ProgramKind::Host
                                                            : ProgramKind::HostNoRun;
    }
    // Anything else with a program's extension is a DOS image: an MZ header
    // makes it an .EXE, none a .COM, whatever the name says.
    return ProgramKind::Dos;
}

std::vector<std::string> host_arguments(std::string_view tail) {
    std::vector<std::string> arguments;
    const dos::Drives& drives = dos::Drives::system();
    for (const std::string& word : split_blanks(tail)) {
        std::optional<char> drive = dos::drive_of(word);
        bool dos_path = drive && word.size() >= 3 && word[2] == '\\' && drives.mapped(*drive);
        if (dos_path) {
            try {
                arguments.push_back(drives.host_path(drives.full_path(word)));
                continue;
            } catch (const dos::RuntimeError&) {
                // A drive that is not ready, or a name DOS could not hold: the
                // program gets the word as written.
            }
        }
        arguments.push_back(dos::cp850_to_utf8(word));
    }
    return arguments;
}

int run_program(const Program& program, std::string_view tail) {
    std::string shown = program.dos_name;
    switch (program_kind(program)) {
        case ProgramKind::Batch:
            throw Refusal("Batch files cannot be run by this command interpreter - " + shown);
        case ProgramKind::HostNoRun:
            throw Refusal("Access denied (the file may not be run) - " + shown);
        case ProgramKind::Dos: {
            std::optional<int> status = run_in_dosbox(program.host_path, std::string(tail));
            if (!status) {
                throw Refusal(shown +
                              " is a DOS program and needs DOSBox to run: install the "
                              "dosbox package");
            }
            return *status;
        }
        case ProgramKind::Host:
            break;
    }
    std::vector<std::string> arguments = host_arguments(tail);
    arguments.insert(arguments.begin(), program.host_path);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(program.host_path.c_str(), argv.data());
    throw Refusal("Cannot run " + shown + ": " + std::strerror(errno));
}

}  // namespace command
