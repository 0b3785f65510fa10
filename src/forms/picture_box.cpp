// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/picture_box.h"

#include "forms/paint.h"

namespace forms {

PictureBox::PictureBox(Form& form, const ControlDef& def) : Control(form, def) {}

void PictureBox::draw(Canvas& canvas, bool focused) const {
    const int fg = enabled() ? this->fg() : paint::disabled_fg;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg, bg());
    if (border()) paint::frame(canvas, focused, fg, bg());
    // The cursor on the first row of what it holds.
    if (focused) canvas.set_cursor(border() ? 1 : 0, border() ? 1 : 0);
}

}  // namespace forms
