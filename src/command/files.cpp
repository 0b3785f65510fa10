// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/files.h"

#include <optional>
#include <utility>

#include "command/refusal.h"
#include "dos/cp850.h"
#include "dos/drives.h"
#include "dos/error.h"

namespace command {

namespace {

// Works out what a name on the command line stands for: a device, a name of the 8.3 shape, or a
// host file. The functions share no state. host_file does not test for devices, so a caller must
// ask device_of first, as OutputFile does before it opens a redirection; otherwise "NUL" would be
// treated as a file name.
bool names_a_path(std::string_view name) {
    return name.find(':') != std::string_view::npos || name.find('\\') != std::string_view::npos;
}

}  // namespace

std::vector<FileEntry> matching_files(const std::string& dir, std::string_view pattern) {
    return dos::matching_host_files(dir, pattern);
}

bool read_only(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

bool matches_every_name(std::string_view pattern) {
    // A letter in the pattern leaves out the names without it. With only
    // wildcards and dots, whether a name matches depends on the lengths of its
    // base and extension alone, so one name of each shape settles it.
    if (pattern.find_first_not_of("*?.") != std::string_view::npos) return false;
    // Tries 32 shapes, from "A" to "AAAAAAAA.AAA"; the first one the pattern misses settles the
    // answer as false.
    for (std::size_t base = 1; base <= 8; ++base) {
        for (std::size_t extension = 0; extension <= 3; ++extension) {
            std::string name(base, 'A');
            if (extension > 0) name += "." + std::string(extension, 'A');
            if (!dos::matches(pattern, name)) return false;
        }
    }
    return true;
}

std::optional<Device> device_of(std::string_view dos_name) {
    // With no colon or backslash, npos + 1 wraps to 0 and the whole name is kept;
    // "C:\DOOM\NUL.TXT" leaves "NUL.TXT".
    std::string_view name = dos_name.substr(dos_name.find_last_of(":\\") + 1);
    // "NUL:" names the device too; so does a drive and the device ("C:NUL").
    if (name.empty() && dos_name.size() >= 2 && dos_name.back() == ':') {
        // "LPT1:" left nothing after its colon, so that colon is dropped and the cut made again;
        // "C:NUL:" becomes "C:NUL", then "NUL".
        name = dos_name.substr(0, dos_name.size() - 1);
        name = name.substr(name.find_last_of(":\\") + 1);
    }
    name = name.substr(0, name.find('.'));
    static constexpr std::pair<std::string_view, Device> devices[] = {
        {"NUL", Device::Null},   {"CON", Device::Console}, {"PRN", Device::Other},
        {"AUX", Device::Other},  {"COM1", Device::Other},  {"COM2", Device::Other},
        {"COM3", Device::Other}, {"COM4", Device::Other},  {"LPT1", Device::Other},
        {"LPT2", Device::Other}, {"LPT3", Device::Other},
    };
    for (const auto& [device, kind] : devices) {
        if (dos::equal_nocase(name, device)) return kind;
    }
    return std::nullopt;
}

bool short_name(std::string_view name) {
    std::size_t dot = name.find('.');
    std::size_t base = dot == std::string_view::npos ? name.size() : dot;
    // "README." fails for having nothing after its dot. "A.B.C" passes the length test, as "B.C"
    // is three characters, and fails only on the second dot.
    return base >= 1 && base <= 8 &&
           (dot == std::string_view::npos ||
            (name.size() - dot - 1 >= 1 && name.size() - dot - 1 <= 3 &&
             name.find('.', dot + 1) == std::string_view::npos));
}

std::string listed_name(std::string_view dos_name) {
    return short_name(dos_name) ? dos::cp850_upper(dos_name) : std::string(dos_name);
}

std::vector<std::string> path_directories(std::string_view path) {
    std::vector<std::string> dirs;
    while (!path.empty()) {
        std::size_t colon = path.find(':');
        std::string_view dir = path.substr(0, colon);
        if (!dir.empty()) dirs.emplace_back(dir);
        // After the last entry the view becomes empty, which ends the loop; "/bin::/usr/bin" gives
        // two directories.
        path = colon == std::string_view::npos ? "" : path.substr(colon + 1);
    }
    return dirs;
}

std::string extension_upper(std::string_view name) {
    std::size_t dot = name.rfind('.');
    // The last dot counts, so "A.B.EXE" gives ".EXE". A name ending in a dot gives ".", which
    // callers testing for "" do not take as having no extension.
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
            // Turned into a Refusal so that the interpreter reports it like other refused names,
            // quoting the name as it was typed.
            throw Refusal(std::string(error.what()) + " - " + shown);
        }
    }
    if (!dos::valid_dos_name(dos_name)) throw Refusal("Invalid file name - " + shown);
    return dos::host_name_in(".", dos_name);
}

}  // namespace command
