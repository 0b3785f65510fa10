// SPDX-License-Identifier: GPL-2.0-or-later
// Output of the cell buffer through curses: colour pairs (16 colours, or 8
// with bold for bright foregrounds), glyphs in the locale's encoding, the
// 80 x 25 screen centred in a larger terminal or clipped to rows 1 to 24 in
// one of 24 rows, and the notice in a smaller one. Only what changed is
// written, in one update.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/screen.h"
#include "terminal/glyphs.h"

namespace terminal {

class Output {
  public:
    static constexpr int least_rows = forms::Screen::rows - 1;
    static constexpr int least_cols = forms::Screen::cols;

    // After the terminal is taken: its colours and line-drawing set.
    void start();
    // The terminal is `rows` x `cols` now; a size that curses cannot take
    // counts as too small.
    void fit(int rows, int cols);
    // The next draw writes everything.
    void repaint() { full_ = true; }
    void draw(const forms::Screen& screen);
    // Blanks the terminal (where no alternate screen keeps the user's).
    void wipe();

    bool too_small() const { return too_small_; }
    // The screen cell at a terminal cell; nothing outside the screen.
    std::optional<std::pair<int, int>> screen_cell(int row, int col) const;

    // The notice a too small terminal shows instead of the screen, and its
    // lines in a terminal `width` columns wide (broken at blanks, "W x H"
    // kept together).
    static std::string small_notice(int width, int height);
    static std::vector<std::string> notice_lines(std::string notice, int width);

  private:
    short pair_for(int fg, int bg);
    // How a cell's colours show on this terminal.
    struct Look {
        short pair = 0;
        bool bold = false;
        bool reverse = false;
    };
    Look look_of(const forms::Cell& c);
    void put_cell(int row, int col, const forms::Cell& c);
    void draw_cells(const forms::Screen& screen);
    void draw_notice();
    void draw_surround(int bg);
    // Moves the cursor where the screen asks; whether it is to be seen.
    bool place_cursor(const forms::Screen& screen);

    std::unique_ptr<GlyphTable> glyphs_;
    int colours_ = 0;  // 16, 8 or 0
    std::array<short, 256> pairs_{};  // by bg * 16 + fg; 0: none yet
    short next_pair_ = 1;

    int rows_ = 0, cols_ = 0;  // the terminal's size
    bool too_small_ = false;
    int top_ = 0, left_ = 0;   // where screen row 0, column 0 stand (top -1: hidden)
    forms::Screen shown_;
    bool full_ = true;
    bool notice_up_ = false;
    int surround_bg_ = -1;
};

}  // namespace terminal
