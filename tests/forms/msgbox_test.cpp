// SPDX-License-Identifier: GPL-2.0-or-later
// The message box: its buttons and codes, its keys and clicks, and that it
// waits inside the handler that called it while nothing else reacts.
#include "forms/msgbox.h"

#include <tuple>
#include <utility>

#include "forms/command_button.h"
#include "toolkit.h"

namespace forms::testing {
namespace {

using MessageBox = Toolkit;

// The screen cell of the middle of button `i` of a box of this set.
Input click_button(int set, int i) {
    const MessageBoxWindow w("text", set, "title");
    const auto& b = w.buttons()[static_cast<std::size_t>(i)];
    return Input::click_at(w.top() + w.button_row() + 1, w.left() + b.col + b.width / 2);
}

TEST_F(MessageBox, KeysAndClicksAnswerWithTheButtonsCode) {
    const Input enter = Input::key_of(Key::Enter), esc = Input::key_of(Key::Escape),
                tab = Input::key_of(Key::Tab), space = Input::char_of(' ');
    struct Case {
        int set;
        std::vector<Input> inputs;
        int code;
    } cases[] = {
        {mb_ok, {enter}, id_ok},
        {mb_ok, {esc}, id_ok},
        {mb_ok_cancel, {enter}, id_ok},  // the first button has the focus
        {mb_ok_cancel, {esc}, id_cancel},
        {mb_ok_cancel, {tab, enter}, id_cancel},
        {mb_ok_cancel, {Input::key_of(Key::Right), Input::key_of(Key::Left), space}, id_ok},
        {mb_ok_cancel, {Input::char_of('o'), Input::char_of('c'), tab, tab, enter}, id_ok},
        {mb_yes_no, {esc, Input::char_of('n')}, id_no},  // Escape answers nothing
        {mb_yes_no, {Input::char_of('Y', true)}, id_yes},
        {mb_yes_no, {Input::key_of(Key::BackTab), enter}, id_no},
        {mb_retry_cancel, {Input::char_of('r')}, id_retry},
        {mb_retry_cancel, {esc}, id_cancel},
        {mb_retry_cancel, {enter}, id_retry},
        {mb_ok_cancel, {click_button(mb_ok_cancel, 1)}, id_cancel},
        {mb_yes_no, {Input::click_at(0, 0), click_button(mb_yes_no, 0)}, id_yes},
        {mb_ok, {Input{Input::Type::Redraw}, enter}, id_ok},
    };
    for (const Case& c : cases) {
        backend.inputs.assign(c.inputs.begin(), c.inputs.end());
        EXPECT_EQ(app.msgbox("Question?", c.set, "T"), c.code) << "set " << c.set;
        EXPECT_TRUE(backend.inputs.empty()) << "set " << c.set;
    }
    EXPECT_THROW(app.msgbox("x", 6, "T"), RuntimeError);
}

TEST_F(MessageBox, ReturnsInsideTheHandlerAndNothingElseReactsMeanwhile) {
    app.define({.name = "F",
                .height = 8,
                .width = 30,
                .controls = {{.kind = Kind::CommandButton,
                              .name = "ask",
                              .height = 3,
                              .width = 10,
                              .click =
                                  [this] {
                                      log.push_back("before");
                                      log.push_back(std::to_string(
                                          forms::msgbox("Sure?", mb_yes_no, "Are you sure?")));
                                      log.push_back("after");
                                  }},
                             {.kind = Kind::CheckBox, .name = "box", .row = 4, .width = 10}}});
    app.form("F").show();
    // A click on the window's check box, Tab and Space there, all while
    // the box is open: none of them reaches the window.
    backend.push({Input::click_at(1 + 4, 1 + 1), Input::key_of(Key::F6), Input::char_of('y')});
    press(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "6", "after"}));
    EXPECT_EQ(ctl("F", "box").value(), 0);
    EXPECT_EQ(focused("F"), "ask");

    // While it was open the box was on the screen, over the window, with
    // the active title bar; the window's own title bar was inactive.
    const MessageBoxWindow w("Sure?", mb_yes_no, "Are you sure?");
    const Screen& s = backend.last;
    EXPECT_NE(s.row_text(w.top()).find("Are you sure?"), std::string::npos);
    EXPECT_EQ(s.at(w.top(), w.left() + 1).bg, app.panel(16));
    EXPECT_NE(s.row_text(w.top() + 2).find("Sure?"), std::string::npos);
    EXPECT_NE(s.row_text(w.top() + w.button_row() + 1).find("Yes"), std::string::npos);
    EXPECT_EQ(s.at(0, 1).ch, glyph::double_h);
}

