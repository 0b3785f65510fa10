// SPDX-License-Identifier: GPL-2.0-or-later
// A directory list: the drive's root, each directory down to the path, then
// the path's subdirectories, indented by level (a few levels at most, deeper
// ones numbered). The user moves a highlight and opens a directory; a path
// that changes raises the change event.
#pragma once

#include <vector>

#include "forms/list_control.h"

namespace forms {

class DirList : public ListControl {
  public:
    DirList(Form& form, const ControlDef& def);

    // The full DOS path of the directory shown ("C:\home\ann", "C:\").
    std::string path() const override;
    // A drive alone means its current directory. Not ready: "Disk not ready";
    // no such directory: "Path not found"; either way the list is unchanged.
    void set_path(std::string path) override;
    std::string list(int index) const override;  // the full path of a row
    // The highlight moves only with the user.
    void set_list_index(int index) override;

    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    // The row of the path itself.
    int path_row() const {
        fill();
        return depth_;
    }

    // Where to go when `path` (a path, or a drive for its current directory)
    // cannot be shown: the path itself, its parents up to its drive's root,
    // then the working drive's current directory and its parents. Full
    // paths, nearest first, each once.
    std::vector<std::string> fallbacks(const std::string& path) const;

  private:
    void fill() const override;
    // A row's own name, without its indent and mark.
    std::string_view search_text(int index) const override;

    struct Row {
        std::string path;  // full DOS path
        int level;
    };
    // Read the directory at `path` and show it; true when the path changed.
    // Raises as set_path does, leaving the list as it was.
    bool load(const std::string& path);
    void build(const std::string& full, const std::vector<std::string>& subdirectories);
    // The user opens a row's directory.
    void open(int row);
    // Show the path again, or its nearest parent that can be read; true when
    // the path changed.
    bool climb();

    std::string path_;
    std::vector<Row> rows_;
    int depth_ = 0;                 // rows_[depth_] is path_
    mutable bool pending_ = false;  // the rows are still to be read
};

}  // namespace forms
