// SPDX-License-Identifier: GPL-2.0-or-later
// Focus and tab order inside a window; z-order, activation and the windows
// taken off the screen and brought back.
#include "forms/drive_list.h"
#include "toolkit.h"

namespace forms::testing {
namespace {

ControlDef button(const char* name, int row, int col, int tab, Handler h = {}) {
    return {.kind = Kind::CommandButton,
            .name = name,
            .row = row,
            .col = col,
            .height = 3,
            .width = 10,
            .caption = name,
            .tab_index = tab,
            .click = std::move(h)};
}

class Focus : public Toolkit {
  protected:
    void SetUp() override {
        // Tab indices out of definition order; a label and a box inside a
        // picture box take part only as the rules say.
        app.define({.name = "Main",
                    .row = 2,
                    .col = 2,
                    .height = 14,
                    .width = 40,
                    .caption = "Main",
                    .controls = {
                        button("c", 0, 0, 2),
                        button("a", 3, 0, 0),
                        button("b", 6, 0, 1),
                        {.kind = Kind::Label, .name = "lab", .row = 9, .width = 5, .tab_index = 3},
                        {.kind = Kind::PictureBox,
                         .name = "pic",
                         .row = 0,
                         .col = 20,
                         .height = 4,
                         .width = 15,
                         .tab_index = 5,
                         .border_style = 1},
                        {.kind = Kind::CheckBox,
                         .name = "inpic",
                         .row = 0,
                         .col = 0,
                         .width = 10,
                         .tab_index = 4,
                         .container = "pic"}}});
    }
    std::vector<std::string> tab_walk(Key k, int n) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            press(k);
            seen.push_back(focused("Main"));
        }
        return seen;
    }
};

TEST_F(Focus, TabOrderWrapsBothWaysAndSkipsWhatCannotTakeTheFocus) {
    app.form("Main").show();
    EXPECT_EQ(focused("Main"), "a");
    EXPECT_EQ(tab_walk(Key::Tab, 5), (std::vector<std::string>{"b", "c", "inpic", "pic", "a"}));
    EXPECT_EQ(tab_walk(Key::BackTab, 2), (std::vector<std::string>{"pic", "inpic"}));

    // Disabled, invisible, and hidden with its container: all skipped.
    ctl("Main", "b").set_enabled(false);
    ctl("Main", "c").set_visible(false);
    ctl("Main", "pic").set_visible(false);
    EXPECT_EQ(tab_walk(Key::Tab, 2), (std::vector<std::string>{"a", "a"}));
}

TEST_F(Focus, FirstShowTakesTheFirstAndAShowAgainTheOneItHad) {
    Form& f = app.form("Main");
    ctl("Main", "a").set_enabled(false);
    f.show();
    EXPECT_EQ(focused("Main"), "b");
    press(Key::Tab);
    f.hide();
    ctl("Main", "a").set_enabled(true);
    f.show();
    EXPECT_EQ(focused("Main"), "c");
    // A click focuses what it acts on; a click on a label moves nothing.
    click(2 + 1 + 4, 2 + 1 + 1);  // "a"
    EXPECT_EQ(focused("Main"), "a");
    click(2 + 1 + 9, 2 + 1 + 1);
    EXPECT_EQ(focused("Main"), "a");
    // The focus leaves a control that is disabled meanwhile.
    ctl("Main", "a").set_enabled(false);
    press(Key::Tab);
    EXPECT_NE(focused("Main"), "a");
}

TEST_F(Focus, KeysGoToTheFocusedControlOfTheActiveWindowOnly) {
    app.define({.name = "Other",
                .row = 5,
                .col = 30,
                .height = 6,
                .width = 20,
                .controls = {button("go", 0, 0, 0, note("other go"))}});
    app.define({.name = "Mine",
                .height = 6,
                .width = 20,
                .controls = {button("go", 0, 0, 0, note("mine go"))}});
    app.form("Mine").show();
    app.form("Other").show();
    press(Key::Enter);
    press({Input::char_of(' ')});
    EXPECT_EQ(log, (std::vector<std::string>{"other go", "other go"}));
    // A disabled button does nothing on a click.
    ctl("Other", "go").set_enabled(false);
    click(5 + 1 + 1, 30 + 1 + 1);
    EXPECT_EQ(log.size(), 2u);
}

class Windows : public Toolkit {
  protected:
    void SetUp() override {
        // Three overlapping windows, each with a button that logs.
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + i));
            app.define({.name = name,
                        .row = 2 + 3 * i,
                        .col = 5 + 10 * i,
                        .height = 8,
                        .width = 20,
                        .caption = name,
                        .controls = {button("go", 0, 0, 0, note(name + " go"))}});
        }
    }
    std::string order() {
        std::string s;
        for (Form* f : app.z_order()) s += f->name();
        return s;
    }
    std::string active() { return app.active() ? app.active()->name() : "-"; }
};

TEST_F(Windows, ShowBringsToFrontAndHideActivatesTheFrontOfTheRest) {
    app.form("A").show();
    app.form("B").show();
    app.form("C").show();
    EXPECT_EQ(order(), "ABC");
    app.form("A").show();  // already shown: to the front only
    EXPECT_EQ(order(), "BCA");
    app.form("A").hide();
    EXPECT_EQ(active(), "C");
    app.form("B").hide();  // not the active one: C stays active
    EXPECT_EQ(order(), "C");
    app.form("C").hide();
    EXPECT_EQ(active(), "-");
    press(Key::Enter);  // no window: nothing happens
    EXPECT_TRUE(log.empty());
}

