// SPDX-License-Identifier: GPL-2.0-or-later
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

// A row shows one cell of indent per level down to `indent_cells` levels;
// deeper rows keep that indent and write their level in it (" 12"), so that
// the names stay readable in the narrowest list at any depth and the levels
// still show. Open directories carry a down mark, the subdirectories one can
// open a right mark.
constexpr size_t indent_cells = 3;

std::string label(int level, bool open, const std::string& name) {
    const auto cells = static_cast<size_t>(level);
    std::string indent(std::min(cells, indent_cells), ' ');
    if (cells > indent_cells) {
        const std::string number = std::to_string(level);
        indent.replace(indent.size() - std::min(indent.size(), number.size()), number.size(),
                       number);
    }
    return indent + static_cast<char>(open ? glyph::arrow_down : glyph::arrow_right) + name;
}

// The path of the directory that holds a full DOS path's last name
// ("C:\a\b": "C:\a"; "C:\a": "C:\").
std::string parent_of(const std::string& full) {
    const size_t cut = full.rfind('\\');
    return cut <= 2 ? full.substr(0, 3) : full.substr(0, cut);
}

}  // namespace

// The list starts on the current directory, whose path is known at once; its
// rows are read when first needed, so that a window loaded at start-up in a
// big directory costs nothing until it is shown.
DirList::DirList(Form& form, const ControlDef& def) : ListControl(form, def) {
    const dos::Drives& drives = dos::Drives::system();
    path_ = drives.current_dir(drives.current_drive());
    pending_ = true;
}

void DirList::fill() const {
    if (!pending_) return;
    pending_ = false;
    // Reading the rows changes what is shown, not what the list is; no
    // directory list is ever made const.
    auto& self = const_cast<DirList&>(*this);
    try {
        self.load(path_);
    } catch (const RuntimeError&) {
        // A current directory that cannot be read: show the way down to it.
        try {
            self.build(path_, {});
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
    std::vector<std::string> labels;
    const auto add = [&](const std::string& row_path, int row_level, bool opened,
                         const std::string& name) {
        rows.push_back({row_path, row_level});
        labels.push_back(label(row_level, opened, name));
    };
    std::string at = spelled.substr(0, 3);
    add(at, 0, true, at);
    int level = 0;
    for (const std::string& name : names_of(spelled)) {
        at = join(at, name);
        ++level;
        add(at, level, true, name);
    }
    for (const std::string& name : subdirectories) {
        add(join(at, name), level + 1, false, name);
    }
    path_ = at;
    rows_ = std::move(rows);
    depth_ = level;
    view_.entries = std::move(labels);
    view_.index = depth_;
    view_.top = 0;
    view_.reveal(ListView::rows_of(height(), width()));
}

bool DirList::load(const std::string& path) {
    const dos::Drives& drives = dos::Drives::system();
    const std::string full = drives.full_path(path);
    const std::vector<std::string> subdirectories = drives.subdirectories(full);
    const std::string before = path_;
    pending_ = false;
    build(full, subdirectories);
    return path_ != before;
}

// The change handler's file list reads the same directory: one read serves
// both.
void DirList::set_path(std::string path) {
    dos::ListingScope one_read;
    if (load(path)) raise_change();
}

void DirList::open(int row) {
    fill();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    dos::ListingScope one_read;
    bool changed = false;
    try {
        changed = load(rows_[row].path);
    } catch (const RuntimeError&) {
        // A directory that went away or cannot be read: the list stays where
        // it is, or when that has gone too, moves up to where it can be read.
        dos::beep();
        changed = climb();
    }
    if (changed) raise_change();
}

bool DirList::climb() {
    for (std::string at = path_;; at = parent_of(at)) {
        try {
            return load(at);
        } catch (const RuntimeError&) {
        }
        if (at.size() <= 3) return false;
    }
}

std::vector<std::string> DirList::fallbacks(const std::string& path) const {
    const dos::Drives& drives = dos::Drives::system();
    std::vector<std::string> places;
    const auto add_with_parents = [&](std::string at) {
        for (;;) {
            const bool known = std::any_of(places.begin(), places.end(), [&](const std::string& p) {
                return dos::equal_nocase(p, at);
            });
            if (!known) places.push_back(at);
            if (at.size() <= 3) return;
            at = parent_of(at);
        }
    };
    try {
        add_with_parents(drives.full_path(path));
    } catch (const RuntimeError&) {
        // A drive that is not mapped has no places of its own.
    }
    add_with_parents(drives.current_dir(drives.current_drive()));
    return places;
}

std::string DirList::list(int index) const {
    fill();
    if (index < 0 || index >= list_count()) return "";
    return rows_[index].path;
}

void DirList::set_list_index(int) {
    unsupported();
}

std::string_view DirList::search_text(int index) const {
    const std::size_t cells = static_cast<std::size_t>(rows_[index].level);
    return std::string_view(view_.entries[index]).substr(std::min(cells, indent_cells) + 1);
}

bool DirList::key(const Input& in) {
    if (!enabled() || in.type != Input::Type::Key) return false;
    fill();
    if (in.key == Key::Enter) {
        open(view_.index);
        return true;
    }
    return ListControl::key(in);
}

void DirList::click(int row, int col, int clicks) {
    if (!enabled()) return;
    fill();
    const auto entry = view_.click(row, col, height(), width());
    if (entry && clicks >= 2) open(*entry);
}

}  // namespace forms