TEST_F(MessageBox, LongTextIsWrappedInsideTheScreen) {
    const std::string text =
        "Turning -DEVPARM off will prevent many other commnad line options from working.  Do it "
        "anyway?";
    const MessageBoxWindow w(text, mb_yes_no, "Are you sure?");
    ASSERT_EQ(w.lines().size(), 2u);
    EXPECT_GE(w.left(), 0);
    EXPECT_LE(w.left() + w.width() + 2, Screen::cols);  // with its shadow
    // Broken at one blank; the two blanks after "working." stay.
    EXPECT_EQ(w.lines()[0] + " " + w.lines()[1], text);
}

// The focused button carries the arrows and the hidden cursor on its caption;
// every access letter is underlined, red on an unfocused button (black on
// light grey around it) and the caption's own black on the focused one, so
// that it reads on both.
TEST_F(MessageBox, TheFocusedButtonIsMarkedAndAccessLettersAreUnderlinedInEverySet) {
    for (int set = 0; set < 6; ++set) {
        const MessageBoxWindow w("text", set, "title");
        Screen s;
        w.draw(s, 15, 4);
        const int row = w.top() + w.button_row() + 1;
        for (std::size_t i = 0; i < w.buttons().size(); ++i) {
            const auto& b = w.buttons()[i];
            const bool focused = i == 0;  // the first has the focus
            std::string shown = b.caption;
            const auto amp = shown.find('&');
            if (amp != std::string::npos) shown.erase(amp, 1);
            const std::string cells = s.text_at(row, w.left() + b.col, b.width);
            const auto at = cells.find(shown);
            ASSERT_NE(at, std::string::npos) << set << " " << shown;
            const int col = w.left() + b.col + static_cast<int>(at);
            if (focused) {
                EXPECT_EQ(s.at(row, w.left() + b.col + 1).ch, glyph::arrow_right) << set;
                EXPECT_EQ(s.at(row, w.left() + b.col + b.width - 2).ch, glyph::arrow_left) << set;
                EXPECT_EQ(std::tuple(s.cursor_row, s.cursor_col, s.cursor_visible),
                          std::tuple(row, col, false))
                    << set;
            }
            for (std::size_t k = 0; k < shown.size(); ++k) {
                const Cell& c = s.at(row, col + static_cast<int>(k));
                const bool letter = k == amp;
                EXPECT_EQ(c.attr, letter ? Cell::underline : 0) << set << " " << shown << " " << k;
                const int paper = focused ? 2 : 7;
                const int ink = letter && !focused ? 4 : 0;
                EXPECT_EQ((std::pair<int, int>(c.fg, c.bg)), std::pair(ink, paper))
                    << set << " " << shown << " " << k;
            }
        }
    }
}

TEST_F(MessageBox, QuitWhileOpenEndsTheProgramAsInTheLoop) {
    app.define({.name = "Main", .visible = true, .load = [] { forms::msgbox("x", mb_ok, "t"); }});
    backend.push(Input{.type = Input::Type::Quit, .signal = 15});
    EXPECT_EQ(app.run("Main"), 128 + 15);
}

}  // namespace
}  // namespace forms::testing

namespace forms::testing {
namespace {

TEST(AccessCaption, TheFirstMarkedLetterIsTheAccessLetter) {
    struct Case {
        const char* caption;
        const char* shown;
        int at;
        unsigned char letter;
    };
    const Case cases[] = {
        {"&Yes", "Yes", 0, 'Y'},
        {"Re&try", "Retry", 2, 'T'},
        {"OK", "OK", -1, 0},
        {"a&&b", "a&b", -1, 0},
        {"a&&&b", "a&b", 2, 'B'},
        {"end&", "end&", -1, 0},
        {"&x&y", "xy", 0, 'X'},
        {"", "", -1, 0},
        {"&\x82t\x82", "\x82t\x82", 0, 0x90},
    };
    for (const Case& c : cases) {
        const AccessCaption parsed = parse_access(c.caption);
        EXPECT_EQ(parsed.shown, c.shown) << c.caption;
        EXPECT_EQ(parsed.at, c.at) << c.caption;
        EXPECT_EQ(parsed.letter(), c.letter) << c.caption;
    }
}

}  // namespace
}  // namespace forms::testing
