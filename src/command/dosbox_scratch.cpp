// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/dosbox_scratch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "command/refusal.h"

namespace command {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

Scratch::Scratch() {
    std::string folder = private_folder();
    // Making a run folder and locking it is one step to any other run that is
    // clearing abandoned ones.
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

Scratch::~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    close(lock_fd_);
}

std::string Scratch::link(const std::string& name, const std::string& target) {
    std::string path = dir_ + "/" + name;
    std::error_code ec;
    fs::create_symlink(target, path, ec);
    if (ec) throw Refusal("Cannot prepare " + target + " for DOSBox: " + ec.message());
    return path;
}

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

}  // namespace command
