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

namespace {

// A word of a line of text, and the blanks that stand before it.
struct Word {
    std::size_t gap;
    std::string_view text;
};

// The lines of a text, at "\r\n", "\n" or "\r"; a break at the end leaves an
// empty last line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n");
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return out;
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
}

// The words of one line; the blanks after the last word are dropped.
std::vector<Word> words_of(std::string_view line) {
    std::vector<Word> words;
    for (std::size_t i = 0;;) {
        const std::size_t start = line.find_first_not_of(' ', i);
        if (start == std::string_view::npos) return words;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back({start - i, line.substr(start, end - start)});
        i = end;
    }
}

// Puts a word after `gap` blanks on the line being filled, or starts a new
// line for it; a word longer than a line is cut into pieces of a line each.
void place(std::string_view word, std::size_t gap, std::size_t width, std::string& line,
           std::vector<std::string>& lines) {
    while (!word.empty()) {
        if (line.size() + gap + word.size() <= width) {
            line.append(gap, ' ');
            line += word;
            return;
        }
        if (line.empty()) {
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(std::min(width, word.size()));
        } else {
            lines.push_back(std::move(line));
            line.clear();
        }
        gap = 0;
    }
}

// Fills lines of `width` cells with the words of one line of the text. Blanks
// between words stay as the text has them; the blanks at which a line breaks
// are dropped, and an indent keeps room for at least one character.
void fill(const std::vector<Word>& words, std::size_t width, std::vector<std::string>& lines) {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t gap = i == 0 ? std::min(words[i].gap, width - 1) : words[i].gap;
        place(words[i].text, gap, width, line, lines);
    }
    if (!line.empty() || words.empty()) lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) return lines;
    for (const std::string_view line : lines_of(text))
        fill(words_of(line), static_cast<std::size_t>(width), lines);
    return lines;
}

}  // namespace forms::paint