TEST_F(Windows, F6CyclesAndAClickActivatesTheWindowAndActs) {
    for (const char* n : {"A", "B", "C"}) app.form(n).show();
    press(Key::F6);
    EXPECT_EQ(order(), "BCA");
    press(Key::ShiftF6);
    EXPECT_EQ(order(), "ABC");
    // B's button lies partly under C; a click on its visible part
    // activates B and presses it.
    click(5 + 1 + 1, 15 + 1 + 2);
    EXPECT_EQ(active(), "B");
    EXPECT_EQ(log, std::vector<std::string>{"B go"});
    // A click on a part of C that B does not cover goes to C; on the
    // desktop, to nothing.
    click(13, 40);
    EXPECT_EQ(active(), "C");
    click(24, 0);
    EXPECT_EQ(active(), "C");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Windows, HideAllAndShowAllKeepEachWindowsVisibility) {
    app.form("A").show();
    app.form("B").show();
    const Screen before = drawn();
    app.hide_all();
    EXPECT_TRUE(app.form("A").visible());
    EXPECT_FALSE(app.form("C").visible());
    // Nothing of any window is drawn: only the desktop.
    const Screen& hidden = drawn();
    for (int r = 0; r < Screen::rows; ++r)
        for (int c = 0; c < Screen::cols; ++c) ASSERT_EQ(hidden.at(r, c).ch, glyph::light_shade);
    press(Key::Enter);  // no window takes keys meanwhile
    EXPECT_TRUE(log.empty());
    app.show_all();
    EXPECT_EQ(drawn(), before);
    EXPECT_EQ(order(), "AB");
}

}  // namespace
}  // namespace forms::testing

namespace forms::testing {
namespace {

// The terminal's cursor follows the focus, so that a screen reader does: shown
// only in a text box, where typing goes; hidden on the caption elsewhere;
// nowhere when the active window has nothing focused.
TEST_F(Toolkit, TheCursorStandsOnTheFocusedControlAndShowsInATextBoxOnly) {
    app.define({.name = "T",
                .height = 10,
                .width = 30,
                .controls = {button("go", 0, 0, 0),
                             {.kind = Kind::TextBox,
                              .name = "name",
                              .row = 4,
                              .height = 1,
                              .width = 12,
                              .tab_index = 1,
                              .text = "ab"},
                             {.kind = Kind::CheckBox,
                              .name = "chk",
                              .row = 6,
                              .width = 12,
                              .caption = "Sound",
                              .tab_index = 2}}});
    app.form("T").show();
    struct Step {
        const char* focus;
        int row, col;
        bool visible;
        unsigned char under;  // the character under the cursor
    };
    const Step steps[] = {
        {"go", 1 + 1, -1, false, 'g'},      // the column is where the caption is
        {"name", 1 + 4, 1 + 2, true, ' '},  // after "ab"
        {"chk", 1 + 6, 1 + 4, false, 'S'},
    };
    for (const Step& st : steps) {
        ASSERT_EQ(focused("T"), st.focus);
        const Screen& s = drawn();
        EXPECT_EQ(s.cursor_row, st.row) << st.focus;
        if (st.col >= 0) {
            EXPECT_EQ(s.cursor_col, st.col) << st.focus;
        }
        EXPECT_EQ(s.cursor_visible, st.visible) << st.focus;
        ASSERT_TRUE(Screen::inside(s.cursor_row, s.cursor_col)) << st.focus;
        EXPECT_EQ(s.at(s.cursor_row, s.cursor_col).ch, st.under) << st.focus;
        press(Key::Tab);
    }
    app.define({.name = "Empty", .row = 15, .height = 5, .width = 10});
    app.form("Empty").show();
    EXPECT_EQ(drawn().cursor_row, -1);
    EXPECT_FALSE(drawn().cursor_visible);
}

// A drive list's drop-down lies over the window while it is open: a click
// on it goes to it; any other click or key closes it and then acts.
TEST_F(Toolkit, AnOpenDropDownClosesOnAnyOtherInput) {
    app.define(
        {.name = "P",
         .height = 12,
         .width = 30,
         .controls = {{.kind = Kind::DriveList, .name = "drive", .width = 10, .tab_index = 0},
                      button("go", 6, 0, 1, note("go"))}});
    app.form("P").show();
    auto& drive = static_cast<DriveList&>(ctl("P", "drive"));
    click(1, 2);
    ASSERT_TRUE(drive.dropped_down());
    click(1 + 6 + 1, 1 + 2);  // the button, beside the drop-down
    EXPECT_FALSE(drive.dropped_down());
    EXPECT_EQ(log, std::vector<std::string>{"go"});
    EXPECT_EQ(focused("P"), "go");

    click(1, 2);
    ASSERT_TRUE(drive.dropped_down());
    EXPECT_EQ(focused("P"), "drive");
    press(Key::Tab);
    EXPECT_FALSE(drive.dropped_down());
    EXPECT_EQ(focused("P"), "go");

    app.define({.name = "Q", .row = 15, .height = 5, .width = 10});
    app.form("Q").show();
    app.form("P").show();
    click(1, 2);
    ASSERT_TRUE(drive.dropped_down());
    press(Key::F6);
    EXPECT_FALSE(drive.dropped_down());
}

}  // namespace
}  // namespace forms::testing
