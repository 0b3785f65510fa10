// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/file_list.h"

#include "dos/drives.h"

namespace forms {

FileList::FileList(Form& form, const ControlDef& def)
    : ListControl(form, def), pattern_(def.pattern.empty() ? "*.*" : def.pattern) {
    const dos::Drives& drives = dos::Drives::system();
    try {
        path_ = drives.current_dir(drives.current_drive());
    } catch (const RuntimeError&) {
        // No current directory: the list stays empty.
        pending_ = false;
    }
}

std::vector<std::string> FileList::offered(const std::string& path,
                                           const std::string& pattern) const {
    std::vector<std::string> files = dos::Drives::system().files(path, pattern);
    if (def().bare_names) {
        std::erase_if(files,
                      [](const std::string& name) { return name[0] == '-' || name[0] == '@'; });
    }
    return files;
}

void FileList::refresh(const std::string& path, const std::string& pattern) {
    const dos::Drives& drives = dos::Drives::system();
    const std::string full = drives.full_path(path);
    std::vector<std::string> files = offered(full, pattern);
    path_ = full;
    pattern_ = pattern;
    pending_ = false;
    view_.entries = std::move(files);
    view_.index = -1;
    view_.top = 0;
}

// A directory that cannot be read when the entries are wanted lists nothing:
// it may have vanished, or its drive gone out, since it was reached, and
// only setting the path reports that.
void FileList::fill() const {
    if (!pending_) return;
    pending_ = false;
    view_.entries.clear();
    view_.index = -1;
    view_.top = 0;
    try {
        view_.entries = offered(path_, pattern_);
    } catch (const RuntimeError&) {
    }
}

std::string FileList::path() const {
    return path_;
}

void FileList::set_path(std::string path) {
    refresh(path, pattern_);
}

std::string FileList::pattern() const {
    return pattern_;
}

// A new pattern never fails; it is read when the entries are next needed.
void FileList::set_pattern(std::string pattern) {
    pattern_ = std::move(pattern);
    pending_ = true;
    view_.entries.clear();
    view_.index = -1;
    view_.top = 0;
}

std::string FileList::filename() const {
    fill();
    return view_.index >= 0 ? view_.entries[view_.index] : "";
}

}  // namespace forms
