// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/paint.h"

#include <algorithm>

namespace forms::paint {

void frame(Canvas& canvas, bool double_line, int fg, int bg) {
    const int h = canvas.height(), w = canvas.width();
    if (h < 2 || w < 2) return;
    const bool d = double_line;
    canvas.put(0, 0, d ? glyph::double_tl : glyph::single_tl, fg, bg);
    canvas.put(0, w - 1, d ? glyph::double_tr : glyph::single_tr, fg, bg);
    canvas.put(h - 1, 0, d ? glyph::double_bl : glyph::single_bl, fg, bg);
    canvas.put(h - 1, w - 1, d ? glyph::double_br : glyph::single_br, fg, bg);
    const unsigned char hz = d ? glyph::double_h : glyph::single_h;
    const unsigned char vt = d ? glyph::double_v : glyph::single_v;
    canvas.fill(0, 1, 1, w - 2, hz, fg, bg);
    canvas.fill(h - 1, 1, 1, w - 2, hz, fg, bg);
    canvas.fill(1, 0, h - 2, 1, vt, fg, bg);
    canvas.fill(1, w - 1, h - 2, 1, vt, fg, bg);
}

void shadow(Screen& screen, int top, int left, int height, int width) {
    screen.colour(top + 1, left + width, height, 2, 8, 0);
    screen.colour(top + height, left + 2, 1, width, 8, 0);
}

void title_bar(Canvas& bar, std::string_view caption, int fg, int bg, bool solid) {
    const int w = bar.width();
    if (solid) bar.fill(0, 0, 1, w, ' ', fg, bg);
    if (caption.empty() || w < 3) return;
    const std::string_view cap = caption.substr(0, static_cast<std::size_t>(w - 2));
    const int len = static_cast<int>(cap.size()) + 2;
    const int col = aligned_col(len, w, Align::Center);
    bar.put(0, col, ' ', fg, bg);
    bar.text(0, col + 1, cap, fg, bg);
    bar.put(0, col + len - 1, ' ', fg, bg);
}

int aligned_col(int length, int width, Align align) {
    if (length >= width) return 0;
    switch (align) {
        case Align::Left:
            return 0;
        case Align::Right:
            return width - length;
        case Align::Center:
            return (width - length) / 2;
    }
    return 0;
}

void aligned_text(Canvas& canvas, int row, std::string_view s, Align align, int fg, int bg) {
    const int w = canvas.width();
    const std::string_view shown = s.substr(0, std::min<std::size_t>(s.size(), std::max(w, 0)));
    canvas.text(row, aligned_col(static_cast<int>(shown.size()), w, align), shown, fg, bg);
}

std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) return lines;
    const auto w = static_cast<std::size_t>(width);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(start, end - start);
        // Blanks inside a line stay as the text has them; only the run of
        // blanks at which a line breaks is dropped.
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i < para.size()) {
            const std::size_t gap_start = i;
            while (i < para.size() && para[i] == ' ') ++i;
            if (i >= para.size()) break;
            std::size_t gap = i - gap_start;
            std::size_t j = para.find(' ', i);
            if (j == std::string_view::npos) j = para.size();
            std::string_view word = para.substr(i, j - i);
            if (!any) gap = std::min(gap, w - 1);  // a paragraph's indent
            while (!word.empty()) {
                if (line.size() + gap + word.size() <= w) {
                    line.append(gap, ' ');
                    line += word;
                    word = {};
                } else if (line.empty()) {
                    line = word.substr(0, w);
                    word.remove_prefix(std::min(w, word.size()));
                    lines.push_back(std::move(line));
                    line.clear();
                } else {
                    lines.push_back(std::move(line));
                    line.clear();
                }
                gap = 0;
            }
            any = true;
            i = j;
        }
        if (!line.empty() || !any) lines.push_back(std::move(line));
        if (end >= text.size()) break;
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace forms::paint
