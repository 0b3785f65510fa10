// SPDX-License-Identifier: GPL-2.0-or-later
// Text box: editing at the cursor, refused characters, scrolling through a
// text longer than the box, and where the terminal's cursor goes.
#include "forms/text_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/app.h"
#include "forms/form.h"
#include "forms/queue_backend.h"

namespace {

using forms::Input;
using forms::Key;
using forms::Kind;

// A form "F" with two text boxes, built afresh for each test. The tests either call key, click and
// draw on a box directly, or send input through app.dispatch so that the form chooses the box that
// gets it.
class TextBoxTest : public testing::Test {
  protected:
    // The framed box is 3 rows by 10 columns, which leaves one row of 8 cells inside the frame;
    // the scrolling test counts on that width. The plain box has one row and starts without text.
    TextBoxTest() {
        app.define({.name = "F",
                    .row = 0,
                    .col = 0,
                    .height = 12,
                    .width = 40,
                    .caption = "F",
                    .controls = {
                        {.kind = Kind::TextBox,
                         .name = "framed",
                         .row = 0,
                         .col = 2,
                         .height = 3,
                         .width = 10,
                         .text = "*.LMP",
                         .border_style = 1},
                        {.kind = Kind::TextBox,
                         .name = "plain",
                         .row = 4,
                         .col = 2,
                         .height = 1,
                         .width = 6,
                         .tab_index = 1},
                    }});
    }
    forms::Control& box(const char* name = "framed") { return forms::control("F", name); }
    // The canvas starts at the screen's corner, so cell positions in the tests count from the
    // box's own top left, not from the form's. Focus is passed in, so a box can be drawn either
    // way without showing the form.
    forms::Screen drawn(forms::Control& c, bool focused) {
        forms::Screen s;
        forms::Canvas canvas(s, 0, 0, c.height(), c.width());
        c.draw(canvas, focused);
        return s;
    }
    // The cast keeps bytes from 0x80 up positive where char is signed.
    void type(forms::Control& c, const std::string& s) {
        for (char ch : s) EXPECT_TRUE(c.key(Input::char_of(static_cast<unsigned char>(ch))));
    }

