// SPDX-License-Identifier: GPL-2.0-or-later
// Scroll bars: the value and its change event, keys and clicks, and the
// thumb showing where the value stands.
#include "forms/scroll_bar.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "forms/app.h"
#include "forms/form.h"
#include "forms/list_view.h"
#include "forms/queue_backend.h"

namespace {

using forms::Input;
using forms::Key;
using forms::Kind;

class ScrollBarTest : public testing::Test {
  protected:
    ScrollBarTest() {
        app.define({.name = "F",
                    .row = 0,
                    .col = 0,
                    .height = 14,
                    .width = 40,
                    .caption = "F",
                    .controls = {
                        // As the turbo window's and the load-game window's.
                        {.kind = Kind::HScrollBar,
                         .name = "h",
                         .row = 5,
                         .col = 3,
                         .height = 1,
                         .width = 29,
                         .value = 1,
                         .min = 1,
                         .max = 255,
                         .small_change = 1,
                         .large_change = 1,
                         .change = [this] { changed("h"); }},
                        {.kind = Kind::VScrollBar,
                         .name = "v",
                         .row = 1,
                         .col = 34,
                         .height = 8,
                         .width = 1,
                         .tab_index = 1,
                         .value = 0,
                         .min = 0,
                         .max = 5,
                         .change = [this] { changed("v"); }},
                        {.kind = Kind::HScrollBar,
                         .name = "big",
                         .row = 10,
                         .col = 3,
                         .height = 1,
                         .width = 20,
                         .tab_index = 2,
                         .value = 50,
                         .min = 0,
                         .max = 100,
                         .small_change = 5,
                         .large_change = 20,
                         .change = [this] { changed("big"); }},
                    }});
    }
    forms::Control& bar(const char* name) { return forms::control("F", name); }
    forms::ScrollBar& sb(const char* name) { return static_cast<forms::ScrollBar&>(bar(name)); }
    // Each change with the value that the handler saw.
    void changed(const char* name) { seen.push_back(bar(name).value()); }
    forms::Screen drawn(const char* name, bool focused) {
        forms::Screen s;
        forms::Canvas c(s, 0, 0, bar(name).height(), bar(name).width());
        bar(name).draw(c, focused);
        return s;
    }

    std::vector<int> seen;
    forms::QueueBackend backend;
    forms::App app{backend};
};

TEST_F(ScrollBarTest, SettingAnotherValueRaisesChangeInsideTheSet) {
    bar("h").set_value(150);
    EXPECT_EQ(seen, std::vector<int>{150});  // the handler already saw the new value
    bar("h").set_value(150);
    EXPECT_EQ(seen.size(), 1u);  // the same value raises nothing
}

TEST_F(ScrollBarTest, AValueOutsideTheRangeIsRefused) {
    for (int v : {0, 256, -1, 32767}) {
        try {
            bar("h").set_value(v);
            ADD_FAILURE() << v << " accepted";
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.code(), forms::ErrorCode::InvalidPropertyValue);
        }
    }
    EXPECT_EQ(bar("h").value(), 1);
    EXPECT_TRUE(seen.empty());
    bar("h").set_value(255);  // the ends are inside
    EXPECT_EQ(bar("h").value(), 255);
}

TEST_F(ScrollBarTest, KeysMoveByTheChangesWithinTheRange) {
    struct Case {
        int from;
        Key key;
        int to;
    };
    // big: 0..100, small 5, large 20.
    const Case cases[] = {
        {50, Key::Left, 45},   {50, Key::Up, 45},     {50, Key::Right, 55},
        {50, Key::Down, 55},   {50, Key::PageUp, 30}, {50, Key::PageDown, 70},
        {50, Key::Home, 0},    {50, Key::End, 100},   {3, Key::Left, 0},
        {98, Key::Right, 100}, {10, Key::PageUp, 0},  {90, Key::PageDown, 100},
        {0, Key::Left, 0},     {100, Key::End, 100},
    };
    for (const Case& c : cases) {
        bar("big").set_value(c.from);
        seen.clear();
        EXPECT_TRUE(bar("big").key(Input::key_of(c.key)));
        EXPECT_EQ(bar("big").value(), c.to) << c.from << " key " << int(c.key);
        // A change only when the value moved.
        EXPECT_EQ(seen.size(), c.to == c.from ? 0u : 1u) << c.from << " key " << int(c.key);
    }
    EXPECT_FALSE(bar("big").key(Input::key_of(Key::Enter)));
}

