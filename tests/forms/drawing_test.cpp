// SPDX-License-Identifier: GPL-2.0-or-later
// What windows and the controls of this toolkit look like in the cell buffer.
#include <tuple>

#include "forms/paint.h"
#include "toolkit.h"

namespace forms::testing {
namespace {

class Drawing : public Toolkit {
  protected:
    // A window at (2, 3), 12 x 40; its inside starts at (3, 4).
    void SetUp() override {
        app.colour_panel(16, 4);
        app.colour_panel(17, 15);
        // clang-format off
        app.define({
            .name = "W", .row = 2, .col = 3, .height = 12, .width = 40, .caption = "Options",
            .controls = {
                {.kind = Kind::CommandButton, .name = "ok",    .row = 0, .col = 0,  .height = 3, .width = 12, .caption = "OK", .tab_index = 0},
                {.kind = Kind::CheckBox,      .name = "fast",  .row = 3, .col = 0,  .width = 12, .caption = "-Fast", .tab_index = 1, .value = 1},
                {.kind = Kind::CheckBox,      .name = "gray",  .row = 4, .col = 0,  .width = 12, .caption = "-Gray", .tab_index = 2, .enabled = false, .value = 2},
                {.kind = Kind::OptionButton,  .name = "one",   .row = 5, .col = 0,  .width = 12, .caption = "One", .tab_index = 3, .value = -1},
                {.kind = Kind::OptionButton,  .name = "two",   .row = 6, .col = 0,  .width = 12, .caption = "Two", .tab_index = 4},
                {.kind = Kind::Label,         .name = "right", .row = 7, .col = 0,  .width = 10, .caption = "abc", .bg = 4, .fg = 14, .align = Align::Right},
                {.kind = Kind::Label,         .name = "long",  .row = 8, .col = 0,  .width = 4,  .caption = "abcdefgh"},
                {.kind = Kind::PictureBox,    .name = "pic",   .row = 0, .col = 20, .height = 4, .width = 15, .tab_index = 5, .border_style = 1},
                {.kind = Kind::Label,         .name = "inpic", .row = 1, .col = 2,  .width = 5,  .caption = "Title", .fg = 4, .container = "pic"},
            }});
        // clang-format on
        app.form("W").show();
    }
    std::string text(int row, int col, int width) { return drawn().text_at(row, col, width); }
};

TEST_F(Drawing, AWindowHasADoubleFrameATitleBarAndAShadow) {
    const Screen& s = drawn();
    EXPECT_EQ(s.at(2, 3).ch, glyph::double_tl);
    EXPECT_EQ(s.at(2, 42).ch, glyph::double_tr);
    EXPECT_EQ(s.at(13, 3).ch, glyph::double_bl);
    EXPECT_EQ(s.at(13, 42).ch, glyph::double_br);
    EXPECT_EQ(s.at(13, 10).ch, glyph::double_h);
    EXPECT_EQ(s.at(7, 3), (Cell{glyph::double_v, 0, 7}));
    // The active window's title bar: the caption centred on the panel's
    // colours across the top row.
    EXPECT_EQ(s.text_at(2, 4, 38), std::string(14, ' ') + " Options " + std::string(15, ' '));
    EXPECT_EQ(s.at(2, 4), (Cell{' ', 15, 4}));
    EXPECT_EQ(s.at(2, 19), (Cell{'O', 15, 4}));
    // The shadow darkens the desktop right of and below the window.
    for (auto [r, c] : {std::pair{3, 43}, {13, 44}, {14, 5}, {14, 44}})
        EXPECT_EQ(s.at(r, c), (Cell{glyph::light_shade, 8, 0})) << r << "," << c;
    EXPECT_EQ(s.at(2, 43).bg, 1);  // above the shadow: desktop
    EXPECT_EQ(s.at(14, 4).bg, 1);

    // Inactive: the frame's own line and colours, the caption in it.
    app.define({.name = "X", .row = 20, .height = 3, .width = 5});
    app.form("X").show();
    const Screen& t = drawn();
    EXPECT_EQ(t.text_at(2, 4, 38), std::string(14, '\xcd') + " Options " + std::string(15, '\xcd'));
    EXPECT_EQ(t.at(2, 19), (Cell{'O', 0, 7}));
}

TEST_F(Drawing, ButtonsAreBoxesWithTheFocusMarked) {
    // Focused: the caption black on green between arrow marks, the hidden
    // cursor on its first letter.
    const Screen& s = drawn();
    EXPECT_EQ(s.text_at(3, 4, 12), "\xda" + std::string(10, '\xc4') + "\xbf");
    EXPECT_EQ(s.text_at(4, 4, 12), "\xb3\x10   OK   \x11\xb3");
    EXPECT_EQ(s.at(4, 9), (Cell{'O', 0, 2}));
    EXPECT_EQ(s.at(4, 8), (Cell{' ', 0, 2}));
    EXPECT_EQ(s.at(4, 5), (Cell{glyph::arrow_right, 0, 7}));
    EXPECT_EQ(std::tuple(s.cursor_row, s.cursor_col, s.cursor_visible), std::tuple(4, 9, false));
    EXPECT_EQ(s.text_at(5, 4, 12), "\xc0" + std::string(10, '\xc4') + "\xd9");
    press(Key::Tab);
    EXPECT_EQ(text(4, 4, 12), "\xb3    OK    \xb3");
    EXPECT_EQ(drawn().at(4, 9), (Cell{'O', 0, 7}));
    // A disabled button is dark grey.
    ctl("W", "ok").set_enabled(false);
    EXPECT_EQ(drawn().at(4, 9), (Cell{'O', 8, 7}));
    EXPECT_EQ(drawn().at(3, 4).fg, 8);
}

TEST_F(Drawing, CheckAndOptionButtonsShowTheirState) {
    EXPECT_EQ(text(6, 4, 12), "[X] -Fast   ");
    EXPECT_EQ(text(7, 4, 12), "[?] -Gray   ");
    EXPECT_EQ(drawn().at(7, 8), (Cell{'-', 8, 7}));  // disabled
    EXPECT_EQ(text(8, 4, 12), "(\x07) One     ");
    EXPECT_EQ(text(9, 4, 12), "( ) Two     ");
    ctl("W", "fast").set_value(0);
    ctl("W", "two").set_value(-1);
    EXPECT_EQ(text(6, 4, 5), "[ ] -");
    EXPECT_EQ(text(8, 4, 3), "( )");
    EXPECT_EQ(text(9, 4, 3), "(\x07)");
    // The focused one has its caption black on green, the hidden cursor on it.
    press(Key::Tab);
    EXPECT_EQ(focused("W"), "fast");
    const Screen& s = drawn();
    EXPECT_EQ(s.at(6, 8), (Cell{'-', 0, 2}));
    EXPECT_EQ(s.at(6, 13), (Cell{' ', 0, 7}));
    EXPECT_EQ(std::tuple(s.cursor_row, s.cursor_col, s.cursor_visible), std::tuple(6, 8, false));
}

TEST_F(Drawing, LabelsAlignAndClipAndPictureBoxesFrameTheirLabels) {
    EXPECT_EQ(text(10, 4, 10), "       abc");
    EXPECT_EQ(drawn().at(10, 4), (Cell{' ', 14, 4}));
    EXPECT_EQ(text(11, 4, 6), "abcd  ");
    ctl("W", "right").set_caption("xy");
    EXPECT_EQ(text(10, 4, 10), "        xy");

    // The picture box at inside (0, 20): a single frame; its label at
    // (1, 2) of its inside.
    EXPECT_EQ(text(3, 24, 15), "\xda" + std::string(13, '\xc4') + "\xbf");
    EXPECT_EQ(text(5, 24, 15), "\xb3  Title      \xb3");
    EXPECT_EQ(drawn().at(5, 27), (Cell{'T', 4, 7}));
    // Focused, its frame is drawn with double lines.
    for (int i = 0; i < 3; ++i) press(Key::Tab);
    ASSERT_EQ(focused("W"), "pic");
    EXPECT_EQ(drawn().at(3, 24).ch, glyph::double_tl);
    EXPECT_EQ(std::pair(drawn().cursor_row, drawn().cursor_col), std::pair(4, 25));
    // Hidden, it takes its labels with it.
    ctl("W", "pic").set_visible(false);
    EXPECT_EQ(text(5, 24, 15), std::string(15, ' '));
}

TEST_F(Drawing, MultiRowLabelsWrapAtWords) {
    app.define({.name = "L",
                .height = 6,
                .width = 14,
                .controls = {{.kind = Kind::Label,
                              .name = "l",
                              .height = 3,
                              .width = 10,
                              .caption = "one two three four",
                              .align = Align::Center}}});
    app.form("L").show();
    EXPECT_EQ(text(1, 1, 10), " one two  ");
    EXPECT_EQ(text(2, 1, 10), "three four");
    EXPECT_EQ(text(3, 1, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace forms::testing

namespace forms::testing {
namespace {

TEST(Wrap, KeepsLineBreaksAndCutsWordsLongerThanALine) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(paint::wrap("one\r\ntwo\nthree four", 6), (Lines{"one", "two", "three", "four"}));
    EXPECT_EQ(paint::wrap("abcdefgh ij", 3), (Lines{"abc", "def", "gh", "ij"}));
    EXPECT_EQ(paint::wrap("a\n\nb", 3), (Lines{"a", "", "b"}));
    EXPECT_EQ(paint::wrap("", 3), (Lines{""}));
    // Blanks inside a line are kept; the blanks at a break are dropped.
    EXPECT_EQ(paint::wrap("ab.  Do it", 8), (Lines{"ab.  Do", "it"}));
    EXPECT_EQ(paint::wrap("ab.  Do it", 3), (Lines{"ab.", "Do", "it"}));
}

}  // namespace
}  // namespace forms::testing
