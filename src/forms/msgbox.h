// SPDX-License-Identifier: GPL-2.0-or-later
// The message box window: its text wrapped in the body, its title on the
// frame, a row of buttons with the focus on the first. App::msgbox runs it
// in the toolkit's only nested loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms {

class MessageBoxWindow {
  public:
    struct Button {
        std::string caption;   // with "&" before the access letter
        int code;              // what pressing it answers
        int col, width;        // inside the window
        unsigned char access;  // upper case; 0 none
    };

    // Sets 0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore; 3 Yes, No, Cancel;
    // 4 Yes, No; 5 Retry, Cancel. Any other set is "Illegal function call".
    MessageBoxWindow(std::string_view text, int set, std::string_view title);

    // The code of the button that this input pressed, 0 when none.
    int handle(const Input& in);

    void draw(Screen& screen, int title_fg, int title_bg) const;
    // The code of the button at a screen cell, 0 when none.
    int button_at(int row, int col) const;

    int top() const { return top_; }
    int left() const { return left_; }
    int height() const { return height_; }
    int width() const { return width_; }
    int button_row() const { return height_ - 4; }  // first of its 3 rows
    const std::vector<Button>& buttons() const { return buttons_; }
    int focus() const { return focus_; }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::string title_;
    std::vector<std::string> lines_;
    std::vector<Button> buttons_;
    int escape_ = 0;  // the code Escape answers, 0 none
    int focus_ = 0;
    int top_ = 0, left_ = 0, height_ = 0, width_ = 0;
    int text_col_ = 0;  // where the lines start, the widest centred
};

}  // namespace forms
