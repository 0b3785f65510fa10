#include "forms/file_list.h"

#include "dos/drives.h"

namespace forms {

FileList::FileList(Form& form, const ControlDef& def)
    : ListControl(form, def), pattern_(def.pattern.empty() ? "*.*" : def.pattern) {
    const dos::Drives& drives = dos::Drives::system();
    try {
        path_ = drives.current_dir(drives.current_drive());
        refresh(path_, pattern_);
    } catch (const RuntimeError&) {
        // A current directory that cannot be read lists nothing.
    }
}

void FileList::refresh(const std::string& path, const std::string& pattern) {
    const dos::Drives& drives = dos::Drives::system();
    const std::string full = drives.full_path(path);
    std::vector<std::string> files = drives.files(full, pattern);
    path_ = full;
    pattern_ = pattern;
    view_.entries = std::move(files);
    view_.index = -1;
    view_.top = 0;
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

// A new pattern never fails: the directory shown may have vanished or its
// drive gone out since it was reached, and then it lists nothing until a
// path is set again. (Setting the path still reports such errors.)
void FileList::set_pattern(std::string pattern) {
    try {
        refresh(path_, pattern);
    } catch (const RuntimeError&) {
        pattern_ = std::move(pattern);
        view_.entries.clear();
        view_.index = -1;
        view_.top = 0;
    }
}

std::string FileList::filename() const {
    return view_.index >= 0 ? view_.entries[view_.index] : "";
}

}  // namespace forms
