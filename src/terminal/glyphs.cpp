// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/glyphs.h"

#include <langinfo.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "dos/cp850.h"

namespace terminal {

namespace {

// Code page 850 characters and the letters that name them in a terminal's
// line-drawing set, as ncurses names them (ACS_HLINE is 'q'). Where a
// character has two, the first that the terminal has is taken.
struct LineDrawing {
    unsigned char cp850;
    const char* letters;
};

constexpr LineDrawing line_drawing[] = {
    {196, "q"},  {179, "x"},  {218, "l"}, {191, "k"}, {192, "m"}, {217, "j"}, {195, "t"},
    {180, "u"},  {194, "w"},  {193, "v"}, {197, "n"}, {176, "a"}, {177, "a"}, {178, "ha"},
    {219, "0"},  {7, "~"},    {4, "`"},   {24, "-"},  {30, "-"},  {25, "."},  {31, "."},
    {26, "+"},   {16, "+"},   {27, ","},  {17, ","},
};

// The double lines, with ncurses' letter for each and the single line of the
// same shape. A terminal with every double letter draws them; one without
// (xterm) draws them with its single lines in bold, so that a frame is one
// kind of line all round and a double frame (a window's, a focused list's)
// still differs from a single one. ncurses' own WACS_D_* fall back to ASCII
// there, so the letters are chosen here.
struct DoubleLine {
    unsigned char cp850;
    char double_letter;
    char single_letter;
};

constexpr DoubleLine double_lines[] = {
    {205, 'R', 'q'}, {186, 'Y', 'x'}, {201, 'C', 'l'}, {187, 'B', 'k'},
    {200, 'D', 'm'}, {188, 'A', 'j'}, {204, 'F', 't'}, {185, 'G', 'u'},
    {203, 'I', 'w'}, {202, 'H', 'v'}, {206, 'E', 'n'},
};

bool has_letter(const char* acsc, char letter) {
    if (!acsc) return false;
    // acsc is a list of pairs: the line-drawing letter, then what the
    // terminal sends for it.
    for (std::size_t i = 0; acsc[i] != '\0' && acsc[i + 1] != '\0'; i += 2) {
        if (acsc[i] == letter) return true;
    }
    return false;
}

// The locale's charset holds the character, one column wide.
bool locale_has(wchar_t w) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, w, &state) != static_cast<std::size_t>(-1) && wcwidth(w) == 1;
}

char ascii_for(char32_t u) {
    if (u >= 0x20 && u < 0x7f) return static_cast<char>(u);
    switch (u) {
        case 0x2500: return '-';   // single horizontal
        case 0x2502: return '|';   // single vertical
        case 0x2550: return '=';   // double horizontal
        case 0x2551: return '#';   // double vertical
        case 0x2591: return ':';   // light shade
        case 0x2592: return '%';   // medium shade
        case 0x2593: return '@';   // dark shade
        case 0x2584: return '_';   // lower half block
        case 0x2580: return '"';   // upper half block
        case 0x25a0: return 'o';   // black square
        case 0x2191: case 0x25b2: return '^';
        case 0x2193: case 0x25bc: return 'v';
        case 0x2192: case 0x25ba: return '>';
        case 0x2190: case 0x25c4: return '<';
        case 0x2022: case 0x25cf: return '*';
        case 0x00a0: return ' ';
        default: break;
    }
    // Corners, tees and crosses: '#' where a double line meets, else '+'.
    if (u >= 0x2550 && u < 0x2570) return '#';
    if (u >= 0x2500 && u < 0x2550) return '+';
    return '?';
}

}  // namespace

bool locale_is_utf8() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

Glyph ascii_stand_in(unsigned char cp850) {
    if (cp850 == 219) return {L' ', false, true};  // full block
    return {static_cast<wchar_t>(ascii_for(dos::cp850_to_unicode(cp850)))};
}

GlyphTable::GlyphTable(bool utf8, const char* acsc) {
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<unsigned char>(i);
        const auto w = static_cast<wchar_t>(dos::cp850_to_unicode(c));
        glyphs_[c] = locale_has(w) ? Glyph{w} : ascii_stand_in(c);
    }
    if (utf8) return;
    for (const auto& d : line_drawing) {
        for (const char* l = d.letters; *l; ++l) {
            if (has_letter(acsc, *l)) {
                glyphs_[d.cp850] = {static_cast<wchar_t>(*l), true};
                break;
            }
        }
    }
    const bool all_doubles =
        std::all_of(std::begin(double_lines), std::end(double_lines),
                    [&](const DoubleLine& d) { return has_letter(acsc, d.double_letter); });
    for (const auto& d : double_lines) {
        const char letter = all_doubles ? d.double_letter : d.single_letter;
        if (has_letter(acsc, letter))
            glyphs_[d.cp850] = {static_cast<wchar_t>(letter), true, false, !all_doubles};
    }
}

}  // namespace terminal
