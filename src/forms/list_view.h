// The scrolling list inside list boxes, file lists and directory lists:
// entries, a highlighted entry, the first row shown, and how they are drawn
// in a single-line frame with a scroll bar when the entries overflow.
#pragma once

#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms {

struct ListColours {
    int fg, bg;            // entries
    int mark_fg, mark_bg;  // the highlighted entry
    bool focused;          // a focused list draws a double-line frame
};

class ListView {
  public:
    std::vector<std::string> entries;
    int index = -1;  // highlighted entry; -1 none
    int top = 0;     // first entry shown

    int count() const { return static_cast<int>(entries.size()); }

    // The entry rows of a control `height` rows high (inside its frame).
    static int rows_of(int height) { return height >= 3 ? height - 2 : height; }

    // A navigation key: the new highlight, or -1 when the key is not one.
    // With nothing highlighted, the keys that move start from the first.
    int target(Key key, int rows) const;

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

    // Draw the frame, the entries (each given by `label`, already clipped
    // or not) and the scroll bar.
    void draw(Canvas& canvas, const ListColours& c, const std::vector<std::string>& labels) const;
};

}  // namespace forms
