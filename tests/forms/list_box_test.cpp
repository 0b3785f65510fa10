// SPDX-License-Identifier: GPL-2.0-or-later
// List box: entries added and removed by the program, the selection moved by
// keys and clicks, and how it is drawn.
#include "forms/list_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dos/error_of.h"
#include "forms/app.h"
#include "forms/clock.h"
#include "forms/form.h"
#include "forms/list_view.h"
#include "forms/queue_backend.h"
#include "toolkit.h"

namespace {

using forms::Key;
using forms::Kind;

class ListBoxTest : public testing::Test {
  protected:
    ListBoxTest() {
        app.define({.name = "F",
                    .row = 0,
                    .col = 0,
                    .height = 20,
                    .width = 40,
                    .caption = "F",
                    .controls = {
                        {.kind = Kind::ListBox,
                         .name = "lst",
                         .row = 1,
                         .col = 2,
                         .height = 7,
                         .width = 20},
                        {.kind = Kind::CommandButton,
                         .name = "ok",
                         .row = 10,
                         .col = 2,
                         .height = 3,
                         .width = 10,
                         .caption = "OK",
                         .tab_index = 1},
                    }});
    }
    forms::Control& list() { return forms::control("F", "lst"); }
    void fill(int n) {
        for (int i = 0; i < n; ++i) list().add_item("e" + std::to_string(i));
    }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (int i = 0; i < list().list_count(); ++i) out.push_back(list().list(i));
        return out;
    }
    // The control drawn alone, at the top left of a blank screen.
    forms::Screen drawn(bool focused) {
        forms::Screen s;
        forms::Canvas c(s, 0, 0, list().height(), list().width());
        list().draw(c, focused);
        return s;
    }

    forms::QueueBackend backend;
    forms::App app{backend};
};

int code_of(const std::function<void()>& f) {
    return static_cast<int>(dos_test::error_of(f));
}

TEST_F(ListBoxTest, StartsEmptyWithNothingSelected) {
    EXPECT_EQ(list().list_count(), 0);
    EXPECT_EQ(list().list_index(), -1);
    EXPECT_EQ(list().text(), "");
}

