// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/output.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>

namespace terminal {

using forms::Cell;
using forms::Screen;

namespace {

// More cells than any terminal shows; curses would need gigabytes for them.
constexpr long most_cells = 1L << 22;

// DOS colour numbers have blue in bit 0 and red in bit 2; curses the reverse.
short curses_colour(int dos) {
    return static_cast<short>((dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2));
}

const char* string_capability(const char* name) {
    const char* s = tigetstr(name);
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

}  // namespace

void Output::start() {
    glyphs_ = std::make_unique<GlyphTable>(locale_is_utf8(), string_capability("acsc"));
    colours_ = 0;
    if (!has_colors() || start_color() == ERR) return;
    use_default_colors();
    // 16 colours need the bright ones as backgrounds too; with fewer, bright
    // foregrounds are drawn bold and bright backgrounds as their dark twins,
    // so no pair ever names a colour the terminal lacks.
    colours_ = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
    if (COLOR_PAIRS < 2) colours_ = 0;
}

void Output::fit(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    full_ = true;
    bool fits = static_cast<long>(rows) * cols <= most_cells;
    if (fits && (rows != LINES || cols != COLS)) fits = resize_term(rows, cols) != ERR;
    too_small_ = !fits || rows < least_rows || cols < least_cols;
    // In 24 rows, screen row 0 (which holds only the desktop) is left out.
    top_ = rows >= Screen::rows ? (rows - Screen::rows) / 2 : rows - Screen::rows;
    left_ = (cols - Screen::cols) / 2;
}

std::optional<std::pair<int, int>> Output::screen_cell(int row, int col) const {
    if (too_small_ || !Screen::inside(row - top_, col - left_)) return std::nullopt;
    return std::make_pair(row - top_, col - left_);
}

short Output::pair_for(int fg, int bg) {
    const int key = bg * 16 + fg;
    if (pairs_[key] != 0) return pairs_[key];
    if (next_pair_ < COLOR_PAIRS && next_pair_ < 32767 &&
        init_pair(next_pair_, curses_colour(fg), curses_colour(bg)) != ERR) {
        pairs_[key] = next_pair_++;
        return pairs_[key];
    }
    // Out of pairs: keep the background, which shapes the screen most.
    for (int f = 0; f < 16; ++f) {
        if (f != fg && f != bg && pairs_[bg * 16 + f] != 0) return pairs_[bg * 16 + f];
    }
    return 0;
}

Output::Look Output::look_of(const Cell& c) {
    if (colours_ == 16) return {pair_for(c.fg, c.bg)};
    if (colours_ == 8) {
        int fg = c.fg & 7, bg = c.bg & 7;
        bool bold = c.fg >= 8;
        // Folding must not hide text: a bright colour on its own dark twin
        // (grey on black under a shadow, white on grey) would become one
        // colour on itself, so it gets the plain contrasting colour instead.
        if (fg == bg && c.fg != c.bg) {
            fg = bg == 0 ? 7 : 0;
            bold = bg != 0;
        }
        return {pair_for(fg, bg), bold};
    }
    // No colour: light backgrounds in reverse video.
    const bool reverse = (c.bg & 7) == 7 || c.bg >= 9;
    return {0, c.fg >= 8 && !reverse, reverse};
}

void Output::put_cell(int row, int col, const Cell& c) {
    const Glyph& g = (*glyphs_)[c.ch];
    const Look look = look_of(c);
    attr_t attr = A_NORMAL;
    if (look.bold || g.bold) attr |= A_BOLD;
    if (look.reverse != g.reverse) attr |= A_REVERSE;
    if (c.attr & Cell::underline) attr |= A_UNDERLINE;
    if (g.line_drawing) attr |= A_ALTCHARSET;
    const wchar_t wc[2] = {g.ch, L'\0'};
    cchar_t cc;
    setcchar(&cc, wc, attr, look.pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

std::string Output::small_notice(int width, int height) {
    return "Vorun needs a terminal of at least " + std::to_string(least_cols) + " x " +
           std::to_string(least_rows) + "; this one is " + std::to_string(width) + " x " +
           std::to_string(height) + ".";
}

std::vector<std::string> Output::notice_lines(std::string notice, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    while (!notice.empty()) {
        std::size_t cut = notice.size();
        if (cut > w) {
            cut = notice.rfind(' ', w);
            // "60 x 20" stays on one line.
            while (cut != std::string::npos && cut > 0 &&
                   (notice.compare(cut, 3, " x ") == 0 ||
                    (cut >= 2 && notice.compare(cut - 2, 3, " x ") == 0))) {
                cut = notice.rfind(' ', cut - 1);
            }
            if (cut == std::string::npos || cut == 0) cut = w;
        }
        lines.push_back(notice.substr(0, cut));
        notice.erase(0, cut);
        notice.erase(0, notice.find_first_not_of(' '));
    }
    return lines;
}

void Output::draw_notice() {
    wattrset(stdscr, A_NORMAL);
    wbkgdset(stdscr, ' ');
    werase(stdscr);
    const auto lines = notice_lines(small_notice(cols_, rows_), std::min(cols_, COLS));
    for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row)
        mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
    notice_up_ = true;
}

void Output::draw_surround(int bg) {
    const Cell blank{' ', static_cast<unsigned char>(bg), static_cast<unsigned char>(bg)};
    for (int r = 0; r < LINES; ++r) {
        for (int c = 0; c < COLS; ++c) {
            if (!Screen::inside(r - top_, c - left_)) put_cell(r, c, blank);
        }
    }
}

bool Output::place_cursor(const Screen& screen) {
    const int row = top_ + screen.cursor_row, col = left_ + screen.cursor_col;
    const bool shown =
        !too_small_ && Screen::inside(screen.cursor_row, screen.cursor_col) && row >= 0;
    if (shown) wmove(stdscr, row, col);
    leaveok(stdscr, shown ? FALSE : TRUE);
    return shown;
}

void Output::draw(const Screen& screen) {
    if (too_small_) {
        if (!notice_up_ || full_) draw_notice();
        full_ = false;
    } else {
        draw_cells(screen);
    }
    const bool cursor = place_cursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
    // After the update, which enters the alternate screen at the start.
    curs_set(cursor && screen.cursor_visible ? 1 : 0);
}

void Output::draw_cells(const Screen& screen) {
    if (notice_up_) {
        notice_up_ = false;
        full_ = true;
    }
    // Around the screen, the desktop's colour.
    const int bg = screen.at(0, 0).bg;
    const bool larger = LINES > Screen::rows || COLS > Screen::cols;
    if (larger && bg != surround_bg_) full_ = true;
    if (full_) {
        clearok(curscr, TRUE);
        if (larger) draw_surround(bg);
        surround_bg_ = bg;
    }
    for (int r = std::max(0, -top_); r < Screen::rows; ++r) {
        for (int c = 0; c < Screen::cols; ++c) {
            const Cell& cell = screen.at(r, c);
            if (full_ || !(cell == shown_.at(r, c))) put_cell(top_ + r, left_ + c, cell);
        }
    }
    shown_ = screen;
    full_ = false;
}

void Output::wipe() {
    wattrset(stdscr, A_NORMAL);
    wbkgdset(stdscr, ' ');
    werase(stdscr);
    wrefresh(stdscr);
}

}  // namespace terminal
