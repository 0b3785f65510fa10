// SPDX-License-Identifier: GPL-2.0-or-later
// The cell buffer: an 80 x 25 screen of code page 850 characters with DOS
// colours. Everything the toolkit draws goes here; the terminal backend only
// copies it out.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace forms {

struct Cell {
    unsigned char ch = ' ';  // code page 850
    unsigned char fg = 7;    // DOS colour 0 to 15
    unsigned char bg = 0;    // DOS colour 0 to 15
    unsigned char attr = 0;  // Cell::underline, or nothing
    bool operator==(const Cell&) const = default;

    // An access letter: underlined, so that it shows without colour too.
    static constexpr unsigned char underline = 1;
};

class Screen {
  public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;

    Cell& at(int row, int col) { return cells_[row * cols + col]; }
    const Cell& at(int row, int col) const { return cells_[row * cols + col]; }
    static bool inside(int row, int col) {
        return row >= 0 && row < rows && col >= 0 && col < cols;
    }

    // Drawing, clipped to the screen.
    void put(int row, int col, unsigned char ch, int fg, int bg, unsigned char attr = 0);
    void text(int row, int col, std::string_view s, int fg, int bg);
    void fill(int row, int col, int height, int width, unsigned char ch, int fg, int bg);
    // Recolour cells, keeping their characters (shadows).
    void colour(int row, int col, int height, int width, int fg, int bg);

    // The characters of a row, or of part of one (code page 850).
    std::string row_text(int row) const;
    std::string text_at(int row, int col, int width) const;

    // Where the terminal's cursor stands: on the focused control, so that
    // screen readers and braille displays follow the focus; -1: nowhere.
    // It is shown only where the user types (a text box being edited) and
    // stands hidden on the caption or the highlighted entry elsewhere.
    int cursor_row = -1;
    int cursor_col = -1;
    bool cursor_visible = false;

    bool operator==(const Screen&) const = default;

  private:
    std::array<Cell, rows * cols> cells_{};
};

// A rectangle of the screen with its own origin; drawing outside it is
// clipped. Controls draw through one, in coordinates of their own.
class Canvas {
  public:
    Canvas(Screen& screen, int top, int left, int height, int width);

    // A part of this canvas, at (row, col) of it, clipped to it.
    Canvas sub(int row, int col, int height, int width) const;

    int height() const { return height_; }
    int width() const { return width_; }

    void put(int row, int col, unsigned char ch, int fg, int bg, unsigned char attr = 0);
    void text(int row, int col, std::string_view s, int fg, int bg);
    void fill(int row, int col, int height, int width, unsigned char ch, int fg, int bg);
    // The cursor at (row, col) of the canvas, shown or not; outside the
    // canvas, nothing changes.
    void set_cursor(int row, int col, bool visible = false);

    Screen& screen() { return *screen_; }
    int top() const { return top_; }
    int left() const { return left_; }

  private:
    bool visible(int row, int col) const;

    Screen* screen_;
    int top_, left_, height_, width_;
    int clip_top_, clip_left_, clip_bottom_, clip_right_;  // screen cells, exclusive ends
};

// Code page 850 glyphs the toolkit draws with.
namespace glyph {
constexpr unsigned char light_shade = 176;
constexpr unsigned char full_block = 219;
constexpr unsigned char single_h = 196, single_v = 179;
constexpr unsigned char single_tl = 218, single_tr = 191, single_bl = 192, single_br = 217;
constexpr unsigned char double_h = 205, double_v = 186;
constexpr unsigned char double_tl = 201, double_tr = 187, double_bl = 200, double_br = 188;
constexpr unsigned char arrow_up = 30, arrow_down = 31, arrow_right = 16, arrow_left = 17;
constexpr unsigned char bullet = 7;
constexpr unsigned char check = 'X';
}  // namespace glyph

}  // namespace forms
