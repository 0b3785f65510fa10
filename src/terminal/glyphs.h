// SPDX-License-Identifier: GPL-2.0-or-later
// How each code page 850 character is written in the user's locale: as
// Unicode where the locale is UTF-8; otherwise frames, shades and blocks from
// the terminal's line-drawing set (terminfo acsc), other characters in the
// locale's own charset where it has them, and an ASCII stand-in for the rest.
#pragma once

#include <array>
#include <string_view>

namespace terminal {

struct Glyph {
    wchar_t ch = L' ';
    bool line_drawing = false;  // ch is a letter of the terminal's line-drawing set
    bool reverse = false;       // drawn as a blank in reverse video (a full block)
    bool bold = false;          // a double line drawn with a single one: bold, so that
                                // a double frame (the focus) stays apart from a single one
};

class GlyphTable {
  public:
    // For the current locale (LC_CTYPE), a terminal whose acsc is given
    // (nullptr: it has none).
    GlyphTable(bool utf8, const char* acsc);

    const Glyph& operator[](unsigned char cp850) const { return glyphs_[cp850]; }

  private:
    std::array<Glyph, 256> glyphs_{};
};

// The locale's encoding is UTF-8.
bool locale_is_utf8();

// The plain ASCII character that stands for a code page 850 character where
// neither the terminal nor the locale can show it. Single and double frames
// differ ("-|+" against "=#"); a full block is a reverse-video blank.
Glyph ascii_stand_in(unsigned char cp850);

}  // namespace terminal
