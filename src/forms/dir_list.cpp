#include "forms/dir_list.h"

#include <algorithm>

#include "dos/cp850.h"
#include "dos/drives.h"
#include "dos/terminal.h"

namespace forms {

namespace {

// The names of a full DOS path below its root ("C:\home\ann": home, ann).
std::vector<std::string> names_of(const std::string& full) {
    std::vector<std::string> names;
    std::string name;
    for (size_t i = 3; i <= full.size(); ++i) {
        if (i == full.size() || full[i] == '\\') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += full[i];
        }
    }
    return names;
}

std::string join(const std::string& dir, const std::string& name) {
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

// Open directories carry a down mark, the subdirectories one can open a
// right mark.
std::string label(int level, bool open, const std::string& name) {
    return std::string(static_cast<size_t>(level), ' ') +
           static_cast<char>(open ? glyph::arrow_down : glyph::arrow_right) + name;
}

}  // namespace

DirList::DirList(Form& form, const ControlDef& def) : Control(form, def) {
    const dos::Drives& drives = dos::Drives::system();
    try {
        load(drives.current_dir(drives.current_drive()));
    } catch (const RuntimeError&) {
        // A current directory that cannot be read: show the way down to it.
        try {
            build(drives.current_dir(drives.current_drive()), {});
        } catch (const RuntimeError&) {
        }
    }
}

std::string DirList::path() const {
    return path_;
}

void DirList::build(const std::string& full, const std::vector<std::string>& subdirectories) {
    const dos::Drives& drives = dos::Drives::system();
    std::vector<Row> rows;
    std::string at = full.substr(0, 3);
    rows.push_back({at, label(0, true, at), 0});
    int level = 0;
    for (const std::string& written : names_of(full)) {
        // The name as the directory holds it, when it can be read.
        std::string name = written;
        try {
            for (const std::string& n : drives.subdirectories(at)) {
                if (dos::equal_nocase(n, written)) {
                    name = n;
                    break;
                }
            }
        } catch (const RuntimeError&) {
        }
        at = join(at, name);
        ++level;
        rows.push_back({at, label(level, true, name), level});
    }
    for (const std::string& name : subdirectories) {
        rows.push_back({join(at, name), label(level + 1, false, name), level + 1});
    }
    path_ = at;
    rows_ = std::move(rows);
    depth_ = level;
    view_.entries.clear();
    for (const Row& r : rows_) view_.entries.push_back(r.label);
    view_.index = depth_;
    view_.top = 0;
    view_.reveal(ListView::rows_of(height(), width()));
}

bool DirList::load(const std::string& path) {
    const dos::Drives& drives = dos::Drives::system();
    const std::string full = drives.full_path(path);
    if (!drives.ready(full[0])) throw RuntimeError(ErrorCode::DiskNotReady);
    const std::vector<std::string> subdirectories = drives.subdirectories(full);
    const std::string before = path_;
    build(full, subdirectories);
    return path_ != before;
}

void DirList::set_path(std::string path) {
    if (load(path)) raise_change();
}

void DirList::open(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    bool changed = false;
    try {
        changed = load(rows_[row].path);
    } catch (const RuntimeError&) {
        // A directory that went away or cannot be read: the list stays.
        dos::beep();
        return;
    }
    if (changed) raise_change();
}

int DirList::list_count() const {
    return static_cast<int>(rows_.size());
}

std::string DirList::list(int index) const {
    if (index < 0 || index >= list_count()) return "";
    return rows_[index].path;
}

int DirList::list_index() const {
    return view_.index;
}

bool DirList::key(const Input& in) {
    if (!enabled() || in.type != Input::Type::Key) return false;
    if (in.key == Key::Enter) {
        open(view_.index);
        return true;
    }
    return view_.key(in, height(), width());
}

void DirList::click(int row, int col, int clicks) {
    if (!enabled()) return;
    const auto entry = view_.click(row, col, height(), width());
    if (entry && clicks >= 2) open(*entry);
}

void DirList::draw(Canvas& canvas, bool focused) const {
    view_.draw(canvas, list_colours(fg(), bg(), enabled(), focused));
}

}  // namespace forms
