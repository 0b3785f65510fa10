// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/screen.h"

#include <algorithm>

namespace forms {

// Draws characters and colours into the cell buffer, clipping at two levels. A Canvas adds its own
// origin to the coordinates, drops or trims whatever falls outside its clip rectangle, and passes
// the rest to the Screen it points to, which clips again to 25 by 80. at() checks no bounds, so
// the code here calls it only after inside() or within loop limits already cut to the screen. A
// Canvas holds no cells of its own: several can draw on one Screen, and the later drawing wins.
void Screen::put(int row, int col, unsigned char ch, int fg, int bg, unsigned char attr) {
    if (!inside(row, col)) return;
    at(row, col) = Cell{ch, static_cast<unsigned char>(fg), static_cast<unsigned char>(bg), attr};
}

void Screen::text(int row, int col, std::string_view s, int fg, int bg) {
    for (std::size_t i = 0; i < s.size(); ++i)
        put(row, col + static_cast<int>(i), static_cast<unsigned char>(s[i]), fg, bg);
}

// The end is computed from the unclipped start, so a rectangle that begins off the screen loses
// only its outer part: row -2 with height 5 paints rows 0 to 2. A height or width of zero or less
// leaves the loops empty.
void Screen::fill(int row, int col, int height, int width, unsigned char ch, int fg, int bg) {
    const int r0 = std::max(row, 0), r1 = std::min(row + height, rows);
    const int c0 = std::max(col, 0), c1 = std::min(col + width, cols);
    // attr keeps its default of 0, so a fill also removes the underline of an access letter
    // beneath it.
    const Cell cell{ch, static_cast<unsigned char>(fg), static_cast<unsigned char>(bg)};
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) at(r, c) = cell;
}

void Screen::colour(int row, int col, int height, int width, int fg, int bg) {
    const int r0 = std::max(row, 0), r1 = std::min(row + height, rows);
    const int c0 = std::max(col, 0), c1 = std::min(col + width, cols);
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            at(r, c).fg = static_cast<unsigned char>(fg);
            at(r, c).bg = static_cast<unsigned char>(bg);
        }
}

std::string Screen::row_text(int row) const {
    return text_at(row, 0, cols);
}

std::string Screen::text_at(int row, int col, int width) const {
    std::string s;
    if (row < 0 || row >= rows) return s;
    // What lies off the screen is left out, not padded, so the result can be shorter than width:
    // column 78 with width 5 gives two characters.
    const int c0 = std::max(col, 0), c1 = std::min(col + width, cols);
    for (int c = c0; c < c1; ++c) s += static_cast<char>(at(row, c).ch);
    return s;
}

// The clip ends use height_ and width_, which the class declares earlier, so they are already set
// and not negative. top_ and left_ stay unclipped, so that a canvas starting off the screen keeps
// its true origin.
Canvas::Canvas(Screen& screen, int top, int left, int height, int width)
    : screen_(&screen),
      top_(top),
      left_(left),
      height_(std::max(height, 0)),
      width_(std::max(width, 0)),
      clip_top_(std::max(top, 0)),
      clip_left_(std::max(left, 0)),
      clip_bottom_(std::min(top + height_, Screen::rows)),
      clip_right_(std::min(left + width_, Screen::cols)) {}

// Clips to the visible part of the parent, so nesting can only narrow the area. In a parent on
// rows 5 to 9, a part at row 3 with height 10 would span rows 8 to 17 and is cut to 8 and 9; its
// height() still says 10.
Canvas Canvas::sub(int row, int col, int height, int width) const {
    Canvas c(*screen_, top_ + row, left_ + col, height, width);
    c.clip_top_ = std::max(c.clip_top_, clip_top_);
    c.clip_left_ = std::max(c.clip_left_, clip_left_);
    c.clip_bottom_ = std::min(c.clip_bottom_, clip_bottom_);
    c.clip_right_ = std::min(c.clip_right_, clip_right_);
    return c;
}

bool Canvas::visible(int row, int col) const {
    const int r = top_ + row, c = left_ + col;
    return r >= clip_top_ && r < clip_bottom_ && c >= clip_left_ && c < clip_right_;
}

void Canvas::put(int row, int col, unsigned char ch, int fg, int bg, unsigned char attr) {
    if (visible(row, col)) screen_->put(top_ + row, left_ + col, ch, fg, bg, attr);
}

void Canvas::text(int row, int col, std::string_view s, int fg, int bg) {
    for (std::size_t i = 0; i < s.size(); ++i)
        put(row, col + static_cast<int>(i), static_cast<unsigned char>(s[i]), fg, bg);
}

void Canvas::fill(int row, int col, int height, int width, unsigned char ch, int fg, int bg) {
    const int r0 = std::max(top_ + row, clip_top_);
    const int r1 = std::min(top_ + row + height, clip_bottom_);
    const int c0 = std::max(left_ + col, clip_left_);
    const int c1 = std::min(left_ + col + width, clip_right_);
    if (r0 >= r1 || c0 >= c1) return;
    screen_->fill(r0, c0, r1 - r0, c1 - c0, ch, fg, bg);
}

void Canvas::set_cursor(int row, int col, bool visible_cursor) {
    if (visible(row, col)) {
        screen_->cursor_row = top_ + row;
        screen_->cursor_col = left_ + col;
        screen_->cursor_visible = visible_cursor;
    }
}

}  // namespace forms
