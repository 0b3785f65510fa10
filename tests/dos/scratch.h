// A scratch directory for tests that touch the file system, removed with
// everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dos_test {

class ScratchDir {
  public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "vorun-dos-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        path_ = std::filesystem::canonical(templ).string();
    }
    ~ScratchDir() {
        std::error_code ec;
        restore_permissions(path_);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view rel) const { return path_ + "/" + std::string(rel); }

    void file(std::string_view rel, std::string_view content = "") const {
        std::ofstream out(*this / rel, std::ios::binary);
        out << content;
    }
    void dir(std::string_view rel) const { std::filesystem::create_directories(*this / rel); }

  private:
    static void restore_permissions(const std::filesystem::path& p) {
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return;
        std::filesystem::permissions(p, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (auto& entry : std::filesystem::directory_iterator(p, ec)) {
            restore_permissions(entry.path());
        }
    }

    std::string path_;
};

}  // namespace dos_test
