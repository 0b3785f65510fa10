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
    // The names as the directories hold them, when the path can be read.
    std::string spelled = full;
    try {
        const auto held = drives.dos_path(drives.host_path(full));
        // A drive mapped inside another gives the path on that drive: keep
        // the path as written then.
        if (held && dos::equal_nocase(*held, full)) spelled = *held;
    } catch (const RuntimeError&) {
    }
    std::vector<Row> rows;
    std::string at = spelled.substr(0, 3);
    rows.push_back({at, label(0, true, at), 0});
    int level = 0;
    for (const std::string& name : names_of(spelled)) {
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
