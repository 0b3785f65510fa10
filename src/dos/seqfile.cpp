// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/seqfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "dos/cp850.h"
#include "dos/drives.h"
#include "dos/error.h"

namespace dos {

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct InputFile {
    std::unique_ptr<std::FILE, CloseFile> file;
    // Bytes read from the host but not yet given out: a short read must leave
    // the file where it was.
    std::string pending;

    // Tops `pending` up to `count` bytes if the file has them.
    void fill(std::size_t count) {
        char buffer[4096];
        while (pending.size() < count) {
            std::size_t want = std::min(sizeof buffer, count - pending.size());
            std::size_t got = std::fread(buffer, 1, want, file.get());
            if (got == 0) break;
            pending.append(buffer, got);
        }
    }
};

std::map<int, InputFile>& open_files() {
    static std::map<int, InputFile> files;
    return files;
}

InputFile& open_file(int number) {
    auto it = open_files().find(number);
    if (it == open_files().end()) throw RuntimeError(ErrorCode::BadFileNumber);
    return it->second;
}

// The host file for a name of the current directory or a DOS path, found
// through the DOS view whatever the case of its names; a name on no drive is
// taken as it is, relative to the host's working directory.
std::string host_file(const std::string& name) {
    const Drives& drives = Drives::system();
    std::string path = name;
    bool on_drive = drive_of(name).has_value();
    bool from_root = !name.empty() && (name[0] == '\\' || name[0] == '/');
    if (!on_drive && !from_root) {
        // The process's directory now, which need not be where it started.
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        auto here = ec ? std::nullopt : drives.dos_path(cwd.string());
        if (!here) return cp850_to_utf8(name);
        path = *here + "\\" + name;
    }
    try {
        return drives.host_path(path);
    } catch (const RuntimeError& error) {
        // A drive that is not mapped; else a name DOS could not hold, which
        // names no file of the DOS view.
        if (error.code() != ErrorCode::DiskNotReady) throw RuntimeError(ErrorCode::FileNotFound);
        return cp850_to_utf8(name);
    }
}

}  // namespace

void open_input(const std::string& name, int number) {
    if (number < 1 || number > 255) throw RuntimeError(ErrorCode::BadFileNumber);
    if (open_files().count(number)) throw RuntimeError(ErrorCode::FileAlreadyOpen);
    if (name.empty()) throw RuntimeError(ErrorCode::FileNotFound);
    std::string path = host_file(name);
    // Only a regular file is read. Opening without waiting, then checking what
    // was opened, keeps a FIFO or a device from stalling the program; such a
    // name is treated as one that is not there.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw RuntimeError(ErrorCode::FileNotFound);
    struct stat st {};
    std::FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        f = fdopen(fd, "rb");
    }
    if (!f) {
        close(fd);
        throw RuntimeError(ErrorCode::FileNotFound);
    }
    open_files()[number].file.reset(f);
}

bool eof(int number) {
    InputFile& f = open_file(number);
    f.fill(1);
    return f.pending.empty();
}

std::string input(int count, int number) {
    InputFile& f = open_file(number);
    if (count < 0) throw RuntimeError(ErrorCode::IllegalFunctionCall);
    auto n = static_cast<std::size_t>(count);
    f.fill(n);
    if (f.pending.size() < n) throw RuntimeError(ErrorCode::InputPastEndOfFile);
    std::string out = f.pending.substr(0, n);
    f.pending.erase(0, n);
    return out;
}

void close_all() {
    open_files().clear();
}

}  // namespace dos