    // Must stay declared before app, which is constructed from it and is destroyed first.
    forms::QueueBackend backend;
    forms::App app{backend};
};

TEST_F(TextBoxTest, EditingAtTheCursor) {
    // The steps build on each other: each starts from the text and cursor that the one before
    // left, so their order matters.
    struct Step {
        std::vector<Input> inputs;
        std::string text;
        int cursor;
    };
    auto k = [](Key key) { return Input::key_of(key); };
    auto c = [](char ch) { return Input::char_of(static_cast<unsigned char>(ch)); };
    // From "*.LMP" with the cursor after it.
    const Step steps[] = {
        {{}, "*.LMP", 5},
        {{k(Key::Backspace), k(Key::Backspace)}, "*.L", 3},
        {{k(Key::Home), c('a')}, "a*.L", 1},
        {{k(Key::Delete), k(Key::Delete)}, "aL", 1},
        {{k(Key::Right), k(Key::Right), k(Key::Right)}, "aL", 2},  // not past the end
        {{k(Key::Left), c('b'), c('\x82')}, "ab\x82L", 3},         // é is code page 850 130
        {{k(Key::End), k(Key::Delete)}, "ab\x82L", 4},             // nothing at the end
        {{k(Key::Home), k(Key::Backspace), k(Key::Left)}, "ab\x82L", 0},
        {{k(Key::End), k(Key::Backspace), k(Key::Backspace), k(Key::Backspace), k(Key::Backspace),
          k(Key::Backspace)},
         "",
         0},
    };
    for (const Step& s : steps) {
        // A key that changes nothing, such as Delete at the end or Left at the start, must still
        // report itself as handled.
        for (const Input& in : s.inputs) EXPECT_TRUE(box().key(in));
        EXPECT_EQ(box().text(), s.text);
        // The cast is valid because "framed" is defined with Kind::TextBox; cursor() is reached
        // through that type.
        EXPECT_EQ(static_cast<forms::TextBox&>(box()).cursor(), s.cursor) << s.text;
    }
}

TEST_F(TextBoxTest, ACharacterOutsideTheCodePageIsRefusedWithABeep) {
    const int before = backend.beeps;
    // The refused character still counts as handled: key returns true, with one beep and the text
    // unchanged.
    EXPECT_TRUE(box().key(Input::char_of(0)));
    EXPECT_EQ(backend.beeps, before + 1);
    EXPECT_EQ(box().text(), "*.LMP");
}

TEST_F(TextBoxTest, LeavesOtherKeysToTheForm) {
    for (Key k : {Key::Tab, Key::BackTab, Key::Enter, Key::Escape, Key::Up, Key::F6}) {
        EXPECT_FALSE(box().key(Input::key_of(k))) << int(k);
    }
    EXPECT_FALSE(box().key(Input::char_of('x', true)));  // Alt+X is an access key
    EXPECT_EQ(box().text(), "*.LMP");
}

TEST_F(TextBoxTest, SetTextReplacesItAndPutsTheCursorAfterIt) {
    box().set_text("doom2");
    EXPECT_EQ(box().text(), "doom2");
    type(box(), "x");
    EXPECT_EQ(box().text(), "doom2x");
}

TEST_F(TextBoxTest, FramedBoxShowsItsTextOnTheMiddleRow) {
    const forms::Screen s = drawn(box(), false);
    EXPECT_EQ(s.at(0, 0).ch, forms::glyph::single_tl);
    EXPECT_EQ(s.at(2, 9).ch, forms::glyph::single_br);
    // One frame character on each side, and the five characters padded with three blanks to fill
    // the 8 cells.
    EXPECT_EQ(s.text_at(1, 0, 10), "\xB3*.LMP   \xB3");
    EXPECT_EQ(s.cursor_row, -1);                                         // not focused: no cursor
    EXPECT_EQ(drawn(box(), true).at(0, 0).ch, forms::glyph::double_tl);  // focused
}

TEST_F(TextBoxTest, TheTerminalCursorStandsAtTheCaretWhileFocused) {
    forms::Screen s = drawn(box(), true);
    EXPECT_EQ(s.cursor_row, 1);
    // One column of frame plus the five characters before the cursor.
    EXPECT_EQ(s.cursor_col, 1 + 5);
    EXPECT_TRUE(s.cursor_visible);  // shown where typing goes
    box().key(Input::key_of(Key::Home));
    s = drawn(box(), true);
    EXPECT_EQ(s.cursor_col, 1);
}

TEST_F(TextBoxTest, ALongTextScrollsToKeepTheCursorInView) {
    // 8 cells inside the frame.
    box().set_text("");
    type(box(), "abcdefghijkl");
    forms::Screen s = drawn(box(), true);
    // The cursor stands at 12, after the last letter, and needs a cell too. The 8 cells therefore
    // cover positions 5 to 12: seven letters from f, then the blank.
    EXPECT_EQ(s.text_at(1, 1, 8), "fghijkl ");  // the cursor cell after the text
    EXPECT_EQ(s.cursor_col, 8);
    box().key(Input::key_of(Key::Home));
    s = drawn(box(), true);
    EXPECT_EQ(s.text_at(1, 1, 8), "abcdefgh");
    EXPECT_EQ(s.cursor_col, 1);
    // Nine steps from the start put the cursor on j, at position 9. The view moves just far enough
    // to hold it, covering positions 2 to 9.
    for (int i = 0; i < 9; ++i) box().key(Input::key_of(Key::Right));
    s = drawn(box(), true);
    EXPECT_EQ(s.text_at(1, 1, 8), "cdefghij");
    EXPECT_EQ(s.cursor_col, 8);
    // Deleting from the end shows text from the left again.
    box().key(Input::key_of(Key::End));
    // Six letters remain and fit with the cursor, so the view has to return to position 0;
    // starting at 5 it would show only the f.
    for (int i = 0; i < 6; ++i) box().key(Input::key_of(Key::Backspace));
    s = drawn(box(), true);
    EXPECT_EQ(box().text(), "abcdef");
    EXPECT_EQ(s.text_at(1, 1, 8), "abcdef  ");
}

TEST_F(TextBoxTest, ABoxOneRowHighHasNoFrame) {
    // Without a frame the text starts at column 0, so the cursor's column equals the number of
    // characters typed.
    type(box("plain"), "abc");
    const forms::Screen s = drawn(box("plain"), true);
    EXPECT_EQ(s.text_at(0, 0, 6), "abc   ");
    EXPECT_EQ(s.cursor_row, 0);
    EXPECT_EQ(s.cursor_col, 3);
}

TEST_F(TextBoxTest, AClickPlacesTheCursor) {
    // Column 3 less the frame's column gives cursor position 2, so the dash goes in between the
    // point and the L.
    box().click(1, 3, 1);  // on the second character, inside the frame
    type(box(), "-");
    EXPECT_EQ(box().text(), "*.-LMP");
}

TEST_F(TextBoxTest, KeysReachTheFocusedBoxThroughTheForm) {
    forms::form("F").show();
    forms::form("F").set_focus(&box("plain"));
    app.dispatch(Input::char_of('q'));
    // Tab leaves the plain box for the framed one, whose cursor still stands after its initial
    // text, so the z is appended.
    app.dispatch(Input::key_of(Key::Tab));
    app.dispatch(Input::char_of('z'));
    EXPECT_EQ(box("plain").text(), "q");
    EXPECT_EQ(box().text(), "*.LMPz");
}

TEST_F(TextBoxTest, ADisabledBoxIsGreyAndIgnoresTheUser) {
    box().set_enabled(false);
    EXPECT_FALSE(box().key(Input::char_of('a')));
    EXPECT_EQ(box().text(), "*.LMP");
    // Drawn as if focused, to show that being disabled wins: grey text and no cursor.
    const forms::Screen s = drawn(box(), true);
    EXPECT_EQ(s.at(1, 1).fg, 8);
    EXPECT_EQ(s.cursor_row, -1);
}

}  // namespace
