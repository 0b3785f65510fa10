// SPDX-License-Identifier: GPL-2.0-or-later
// A drive list: the mapped drives as a one-row drop-down ("c:" and an arrow);
// choosing another drive raises the change event at once.
#pragma once

#include <vector>

#include "forms/control.h"
#include "forms/list_view.h"

namespace forms {

class DriveList : public Control {
  public:
    DriveList(Form& form, const ControlDef& def);

    // "c:"
    std::string drive() const override;
    // Takes the drive letter of `drive` ("c:", "D:\x", "d"); a letter that is
    // not mapped raises "Disk not ready".
    void set_drive(std::string drive) override;
    int list_count() const override;
    std::string list(int index) const override;
    int list_index() const override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    bool overlay_open() const override { return open_; }
    void draw_overlay(Canvas& form_inner) const override;
    bool overlay_contains(int row, int col) const override;
    void overlay_click(int row, int col) override;
    void close_overlay() override { open_ = false; }

  private:
    void choose(int index);
    void open();
    // The drop-down's rectangle in form-inner coordinates.
    int drop_top() const;
    int drop_height() const;

    std::vector<char> letters_;
    int current_ = 0;  // index into letters_
    bool open_ = false;
    ListView drop_;  // the open drop-down, its highlight
};

}  // namespace forms
