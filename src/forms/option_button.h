// SPDX-License-Identifier: GPL-2.0-or-later
// An option button: "(•) caption". The form's option buttons are one group:
// selecting one (the user, or set_value(-1)) deselects the others and raises
// its click event; selecting the selected one raises nothing. Only the
// selected one is a tab stop (with none selected, the group's first in tab
// order); the arrow keys select the previous, next of the group.
#pragma once

#include "forms/control.h"

namespace forms {

class OptionButton : public Control {
  public:
    OptionButton(Form& form, const ControlDef& def);

    // -1 selected, 0 not.
    int value() const override { return selected_ ? -1 : 0; }
    // Non-zero selects it; 0 just deselects it (no event).
    void set_value(int v) override;
    std::string caption() const override { return caption_; }
    void set_caption(std::string caption) override { caption_ = std::move(caption); }

    bool tab_stop() const override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    void select();

  private:
    // Select the group's next (+1) or previous (-1) button that can be
    // reached, and give it the focus.
    void select_neighbour(int direction);

    bool selected_;
    std::string caption_;
};

}  // namespace forms
