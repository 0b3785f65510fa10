// SPDX-License-Identifier: GPL-2.0-or-later
// A check box: "[X] caption". Value 0 unchecked, 1 checked, 2 grayed.
// Setting another value raises the click event at once, inside the set; the
// user's Space or click toggles it: unchecked to checked, checked or grayed to
// unchecked.
#pragma once

#include "forms/control.h"

namespace forms {

class CheckBox : public Control {
  public:
    CheckBox(Form& form, const ControlDef& def);

    int value() const override { return value_; }
    // 0, 1 or 2, else "Invalid property value".
    void set_value(int v) override;
    std::string caption() const override { return caption_; }
    void set_caption(std::string caption) override { caption_ = std::move(caption); }

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    // What Space and a click do.
    void toggle();

  private:
    int value_;
    std::string caption_;
};

// "[X] ", "( ) "...: the mark before a caption, then the caption with the
// focus mark, shared by check boxes and option buttons.
void draw_marked(Canvas& canvas, const Control& c, const char (&mark)[4], std::string_view caption,
                 bool focused);

}  // namespace forms
