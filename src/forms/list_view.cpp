// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/list_view.h"

#include <algorithm>

#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

// Keeps a scrolling list's highlight (index, negative for none) and first row (top), and draws
// both. Keys pass through target() and then reveal(), so the highlight stays in sight; clicks pass
// through hit() and either select or scroll; scrolling leaves the highlight alone. hit() and
// draw() share Layout and thumb_cell(), and must go on doing so for clicks to match the picture.
// top can be out of range once entries are removed, so it is read through first_shown().
int thumb_cell(int offset, int range, int cells) {
    if (cells <= 1 || range <= 0) return 0;
    offset = std::clamp(offset, 0, range);
    if (range <= cells - 1) {
        // Every value has a cell of its own: spread them evenly.
        return (offset * (cells - 1) * 2 + range) / (range * 2);
    }
    // With more values than cells, the end cells are kept for the two extremes, so a thumb at an
    // end means the list really is there.
    if (offset == 0) return 0;
    if (offset == range) return cells - 1;
    if (cells == 2) return offset * 2 < range ? 0 : 1;
    // The values between share the inner cells: for range 10 in 5 cells, offset 1 gives 1, offset
    // 5 gives 2 and offset 9 gives 3.
    return 1 + (offset - 1) * (cells - 2) / (range - 1);
}

namespace {

enum class Move { Prev, Next, PagePrev, PageNext, First, Last };

constexpr KeyBinding<Move> list_keys[] = {
    {Key::Up, 0, Move::Prev},         {Key::Down, 0, Move::Next},
    {Key::Left, 0, Move::Prev},       {Key::Right, 0, Move::Next},
    {Key::PageUp, 0, Move::PagePrev}, {Key::PageDown, 0, Move::PageNext},
    {Key::Home, 0, Move::First},      {Key::End, 0, Move::Last},
};

// An unfocused list still shows its selection, in quieter colours.
constexpr int unfocused_mark_fg = 0, unfocused_mark_bg = 3;

}  // namespace

ListColours list_colours(int fg, int bg, bool enabled, bool focused) {
    // Tested before the focus. The mark colours equal the plain ones, so a disabled list shows no
    // highlight.
    if (!enabled) return {paint::disabled_fg, bg, paint::disabled_fg, bg, false};
    if (focused) return {fg, bg, paint::focus_fg, paint::focus_bg, true};
    return {fg, bg, unfocused_mark_fg, unfocused_mark_bg, false};
}

// Works out where a key would put the highlight without moving it. No value means the key is not a
// list key; -1 means it is one, but the list is empty.
std::optional<int> ListView::target(const Input& in, int rows) const {
    const auto move = bound_action(list_keys, in);
    if (!move) return std::nullopt;
    if (entries.empty()) return -1;
    const int page = std::max(1, rows);
    const int last = count() - 1;
    int to = 0;
    switch (*move) {
        case Move::Prev:
            to = index < 0 ? 0 : index - 1;
            break;
        case Move::Next:
            to = index < 0 ? 0 : index + 1;
            break;
        case Move::PagePrev:
            to = index < 0 ? 0 : index - page;
            break;
        case Move::PageNext:
            // With nothing highlighted, a page down goes to the last row of the first page: entry
            // 4 for a page of 5.
            to = index < 0 ? page - 1 : index + page;
            break;
        case Move::First:
            to = 0;
            break;
        case Move::Last:
            to = last;
            break;
    }
    // Steps past an end stop there: from entry 8 of 10, a page of 5 aims at 13 and lands on 9.
    return std::clamp(to, 0, last);
}

int ListView::first_shown(int rows) const {
    return std::clamp(top, 0, last_top(rows));
}

// Scrolls no further than needed to bring the highlight into view. With 5 rows, top 0 and index 7,
// top becomes 7 - 5 + 1 = 3.
void ListView::reveal(int rows) {
    rows = std::max(1, rows);
    top = first_shown(rows);
    if (index < 0) return;
    if (index < top) top = index;
    if (index >= top + rows) top = index - rows + 1;
}

void ListView::scroll(int delta, int rows) {
    top = std::clamp(first_shown(rows) + delta, 0, last_top(rows));
}

void ListView::wheel(int steps, int rows) {
    constexpr long entries_per_step = 3;
    // A move of count() entries reaches either end from anywhere, so limiting it there loses
    // nothing and lets the result fit an int.
    const long delta = std::clamp(steps * entries_per_step, -static_cast<long>(count()),
                                  static_cast<long>(count()));
    scroll(static_cast<int>(delta), rows);
}

bool ListView::key(const Input& in, int height, int width) {
    if (in.type != Input::Type::Key) return false;
    const int rows = rows_of(height, width);
    const auto to = target(in, rows);
    if (!to) return false;
    // On an empty list the target is -1: nothing moves, but the key still counts as used.
    if (*to >= 0) {
        index = *to;
        reveal(rows);
    }
    return true;
}

