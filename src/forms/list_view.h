// SPDX-License-Identifier: GPL-2.0-or-later
// The scrolling list inside list boxes, file lists and directory lists:
// entries, a highlighted entry, the first row shown, and how they are drawn
// in a single-line frame with a scroll bar when the entries overflow.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms {

namespace glyph {
// The plain arrows of the scroll bars and the drive list (the triangles of
// screen.h are for other marks).
constexpr unsigned char line_arrow_up = 24, line_arrow_down = 25;
constexpr unsigned char line_arrow_right = 26, line_arrow_left = 27;
}  // namespace glyph

// The cell of a one-cell thumb on a track of `cells` cells for `offset` in
// 0..range. The ends of the track stand for the ends of the range only, so
// that the user sees at a glance whether the end has been reached.
int thumb_cell(int offset, int range, int cells);

struct ListColours {
    int fg, bg;            // entries
    int mark_fg, mark_bg;  // the highlighted entry
    bool focused;          // a focused list draws a double-line frame
};

// A focused list marks its entry in the focus colours, an unfocused one black
// on cyan; a disabled list is all dark grey.
ListColours list_colours(int fg, int bg, bool enabled, bool focused);

class ListView {
  public:
    std::vector<std::string> entries;
    int index = -1;  // highlighted entry; -1 none
    int top = 0;     // first entry shown

    int count() const { return static_cast<int>(entries.size()); }

    // The entry rows of a control height x width: inside its frame, when it
    // is big enough for one.
    static int rows_of(int height, int width) {
        return height >= 3 && width >= 3 ? height - 2 : height;
    }

    // For a navigation key, the entry it highlights (-1 in an empty list);
    // nothing for other keys. With nothing highlighted, the keys that move
    // start from the first entry.
    std::optional<int> target(const Input& in, int rows) const;

    // Keep the highlighted entry among the `rows` shown.
    void reveal(int rows);
    // The first entry shown, kept inside the list.
    int first_shown(int rows) const;

    // What a click at (row, col) of a control height x width means.
    struct Hit {
        enum class Part { None, Entry, ScrollUp, ScrollDown, PageUp, PageDown } part = Part::None;
        int entry = -1;
    };
    Hit hit(int row, int col, int height, int width) const;
    // Scroll the view without moving the highlight (the scroll bar's arrows
    // and track).
    void scroll(int delta, int rows);
    // The wheel: three entries a notch (negative up), the highlight kept.
    void wheel(int steps, int rows);

    // What every list does with a key and a click in a control height x
    // width. A navigation key moves the highlight (true when it was one); a
    // click on an entry highlights it and gives it back, and a click on the
    // scroll bar scrolls.
    bool key(const Input& in, int height, int width);
    std::optional<int> click(int row, int col, int height, int width);

    // Draw the frame, the entries (clipped to the width) and the scroll bar;
    // focused, the terminal's cursor on the highlighted entry.
    void draw(Canvas& canvas, const ListColours& c) const;

  private:
    // The first entry shown when the last entry is on the last of `rows`.
    int last_top(int rows) const { return std::max(0, count() - std::max(1, rows)); }
};

}  // namespace forms