TEST_F(ScrollBarTest, EveryValueOfTheLoadGameRangeCanBeReachedStepByStep) {
    std::vector<int> values;
    for (int i = 0; i < 6; ++i) {
        bar("v").key(Input::key_of(Key::Down));
        values.push_back(bar("v").value());
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ScrollBarTest, ClicksOnTheArrowsAndTheTrack) {
    // big: 20 wide, track 18 cells; value 50 puts the thumb in the middle.
    struct Case {
        int col;
        int to;
    };
    const Case cases[] = {
        {0, 45},   // left arrow: a small change down
        {19, 55},  // right arrow: up
        {2, 30},   // the track left of the thumb: a large change down
        {17, 70},  // right of it: up
    };
    for (const Case& c : cases) {
        bar("big").set_value(50);
        bar("big").click(0, c.col, 1);
        EXPECT_EQ(bar("big").value(), c.to) << c.col;
    }
    bar("big").set_value(50);
    seen.clear();
    bar("big").click(0, 1 + sb("big").thumb(), 1);  // on the thumb: nothing
    EXPECT_EQ(bar("big").value(), 50);
    EXPECT_TRUE(seen.empty());
    bar("big").set_value(0);
    seen.clear();
    bar("big").click(0, 0, 1);  // at the end already: no change
    EXPECT_EQ(bar("big").value(), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScrollBarTest, AClickOnTheTrackOfTheLoadGameBarMovesOneSlot) {
    forms::form("F").show();
    forms::Form& f = forms::form("F");
    // The bottom of the vertical bar's track, in screen coordinates.
    app.dispatch(Input::click_at(f.inner_top() + 1 + 6, f.inner_left() + 34));
    EXPECT_EQ(bar("v").value(), 1);
    app.dispatch(Input::click_at(f.inner_top() + 1 + 7, f.inner_left() + 34));  // down arrow
    EXPECT_EQ(bar("v").value(), 2);
    app.dispatch(Input::click_at(f.inner_top() + 1, f.inner_left() + 34));  // up arrow
    EXPECT_EQ(bar("v").value(), 1);
}

TEST_F(ScrollBarTest, EachSlotOfAnEightRowBarHasARowOfItsOwn) {
    std::set<int> rows;
    for (int v = 0; v <= 5; ++v) {
        bar("v").set_value(v);
        const forms::Screen s = drawn("v", false);
        EXPECT_EQ(s.at(0, 0).ch, forms::glyph::line_arrow_up);
        EXPECT_EQ(s.at(7, 0).ch, forms::glyph::line_arrow_down);
        int thumb_row = -1;
        for (int r = 1; r < 7; ++r) {
            if (s.at(r, 0).ch == forms::glyph::full_block) {
                EXPECT_EQ(thumb_row, -1) << "two thumbs";
                thumb_row = r;
            } else {
                EXPECT_EQ(s.at(r, 0).ch, forms::glyph::light_shade);
            }
        }
        EXPECT_EQ(thumb_row, 1 + v);
        rows.insert(thumb_row);
    }
    EXPECT_EQ(rows.size(), 6u);
}

// The wheel over a bar: one small change a notch, up toward min, down toward
// max, within the range; each move raises change.
TEST_F(ScrollBarTest, TheWheelMovesByTheSmallChange) {
    forms::Form& f = forms::form("F");
    f.show();
    const auto over = [&](const char* name, int steps) {
        return Input::wheel_at(f.inner_top() + bar(name).top(),
                               f.inner_left() + bar(name).left() + 5, steps);
    };
    app.dispatch(over("big", 1));
    app.dispatch(over("big", 2));
    app.dispatch(over("big", -1));
    app.dispatch(over("h", -3));  // at min already
    app.dispatch(over("big", 40));
    EXPECT_EQ(seen, (std::vector<int>{55, 65, 60, 100}));
    bar("big").set_enabled(false);
    app.dispatch(over("big", -1));
    EXPECT_EQ(bar("big").value(), 100);
}

TEST_F(ScrollBarTest, TheTurboBarShowsItsEndsOnlyAtTheEnds) {
    // 255 values on 27 cells: the end cells belong to 1 and 255 alone, and
    // the thumb never moves backwards.
    const int last = sb("h").track_length() - 1;
    EXPECT_EQ(last, 26);
    int before = 0;
    for (int v = 1; v <= 255; ++v) {
        bar("h").set_value(v);
        const int t = sb("h").thumb();
        EXPECT_GE(t, before) << v;
        EXPECT_EQ(t == 0, v == 1) << v;
        EXPECT_EQ(t == last, v == 255) << v;
        before = t;
    }
    const forms::Screen s = drawn("h", false);
    EXPECT_EQ(s.at(0, 0).ch, forms::glyph::line_arrow_left);
    EXPECT_EQ(s.at(0, 28).ch, forms::glyph::line_arrow_right);
    EXPECT_EQ(s.at(0, 27).ch, forms::glyph::full_block);
}

TEST_F(ScrollBarTest, TheFocusedBarIsDrawnInAnotherColour) {
    const forms::Screen plain = drawn("big", false), focused = drawn("big", true);
    const int thumb = 1 + sb("big").thumb();
    EXPECT_NE(plain.at(0, thumb), focused.at(0, thumb));
    EXPECT_NE(plain.at(0, 0), focused.at(0, 0));
    EXPECT_EQ(plain.at(0, thumb).fg, 0);  // the control's own colours
    EXPECT_EQ(plain.at(0, thumb).bg, 7);
    for (int col = 0; col < 20; ++col) EXPECT_EQ(focused.at(0, col).bg, 2) << col;
    // The hidden cursor on the thumb, so that a screen reader reads it.
    EXPECT_EQ(std::tuple(focused.cursor_row, focused.cursor_col, focused.cursor_visible),
              std::tuple(0, thumb, false));
    EXPECT_EQ(plain.cursor_row, -1);
}

TEST_F(ScrollBarTest, ADisabledBarIsGreyAndIgnoresTheUser) {
    bar("big").set_enabled(false);
    EXPECT_FALSE(bar("big").key(Input::key_of(Key::Right)));
    bar("big").click(0, 0, 1);
    EXPECT_EQ(bar("big").value(), 50);
    const forms::Screen s = drawn("big", true);
    for (int col = 0; col < 20; ++col) EXPECT_EQ(s.at(0, col).fg, 8);
}

}  // namespace