// Returns the entry only when one was clicked, so a caller can tell a choice from a click on the
// scroll bar or on nothing.
std::optional<int> ListView::click(int row, int col, int height, int width) {
    const int rows = rows_of(height, width);
    const Hit h = hit(row, col, height, width);
    switch (h.part) {
        case Hit::Part::Entry:
            index = h.entry;
            return h.entry;
        case Hit::Part::ScrollUp:
            scroll(-1, rows);
            break;
        case Hit::Part::ScrollDown:
            scroll(1, rows);
            break;
        case Hit::Part::PageUp:
            scroll(-rows, rows);
            break;
        case Hit::Part::PageDown:
            scroll(rows, rows);
            break;
        case Hit::Part::None:
            break;
    }
    return std::nullopt;
}

namespace {

// Where the parts of a list stand in a control height x width.
struct Layout {
    bool framed;
    int first_row, rows;  // entry rows
    int first_col, cols;  // entry columns
    bool bar;             // a scroll bar, in column bar_col
    int bar_col;

    Layout(int height, int width, int count) {
        framed = height >= 3 && width >= 3;
        first_row = first_col = framed ? 1 : 0;
        rows = ListView::rows_of(height, width);
        cols = framed ? width - 2 : width;
        // Needs two rows, one for each arrow.
        bar = count > rows && rows >= 2;
        bar_col = width - 1;
        // A framed list's bar stands on the right border and costs no text; an unframed one gives
        // up its last column.
        if (bar && !framed) cols = width - 1;
    }
};

}  // namespace

ListView::Hit ListView::hit(int row, int col, int height, int width) const {
    const Layout l(height, width, count());
    Hit h;
    const int r = row - l.first_row;
    // Leaves out the frame's top and bottom rows, corners included, before the bar's column is
    // looked at.
    if (r < 0 || r >= l.rows) return h;
    if (l.bar && col == l.bar_col) {
        if (r == 0) {
            h.part = Hit::Part::ScrollUp;
        } else if (r == l.rows - 1) {
            h.part = Hit::Part::ScrollDown;
        } else {
            // The 1 skips the up arrow. For 20 entries in 10 rows with entry 5 on top,
            // thumb_cell(5, 10, 8) is 3, so the thumb is at row 4: rows 1 to 3 page up, 5 to 8
            // page down. A click on the thumb itself does nothing.
            const int thumb = 1 + thumb_cell(first_shown(l.rows), count() - l.rows, l.rows - 2);
            if (r < thumb) h.part = Hit::Part::PageUp;
            if (r > thumb) h.part = Hit::Part::PageDown;
        }
        return h;
    }
    if (col < l.first_col || col >= l.first_col + l.cols) return h;
    const int e = first_shown(l.rows) + r;
    if (e < count()) {
        h.part = Hit::Part::Entry;
        h.entry = e;
    }
    return h;
}

void ListView::draw(Canvas& canvas, const ListColours& c) const {
    const int height = canvas.height(), width = canvas.width();
    const Layout l(height, width, count());
    canvas.fill(0, 0, height, width, ' ', c.fg, c.bg);
    if (l.framed) paint::frame(canvas, c.focused, c.fg, c.bg);
    const int first = first_shown(l.rows);
    for (int r = 0; r < l.rows && first + r < count(); ++r) {
        const int e = first + r;
        const bool marked = e == index;
        const int fg = marked ? c.mark_fg : c.fg, bg = marked ? c.mark_bg : c.bg;
        const std::string& label = entries[e];
        // Fills the row before its text, so the highlight spans the full width, not just the name.
        canvas.fill(l.first_row + r, l.first_col, 1, l.cols, ' ', fg, bg);
        canvas.text(l.first_row + r, l.first_col,
                    std::string_view(label).substr(0, static_cast<size_t>(std::max(0, l.cols))), fg,
                    bg);
    }
    if (c.focused && l.rows > 0) {
        // The cursor follows the highlighted entry. With none in sight (none
        // chosen, an empty list, or scrolled away from it) the focus would
        // show only on the frame, and an unframed list has none: the first
        // row shown gets a mark of its own at its left edge, and the cursor.
        const bool in_sight = index >= first && index < first + l.rows;
        const int row = l.first_row + (in_sight ? index - first : 0);
        // Column 0 is the border of a framed list; in an unframed one the arrow covers the first
        // character of the row.
        if (!in_sight) canvas.put(row, 0, glyph::arrow_right, c.mark_fg, c.mark_bg);
        canvas.set_cursor(row, l.first_col);
    }
    // Drawn after the frame, whose right border it replaces along the entry rows.
    if (l.bar) {
        const int bar_top = l.first_row;
        canvas.put(bar_top, l.bar_col, glyph::line_arrow_up, c.fg, c.bg);
        canvas.put(bar_top + l.rows - 1, l.bar_col, glyph::line_arrow_down, c.fg, c.bg);
        // With just two rows the arrows fill the bar, leaving no track or thumb.
        if (l.rows > 2) {
            canvas.fill(bar_top + 1, l.bar_col, l.rows - 2, 1, glyph::light_shade, c.fg, c.bg);
            const int thumb = thumb_cell(first, count() - l.rows, l.rows - 2);
            canvas.put(bar_top + 1 + thumb, l.bar_col, glyph::full_block, c.fg, c.bg);
        }
    }
}

}  // namespace forms
