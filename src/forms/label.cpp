// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/label.h"

#include "forms/paint.h"

namespace forms {

// Draws a caption as a filled block of text, inside a frame when asked for, on one clipped row or
// wrapped over several.
Label::Label(Form& form, const ControlDef& def) : Control(form, def), caption_(def.caption) {}

void Label::draw(Canvas& canvas, bool) const {
    const int fg = enabled() ? this->fg() : paint::disabled_fg;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg, bg());
    Canvas inside = canvas;
    // Below 3 by 3 cells a frame would leave no room for text, so the border is dropped and the
    // caption gets the whole canvas.
    if (def().border_style == 1 && canvas.height() >= 3 && canvas.width() >= 3) {
        paint::frame(canvas, false, fg, bg());
        inside = canvas.sub(1, 1, canvas.height() - 2, canvas.width() - 2);
    }
    const Align align = def().align;
    if (inside.height() == 1) {
        // The common case draws without wrapping: one row, clipped.
        paint::aligned_text(inside, 0, caption_, align, fg, bg());
        return;
    }
    const auto lines = paint::wrap(caption_, inside.width());
    // Wrapped lines beyond the last row are dropped.
    for (int r = 0; r < inside.height() && r < static_cast<int>(lines.size()); ++r)
        paint::aligned_text(inside, r, lines[static_cast<std::size_t>(r)], align, fg, bg());
}

}  // namespace forms
