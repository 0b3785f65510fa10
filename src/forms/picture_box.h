// SPDX-License-Identifier: GPL-2.0-or-later
// A picture box: a panel, with a single-line frame in border style 1, that
// holds labels. A focused picture box draws its frame with double lines.
#pragma once

#include "forms/control.h"

namespace forms {

class PictureBox : public Control {
  public:
    PictureBox(Form& form, const ControlDef& def);

    // Cells of frame on each side: 1 in border style 1, else 0.
    int border() const { return def().border_style == 1 ? 1 : 0; }

    void draw(Canvas& canvas, bool focused) const override;
};

}  // namespace forms
