// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing helpers that several kinds share: frames, captions, word wrap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/forms.h"
#include "forms/screen.h"

namespace forms::paint {

// A one-cell frame around the whole canvas; the inside is left alone.
void frame(Canvas& canvas, bool double_line, int fg, int bg);

// A window's shadow on what lies under a window at (top, left) of height x
// width: two columns to the right, one row below, darkened with their
// characters kept.
void shadow(Screen& screen, int top, int left, int height, int width);

// A title bar on the canvas row: the caption centred between two blanks and
// clipped to fit (none on a bar under 3 cells); a solid bar fills the whole
// row in fg on bg, else the rest of the row (the frame) is left alone.
void title_bar(Canvas& bar, std::string_view caption, int fg, int bg, bool solid);

// Where a text of `length` cells starts in `width` cells.
int aligned_col(int length, int width, Align align);

// `s` on one row, aligned within the canvas row and clipped to it.
void aligned_text(Canvas& canvas, int row, std::string_view s, Align align, int fg, int bg);

// Words of `text` on lines of at most `width` cells; a word longer than a
// line is cut. Line breaks in the text ("\n", "\r\n", "\r") are kept.
std::vector<std::string> wrap(std::string_view text, int width);

// Disabled controls draw in dark grey.
constexpr int disabled_fg = 8;
// The focus mark: the focused control's caption in black on green. No
// window uses green, so the focus never looks like a colour that a window
// gives its own labels (the Load-game window's bright white on blue slot);
// green has no bright twin to fold into on 8 colours, and without colour a
// dark background is the only one not shown in reverse video, so the mark
// stays plain text inside reversed windows and apart from bold highlights.
constexpr int focus_fg = 0, focus_bg = 2;

}  // namespace forms::paint
