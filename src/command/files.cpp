#include "command/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "command/refusal.h"
#include "dos/cp850.h"
#include "dos/drives.h"
#include "dos/error.h"

namespace command {

namespace {

template <typename Visit>
void for_each_dos_entry(const std::string& dir, Visit visit) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(dir.c_str()), closedir);
    if (!handle) return;
    while (dirent* entry = readdir(handle.get())) {
        std::string host_name = entry->d_name;
        if (auto dos_name = dos::dos_name(host_name)) visit(host_name, *dos_name);
    }
}

bool names_a_path(std::string_view name) {
    return name.find(':') != std::string_view::npos || name.find('\\') != std::string_view::npos;
}

}  // namespace

std::vector<FileEntry> regular_files(const std::string& dir) {
    std::vector<FileEntry> files;
    for_each_dos_entry(dir, [&](const std::string& host_name, const std::string& dos_name) {
        struct stat st {};
        if (stat((dir + "/" + host_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            files.push_back({host_name, dos_name});
        }
    });
    std::sort(files.begin(), files.end(), [](const FileEntry& a, const FileEntry& b) {
        return dos::name_order(a.dos_name, b.dos_name);
    });
    return files;
}

std::vector<std::string> path_directories(std::string_view path) {
    std::vector<std::string> dirs;
    while (!path.empty()) {
        std::size_t colon = path.find(':');
        std::string_view dir = path.substr(0, colon);
        if (!dir.empty()) dirs.emplace_back(dir);
        path = colon == std::string_view::npos ? "" : path.substr(colon + 1);
    }
    return dirs;
}

std::string extension_upper(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? "" : dos::cp850_upper(name.substr(dot));
}

std::string host_file(std::string_view dos_name) {
    std::string shown(dos_name);
    if (names_a_path(dos_name)) {
        if (dos_name.find('/') != std::string_view::npos) throw Refusal("Invalid path - " + shown);
        try {
            const dos::Drives& drives = dos::Drives::system();
            return drives.host_path(drives.full_path(dos_name));
        } catch (const dos::RuntimeError& error) {
            throw Refusal(std::string(error.what()) + " - " + shown);
        }
    }
    if (!dos::valid_dos_name(dos_name)) throw Refusal("Invalid file name - " + shown);
    return dos::host_name_in(".", dos_name);
}

}  // namespace command
