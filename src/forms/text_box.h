// SPDX-License-Identifier: GPL-2.0-or-later
// A text box: one line of text edited at a cursor. Border style 1 draws a
// single-line frame (three rows high, the text on the middle one).
#pragma once

#include "forms/control.h"

namespace forms {

class TextBox : public Control {
  public:
    TextBox(Form& form, const ControlDef& def);

    std::string text() const override;
    void set_text(std::string text) override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    int cursor() const { return cursor_; }

  private:
    bool framed() const;
    int text_width() const;
    void place_cursor(int pos);

    std::string text_;
    int cursor_ = 0;  // 0 to text_.size()
    int scroll_ = 0;  // first character shown
};

}  // namespace forms