TEST_F(ListBoxTest, AddItemInsertsBeforeTheIndex) {
    list().add_item("b");
    list().add_item("a", 0);
    list().add_item("d", 2);  // at the count: the end
    list().add_item("c", 2);
    list().add_item("e", -1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(ListBoxTest, BadIndexesAreIllegalFunctionCallsAndChangeNothing) {
    fill(3);
    constexpr int illegal = static_cast<int>(forms::ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(code_of([&] { list().add_item("x", 4); }), illegal);
    EXPECT_EQ(code_of([&] { list().add_item("x", -2); }), illegal);
    EXPECT_EQ(code_of([&] { list().remove_item(3); }), illegal);
    EXPECT_EQ(code_of([&] { list().remove_item(-1); }), illegal);
    EXPECT_EQ(entries(), (std::vector<std::string>{"e0", "e1", "e2"}));
    list().clear();
    EXPECT_EQ(code_of([&] { list().remove_item(0); }), illegal);
}

TEST_F(ListBoxTest, TheSelectionFollowsItsEntry) {
    fill(4);
    list().set_list_index(2);
    list().add_item("new", 0);  // above it
    EXPECT_EQ(list().list_index(), 3);
    EXPECT_EQ(list().text(), "e2");
    list().add_item("end");  // below it
    EXPECT_EQ(list().text(), "e2");
    list().remove_item(0);  // above it
    EXPECT_EQ(list().list_index(), 2);
    EXPECT_EQ(list().text(), "e2");
    list().remove_item(3);  // below it
    EXPECT_EQ(list().text(), "e2");
    list().remove_item(2);  // the selected entry itself
    EXPECT_EQ(list().list_index(), -1);
    EXPECT_EQ(list().text(), "");
}

TEST_F(ListBoxTest, RemovingEveryEntryAndRefillingLeavesNothingSelected) {
    // What an episode switch does to the map list.
    fill(9);
    list().set_list_index(3);
    while (list().list_count() > 0) list().remove_item(0);
    fill(9);
    EXPECT_EQ(list().list_index(), -1);
    EXPECT_EQ(list().text(), "");
    list().set_list_index(5);
    list().clear();
    EXPECT_EQ(list().list_count(), 0);
    EXPECT_EQ(list().text(), "");
}

TEST_F(ListBoxTest, ListIndexOutsideTheEntriesIsRefused) {
    fill(2);
    EXPECT_EQ(code_of([&] { list().set_list_index(2); }),
              static_cast<int>(forms::ErrorCode::InvalidPropertyValue));
    list().set_list_index(1);
    list().set_list_index(-1);
    EXPECT_EQ(list().text(), "");
}

TEST_F(ListBoxTest, NavigationKeys) {
    // 12 entries, 5 rows shown (7 high, inside a frame): a page is 5.
    fill(12);
    struct Case {
        int from;
        Key key;
        int to;
    };
    const Case cases[] = {
        {-1, Key::Down, 0},     {-1, Key::Up, 0},     {-1, Key::Home, 0},    {-1, Key::End, 11},
        {-1, Key::PageDown, 4}, {-1, Key::PageUp, 0}, {0, Key::Up, 0},       {0, Key::Down, 1},
        {11, Key::Down, 11},    {5, Key::Up, 4},      {3, Key::PageDown, 8}, {9, Key::PageDown, 11},
        {7, Key::PageUp, 2},    {2, Key::PageUp, 0},  {6, Key::Home, 0},     {6, Key::End, 11},
        {-1, Key::Right, 0},    {5, Key::Left, 4},    {5, Key::Right, 6},
    };
    for (const Case& c : cases) {
        list().set_list_index(c.from);
        EXPECT_TRUE(list().key(forms::Input::key_of(c.key)));
        EXPECT_EQ(list().list_index(), c.to) << "from " << c.from << " key " << int(c.key);
    }
    EXPECT_FALSE(list().key(forms::Input::key_of(Key::Tab)));
    EXPECT_FALSE(list().key(forms::Input::char_of('!')));  // letters find entries: below
}

TEST_F(ListBoxTest, KeysOnAnEmptyListSelectNothing) {
    EXPECT_TRUE(list().key(forms::Input::key_of(Key::Down)));
    EXPECT_TRUE(list().key(forms::Input::key_of(Key::End)));
    EXPECT_EQ(list().list_index(), -1);
}

TEST_F(ListBoxTest, ShowingAndFocusingSelectNothing) {
    fill(5);
    forms::form("F").show();
    forms::Form& f = forms::form("F");
    f.set_focus(&list());
    app.dispatch(forms::Input::key_of(Key::Tab));
    app.dispatch(forms::Input::key_of(Key::BackTab));
    EXPECT_EQ(f.focus(), &list());
    EXPECT_EQ(list().list_index(), -1);
    app.dispatch(forms::Input::key_of(Key::Down));  // the keys reach the focused list
    EXPECT_EQ(list().text(), "e0");
}

TEST_F(ListBoxTest, ClickSelectsTheEntryUnderIt) {
    fill(3);
    forms::form("F").show();
    forms::Form& f = forms::form("F");
    // Row 2 of the list (its second entry), in screen coordinates.
    app.dispatch(forms::Input::click_at(f.inner_top() + 1 + 2, f.inner_left() + 2 + 3));
    EXPECT_EQ(list().text(), "e1");
    // A click below the last entry, still inside the list, selects nothing new.
    app.dispatch(forms::Input::click_at(f.inner_top() + 1 + 5, f.inner_left() + 2 + 3));
    EXPECT_EQ(list().text(), "e1");
}

TEST_F(ListBoxTest, DrawsEntriesInAFrameWithTheSelectionMarked) {
    fill(3);
    list().set_list_index(1);
    const forms::Screen focused = drawn(true), unfocused = drawn(false);
    EXPECT_EQ(unfocused.text_at(1, 1, 4), "e0  ");
    EXPECT_EQ(unfocused.text_at(2, 1, 2), "e1");
    EXPECT_EQ(unfocused.at(0, 0).ch, forms::glyph::single_tl);
    EXPECT_EQ(focused.at(0, 0).ch, forms::glyph::double_tl);  // the focus shows on the frame
    // No scroll bar while the entries fit: the frame's right side.
    EXPECT_EQ(unfocused.at(1, 19).ch, forms::glyph::single_v);
    // The selected entry across the list's width, in the focus colours or not.
    for (int col = 1; col < 19; ++col) {
        EXPECT_EQ(focused.at(2, col).bg, 2);
        EXPECT_EQ(focused.at(2, col).fg, 0);
        EXPECT_EQ(unfocused.at(2, col).bg, 3);
    }
    EXPECT_EQ(focused.at(1, 1).bg, 7);
    EXPECT_EQ(focused.at(1, 1).fg, 0);
    // The hidden cursor on the selected entry; the frame is left alone.
    EXPECT_EQ(std::tuple(focused.cursor_row, focused.cursor_col, focused.cursor_visible),
              std::tuple(2, 1, false));
    EXPECT_EQ(focused.at(2, 0).ch, forms::glyph::double_v);
    EXPECT_EQ(unfocused.cursor_row, -1);
}

// With no selected entry in sight, the focus must not hang on the frame's
// line alone: the first row shown carries a mark, and the cursor.
TEST_F(ListBoxTest, AFocusedListWithNothingSelectedInSightIsMarked) {
    struct Case {
        const char* what;
        int entries, index;
        int scroll;  // rows scrolled after selecting
    };
    const Case cases[] = {
        {"empty", 0, -1, 0},
        {"nothing selected", 3, -1, 0},
        {"selection scrolled away", 12, 0, 5},
    };
    for (const Case& c : cases) {
        list().clear();
        fill(c.entries);
        list().set_list_index(c.index);
        for (int i = 0; i < c.scroll; ++i) list().click(5, 19, 1);  // the bar's down arrow
        const forms::Screen focused = drawn(true), unfocused = drawn(false);
        EXPECT_EQ(focused.at(1, 0), (forms::Cell{forms::glyph::arrow_right, 0, 2})) << c.what;
        EXPECT_EQ(unfocused.at(1, 0).ch, forms::glyph::single_v) << c.what;
        EXPECT_EQ(std::pair(focused.cursor_row, focused.cursor_col), std::pair(1, 1)) << c.what;
        EXPECT_FALSE(focused.cursor_visible) << c.what;
    }
}

TEST_F(ListBoxTest, AnOverflowingListScrollsToTheSelectionAndShowsAScrollBar) {
    fill(12);
    list().key(forms::Input::key_of(Key::End));
    forms::Screen s = drawn(true);
    EXPECT_EQ(s.text_at(1, 1, 2), "e7");
    EXPECT_EQ(s.text_at(5, 1, 3), "e11");
    EXPECT_EQ(s.at(1, 19).ch, forms::glyph::line_arrow_up);
    EXPECT_EQ(s.at(5, 19).ch, forms::glyph::line_arrow_down);
    EXPECT_EQ(s.at(4, 19).ch, forms::glyph::full_block);  // the thumb at the bottom
    list().key(forms::Input::key_of(Key::Home));
    s = drawn(true);
    EXPECT_EQ(s.text_at(1, 1, 2), "e0");
    EXPECT_EQ(s.at(2, 19).ch, forms::glyph::full_block);  // and at the top
    EXPECT_EQ(s.at(3, 19).ch, forms::glyph::light_shade);
}

TEST_F(ListBoxTest, TheScrollBarArrowsScrollWithoutChangingTheSelection) {
    fill(12);
    list().set_list_index(0);
    list().click(5, 19, 1);  // the down arrow
    list().click(5, 19, 1);
    EXPECT_EQ(list().list_index(), 0);
    EXPECT_EQ(drawn(false).text_at(1, 1, 2), "e2");
    list().click(1, 19, 1);  // the up arrow
    EXPECT_EQ(drawn(false).text_at(1, 1, 2), "e1");
}

// Typing the first letters of an entry, through the toolkit as the loop
// gives it keys. Letters come 200 ms apart; "|" is a pause of 1.5 s.
TEST_F(ListBoxTest, TypedLettersFindAnEntry) {
    for (const char* e :
         {"apple", "Banana", "blueberry", "cherry", "date", "Doom", "doom2", "e1m1", "2fast"})
        list().add_item(e);
    forms::ManualClock clock;
    app.install_clock(clock);
    forms::form("F").show();
    forms::form("F").set_focus(&list());
    struct Case {
        const char* what;
        int from;
        const char* typed;
        int to;
        int beeps;
    };
    const Case cases[] = {
        {"the first entry with the letter", -1, "b", 1, 0},
        {"ignoring case", -1, "B", 1, 0},
        {"the same letter again: the next one", 1, "b", 2, 0},
        {"again and again", -1, "bbb", 1, 0},
        {"a letter alone goes past the current entry", 4, "d", 5, 0},
        {"wrapping", 7, "a", 0, 0},
        {"wrapping back to the same letter", 2, "b", 1, 0},
        {"a digit", -1, "2", 8, 0},
        {"a prefix", -1, "doom2", 6, 0},
        {"a prefix is searched from the current entry on", -1, "do", 5, 0},
        {"upper and lower case mixed", -1, "DoO", 5, 0},
        {"letters and digits", -1, "e1", 7, 0},
        {"no entry: a beep, nothing moves", 3, "x", 3, 1},
        {"a failed prefix beeps once and the letters after it do nothing", -1, "dxoo", 4, 1},
        {"after a pause, a new search", -1, "dx|c", 3, 1},
        {"a pause ends the prefix", -1, "d|o", 4, 1},
        {"the only entry with the letter stays", 0, "a", 0, 0},
    };
    for (const Case& c : cases) {
        list().set_list_index(c.from);
        clock.advance(std::chrono::seconds(2));
        const int beeps = backend.beeps;
        for (const char* t = c.typed; *t; ++t) {
            if (*t == '|') {
                clock.advance(std::chrono::milliseconds(1500));
                continue;
            }
            app.dispatch(forms::Input::char_of(static_cast<unsigned char>(*t)));
            clock.advance(std::chrono::milliseconds(200));
        }
        EXPECT_EQ(list().list_index(), c.to) << c.what;
        EXPECT_EQ(backend.beeps - beeps, c.beeps) << c.what;
    }
    // An empty list beeps; Alt with a letter is not for the list.
    list().clear();
    clock.advance(std::chrono::seconds(2));
    const int beeps = backend.beeps;
    app.dispatch(forms::Input::char_of('a'));
    EXPECT_EQ(backend.beeps, beeps + 1);
    EXPECT_FALSE(list().key(forms::Input::char_of('a', true)));
}

TEST_F(ListBoxTest, TheFoundEntryIsScrolledIntoSight) {
    fill(12);
    forms::form("F").show();
    forms::form("F").set_focus(&list());
    list().add_item("zebra");
    app.dispatch(forms::Input::char_of('z'));
    EXPECT_EQ(list().text(), "zebra");
    EXPECT_EQ(drawn(true).text_at(5, 1, 5), "zebra");
}

// The wheel over a list scrolls it three entries a notch and leaves the
// selection, in an inactive window too, which stays behind.
TEST_F(ListBoxTest, TheWheelScrollsTheListUnderThePointer) {
    fill(12);
    list().set_list_index(1);
    forms::Form& f = forms::form("F");
    f.show();
    const int row = f.inner_top() + 1 + 2, col = f.inner_left() + 2 + 3;
    struct Step {
        int steps;
        const char* first;  // the first entry shown afterwards
    };
    const Step steps[] = {{1, "e3"}, {1, "e6"}, {-1, "e3"}, {5, "e7"}, {-9, "e0"}};
    for (const Step& st : steps) {
        app.dispatch(forms::Input::wheel_at(row, col, st.steps));
        EXPECT_EQ(drawn(false).text_at(1, 1, 2), st.first) << st.steps;
        EXPECT_EQ(list().list_index(), 1) << st.steps;
    }
    app.define({.name = "G", .row = 15, .height = 5, .width = 10});
    app.form("G").show();
    app.dispatch(forms::Input::wheel_at(row, col, 1));
    EXPECT_EQ(drawn(false).text_at(1, 1, 2), "e3");
    EXPECT_EQ(app.active(), &app.form("G"));
    list().set_enabled(false);
    app.dispatch(forms::Input::wheel_at(row, col, 1));
    EXPECT_EQ(drawn(false).text_at(1, 1, 2), "e3");
}

TEST_F(ListBoxTest, ADisabledListIsGreyAndIgnoresTheUser) {
    fill(3);
    list().set_list_index(0);
    list().set_enabled(false);
    EXPECT_FALSE(list().key(forms::Input::key_of(Key::Down)));
    list().click(2, 3, 1);
    EXPECT_EQ(list().list_index(), 0);
    const forms::Screen s = drawn(true);
    for (int col = 0; col < 20; ++col) EXPECT_EQ(s.at(1, col).fg, 8) << col;
}

}  // namespace
