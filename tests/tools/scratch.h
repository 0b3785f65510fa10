// SPDX-License-Identifier: GPL-2.0-or-later
// A scratch directory for tests that touch the file system, removed with
// everything in it at the end (unreadable parts made readable first).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_tools {

// Nothing when the file cannot be opened, an empty string when it is empty: a test can tell the
// two apart.
inline std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Owns its directory from construction to destruction.
class Scratch {
  public:
    explicit Scratch(std::string_view prefix = "vorun") {
        namespace fs = std::filesystem;
        // mkdtemp() writes the chosen name over the six X's, so they come last and the string is
        // modifiable.
        std::string templ =
            (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // Links are resolved, so path() matches what a program started there gets from getcwd().
        path_ = fs::canonical(templ).string();
    }
    ~Scratch() {
        std::error_code ignored;
        // Has to come first: a directory without owner rights cannot be listed or emptied.
        restore_permissions(path_);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return path_; }
    // Joined as text, so a `rel` with a leading slash still lands inside.
    std::string operator/(std::string_view rel) const { return path_ + "/" + std::string(rel); }

    // A file (parents made as needed); `mode` 0755 for a program.
    void file(std::string_view rel, std::string_view content = "", mode_t mode = 0644) const {
        std::filesystem::create_directories(std::filesystem::path(*this / rel).parent_path());
        // The temporary stream is closed at the end of this statement, before the mode is set.
        std::ofstream(*this / rel, std::ios::binary) << content;
        // Set afterwards, so the umask has no say and a read-only file can still be filled.
        chmod((*this / rel).c_str(), mode);
    }
    void dir(std::string_view rel) const { std::filesystem::create_directories(*this / rel); }

  private:
    static void restore_permissions(const std::filesystem::path& p) {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Links are not followed, so nothing outside the directory changes.
        if (!fs::is_directory(fs::symlink_status(p, ec))) return;
        // Before the listing below, which needs these rights.
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& entry : fs::directory_iterator(p, ec)) restore_permissions(entry.path());
    }

    std::string path_;
};

}  // namespace test_tools
