// SPDX-License-Identifier: GPL-2.0-or-later
// The Turbo, Number of Players and Select Game windows, and the Record Demo
// window's text rules.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "core/number_text.h"
#include "session.h"

namespace vorun_test {
namespace {

using forms::Input;
using forms::Key;

class ValueWindows : public Session {
  protected:
    void SetUp() override {
        Session::SetUp();
        start();
        press("About", "Command2");
        press("Vorun", "Command3");
    }
    // Keys to the focused control of the active window.
    void keys(Key k, int times = 1) {
        for (int i = 0; i < times; ++i) app->dispatch(Input::key_of(k));
    }
};

TEST(NumberText, SignThenDigits) {
    const struct {
        std::int16_t value;
        const char* text;
    } rows[] = {{0, " 0"}, {150, " 150"}, {-3, "-3"}, {32767, " 32767"}, {-32768, "-32768"}};
    for (const auto& r : rows) EXPECT_EQ(vorun::number_text(r.value), r.text) << r.value;
}

// The design caption has one blank; every change writes two.
TEST_F(ValueWindows, TurboLabelFollowsTheScrollBar) {
    press("Form1", "turboe");
    forms::Control& bar = ctl("Turbo", "turboscroll");
    forms::Control& label = ctl("Turbo", "turbolabel");
    EXPECT_EQ(label.caption(), "Turbo Scale: 1%");
    bar.set_focus();
    keys(Key::End);
    EXPECT_EQ(bar.value(), 255);
    EXPECT_EQ(label.caption(), "Turbo Scale:  255%");
    keys(Key::Right);
    EXPECT_EQ(bar.value(), 255);
    keys(Key::Left, 105);
    EXPECT_EQ(label.caption(), "Turbo Scale:  150%");
    keys(Key::Home);
    EXPECT_EQ(label.caption(), "Turbo Scale:  1%");
    keys(Key::Left);
    EXPECT_EQ(bar.value(), 1);
}

TEST_F(ValueWindows, NetplayLabelFollowsTheScrollBar) {
    press("Form1", "Net");
    forms::Control& bar = ctl("Netplay", "netplayscroll");
    forms::Control& label = ctl("Netplay", "netplaylabel");
    EXPECT_EQ(label.caption(), "Network Players: 1");
    bar.set_focus();
    keys(Key::Right, 2);
    EXPECT_EQ(label.caption(), "Network Players:  3");
    keys(Key::PageDown, 3);
    EXPECT_EQ(bar.value(), 4);
    EXPECT_EQ(label.caption(), "Network Players:  4");
    keys(Key::Left, 5);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(label.caption(), "Network Players:  1");
}

// Turbo's Finished brings the Options window back to the front; the net-play
// window's only hides itself.
TEST_F(ValueWindows, FinishedButtons) {
    press("Form1", "turboe");
    press("Turbo", "doneturbo");
    EXPECT_FALSE(forms::form("Turbo").visible());
    EXPECT_EQ(app->active(), &forms::form("Form1"));

    forms::form("Form1").hide();
    press("Vorun", "Command3");
    press("Form1", "Net");
    forms::form("Form1").hide();
    press("Netplay", "netplayfinish");
    EXPECT_FALSE(forms::form("Netplay").visible());
    EXPECT_FALSE(forms::form("Form1").visible());
}

// Exactly the label of the scroll bar's value is bright white on blue.
void expect_highlight(int slot) {
    for (int i = 0; i < 6; ++i) {
        const forms::Control& label =
            forms::control("Ldgame", ("ldgame" + std::to_string(i)).c_str());
        const bool chosen = i == slot;
        EXPECT_EQ(label.fg(), chosen ? 15 : 0) << "slot " << i << " with " << slot;
        EXPECT_EQ(label.bg(), chosen ? 1 : 7) << "slot " << i << " with " << slot;
    }
}

TEST_F(ValueWindows, LoadGameHighlightMovesWithTheScrollBar) {
    press("Form1", "Loadgame");
    forms::Control& bar = ctl("Ldgame", "ldgamescroll");
    EXPECT_EQ(bar.value(), 0);
    expect_highlight(0);
    bar.set_focus();
    for (int step = 1; step <= 6; ++step) {
        keys(Key::Down);
        EXPECT_EQ(bar.value(), std::min(step, 5));
        expect_highlight(std::min(step, 5));
    }
    for (int step = 4; step >= -1; --step) {
        keys(Key::Up);
        expect_highlight(std::max(step, 0));
    }
    EXPECT_EQ(bar.value(), 0);

    // A slot label chooses nothing; the slot survives closing and reopening.
    bar.set_value(3);
    press("Ldgame", "ldgame5");
    EXPECT_EQ(bar.value(), 3);
    press("Ldgame", "finishldgame");
    EXPECT_FALSE(forms::form("Ldgame").visible());
    ctl("Form1", "Loadgame").set_value(0);
    ctl("Form1", "Loadgame").set_value(1);
    EXPECT_TRUE(forms::form("Ldgame").visible());
    EXPECT_EQ(bar.value(), 3);
    expect_highlight(3);
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM -LOADGAME 3 ");
}

// The window's own highlight is bright white on blue: the focus, on the
// scroll bar or on the button, must not look like it, and the terminal's
// cursor (hidden) stands on whichever has the focus.
TEST_F(ValueWindows, TheFocusDoesNotLookLikeTheSlotHighlight) {
    press("Form1", "Loadgame");
    const forms::Form& f = forms::form("Ldgame");
    const auto look = [](const forms::Cell& c) { return std::pair<int, int>(c.fg, c.bg); };
    ctl("Ldgame", "ldgamescroll").set_focus();
    app->present();
    const forms::Screen& s = backend.last;
    const forms::Cell& slot = s.at(f.inner_top() + 4, f.inner_left() + 4);
    ASSERT_EQ(look(slot), std::pair(15, 1));
    for (int r = 3; r <= 10; ++r)
        EXPECT_NE(look(s.at(f.inner_top() + r, f.inner_left() + 2)), look(slot)) << r;
    // The thumb, at 0: the row below the up arrow.
    EXPECT_EQ(std::tuple(s.cursor_row, s.cursor_col, s.cursor_visible),
              std::tuple(f.inner_top() + 4, f.inner_left() + 2, false));

    ctl("Ldgame", "finishldgame").set_focus();
    app->present();
    const forms::Screen& t = backend.last;
    const int row = f.inner_top() + 12 + 1;
    const auto at = t.text_at(row, f.inner_left() + 2, 19).find("Finished");
    ASSERT_NE(at, std::string::npos) << t.row_text(row);
    const int col = f.inner_left() + 2 + static_cast<int>(at);
    for (int c = col - 1; c <= col + 8; ++c) EXPECT_NE(look(t.at(row, c)), look(slot)) << c;
    EXPECT_EQ(std::tuple(t.cursor_row, t.cursor_col, t.cursor_visible),
              std::tuple(row, col, false));
}

// Only the untouched "*.LMP" or an empty text unchecks rRecord; the test is
// exact.
TEST_F(ValueWindows, RecordFinishedRules) {
    const struct {
        const char* text;
        int record_after;
    } rows[] = {{"*.LMP", 0},  {"", 0},       {"*.lmp", 1},
                {"*.LMP ", 1}, {"mydemo", 1}, {"DEMO1.LMP", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("'") + r.text + "'");
        ctl("Form1", "rRecord").set_value(1);
        ctl("Record", "recordtext").set_text(r.text);
        forms::form("Form1").hide();
        press("Record", "recordfinish");
        EXPECT_EQ(ctl("Form1", "rRecord").value(), r.record_after);
        EXPECT_FALSE(forms::form("Record").visible());
        EXPECT_FALSE(forms::form("Form1").visible());
        EXPECT_EQ(ctl("Record", "recordtext").text(), r.text);
        ctl("Form1", "rRecord").set_value(0);
    }
}

}  // namespace
}  // namespace vorun_test
