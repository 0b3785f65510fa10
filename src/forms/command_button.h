// SPDX-License-Identifier: GPL-2.0-or-later
// A command button: a 3-row box with its caption centred; Enter, Space or a
// click presses it (its click event).
#pragma once

#include "forms/control.h"

namespace forms {

class CommandButton : public Control {
  public:
    CommandButton(Form& form, const ControlDef& def);

    std::string caption() const override { return caption_; }
    void set_caption(std::string caption) override { caption_ = std::move(caption); }

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

  private:
    std::string caption_;
};

// A caption with "&" before its access letter: what it shows and where the
// letter stands. "&&" shows one "&" and marks nothing; a "&" at the end shows
// as it is; only the first marked letter counts.
struct AccessCaption {
    std::string shown;
    int at = -1;  // index into shown; -1: no access letter
    // The letter in upper case; 0 when none.
    unsigned char letter() const;
};
AccessCaption parse_access(std::string_view caption);

// The look of a button, shared with the message box. With `access` set, an
// "&" in the caption marks the next letter as the access letter.
struct ButtonLook {
    int fg, bg;
    bool focused;
    bool enabled;
    bool access;
};
void draw_button(Canvas& canvas, std::string_view caption, const ButtonLook& look);

}  // namespace forms
