// SPDX-License-Identifier: GPL-2.0-or-later
// What each code page 850 character becomes in a locale and a terminal.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "terminal/glyphs.h"

namespace {

using terminal::Glyph;
using terminal::GlyphTable;

// xterm's line-drawing set: single lines, the stipple, no double lines.
constexpr char xterm_acsc[] = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

class LocaleScope {
  public:
    explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
        ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    bool ok() const { return ok_; }

  private:
    std::string saved_;
    bool ok_ = false;
};

struct Expected {
    unsigned char cp850;
    wchar_t ch;
    bool line_drawing;
    bool reverse;
    bool bold = false;
};

void check(const GlyphTable& table, const std::vector<Expected>& cases, const char* what) {
    for (const auto& e : cases) {
        const Glyph& g = table[e.cp850];
        EXPECT_EQ(static_cast<long>(g.ch), static_cast<long>(e.ch)) << what << " byte " << +e.cp850;
        EXPECT_EQ(g.line_drawing, e.line_drawing) << what << " byte " << +e.cp850;
        EXPECT_EQ(g.reverse, e.reverse) << what << " byte " << +e.cp850;
        EXPECT_EQ(g.bold, e.bold) << what << " byte " << +e.cp850;
    }
}

TEST(Glyphs, Utf8LocaleWritesUnicode) {
    LocaleScope l("C.UTF-8");
    ASSERT_TRUE(l.ok());
    ASSERT_TRUE(terminal::locale_is_utf8());
    check(GlyphTable(true, xterm_acsc),
          {{196, L'\u2500', false, false},
           {205, L'\u2550', false, false},
           {176, L'\u2591', false, false},
           {219, L'\u2588', false, false},
           {130, L'\u00e9', false, false},
           {'A', L'A', false, false}},
          "UTF-8");
}

TEST(Glyphs, CLocaleUsesLineDrawingThenTheStandIn) {
    LocaleScope l("C");
    ASSERT_TRUE(l.ok());
    ASSERT_FALSE(terminal::locale_is_utf8());
    check(GlyphTable(false, xterm_acsc),
          {{196, L'q', true, false},
           {179, L'x', true, false},
           {218, L'l', true, false},
           {176, L'a', true, false},  // every shade is the stipple
           {178, L'a', true, false},
           {7, L'~', true, false},  // the bullet
           // No double lines in xterm's set: its single ones in bold, so
           // that both frame kinds are line-drawn and still differ.
           {205, L'q', true, false, true},
           {186, L'x', true, false, true},
           {201, L'l', true, false, true},
           {187, L'k', true, false, true},
           {200, L'm', true, false, true},
           {188, L'j', true, false, true},
           {204, L't', true, false, true},
           {185, L'u', true, false, true},
           {203, L'w', true, false, true},
           {202, L'v', true, false, true},
           {206, L'n', true, false, true},
           {219, L' ', false, true},   // no block either
           {130, L'?', false, false},  // no accented letters in ASCII
           {30, L'^', false, false},
           {'A', L'A', false, false}},
          "xterm");
    // A terminal with no line drawing at all: single and double frames and
    // the desktop's shade still differ.
    check(GlyphTable(false, nullptr),
          {{196, L'-', false, false},
           {179, L'|', false, false},
           {218, L'+', false, false},
           {197, L'+', false, false},
           {205, L'=', false, false},
           {186, L'#', false, false},
           {188, L'#', false, false},
           {206, L'#', false, false},
           {176, L':', false, false},
           {177, L'%', false, false},
           {219, L' ', false, true}},
          "no acsc");
    // Where the terminal has every double line, they are used; where it has
    // only some, a frame would mix them with single corners: single lines.
    check(GlyphTable(false, "qqxxllRRYYCCBBDDAAFFGGIIHHEE"),
          {{205, L'R', true, false}, {186, L'Y', true, false}, {201, L'C', true, false},
           {206, L'E', true, false}, {196, L'q', true, false}},
          "double lines");
    check(GlyphTable(false, "qqxxllRRYY"),
          {{205, L'q', true, false, true}, {186, L'x', true, false, true},
           {201, L'l', true, false, true}, {196, L'q', true, false, false}},
          "some double lines");
}

}  // namespace
