// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/scroll_bar.h"

#include <algorithm>
#include <cstdlib>

#include "forms/key_table.h"
#include "forms/list_view.h"
#include "forms/paint.h"

namespace forms {

namespace {

// Turns keys, clicks and wheel notches into moves of one bounded value, and draws the bar that
// shows it. Relative moves go through step(), which applies the bar's direction and clamps; Home
// and End hand an end of the range straight to set_value(). After construction the value changes
// only in set_value(), which also raises the change event. Drawing and clicking both ask thumb()
// for the thumb's cell, so a click is judged against the position the user sees.
enum class Step { SmallDown, SmallUp, LargeDown, LargeUp, ToMin, ToMax };

// The Down and Up in the step names mean toward min and toward max, not a direction on the screen:
// the Up key gives SmallDown because min is at the top.
constexpr KeyBinding<Step> scroll_keys[] = {
    {Key::Up, 0, Step::SmallDown},     {Key::Left, 0, Step::SmallDown},
    {Key::Down, 0, Step::SmallUp},     {Key::Right, 0, Step::SmallUp},
    {Key::PageUp, 0, Step::LargeDown}, {Key::PageDown, 0, Step::LargeUp},
    {Key::Home, 0, Step::ToMin},       {Key::End, 0, Step::ToMax},
};

}  // namespace

ScrollBar::ScrollBar(Form& form, const ControlDef& def)
    : Control(form, def),
      value_(def.value),
      min_(def.min),
      max_(def.max),
      small_(def.small_change),
      large_(def.large_change) {
    // Clamped here and not through set_value(), so a starting value out of range neither throws
    // nor raises a change event.
    value_ = std::clamp(value_, lowest(), highest());
}

// min_ may be above max_, and std::clamp needs its bounds in order, so range checks use these two
// instead of the raw ends.
int ScrollBar::lowest() const {
    return std::min(min_, max_);
}
int ScrollBar::highest() const {
    return std::max(min_, max_);
}

void ScrollBar::set_value(int v) {
    if (v < lowest() || v > highest()) throw RuntimeError(ErrorCode::InvalidPropertyValue);
    // A step against the end of the range arrives here with the old value and raises no event.
    if (v == value_) return;
    // Stored before the event, so that a handler reading value() gets the new one.
    value_ = v;
    raise_change();
}

void ScrollBar::step(int steps) {
    // A bar whose min is above its max runs the other way, as its arrows say.
    const long delta = max_ >= min_ ? steps : -static_cast<long>(steps);
    // With min 10, max 0 and value 4, step(3) has a delta of -3 and gives 1; step(5) would give -1
    // and is clamped to 0. The clamp also keeps set_value() from throwing.
    const long to =
        std::clamp(value_ + delta, static_cast<long>(lowest()), static_cast<long>(highest()));
    set_value(static_cast<int>(to));
}

int ScrollBar::track_length() const {
    const int length = vertical() ? height() : width();
    // The two end cells hold the arrows.
    return std::max(0, length - 2);
}

int ScrollBar::thumb() const {
    // Both distances are absolute, so a reversed bar is measured from its min too: min 10, max 0,
    // value 4 is 6 out of 10.
    return thumb_cell(std::abs(value_ - min_), std::abs(max_ - min_), track_length());
}

bool ScrollBar::key(const Input& in) {
    if (!enabled()) return false;
    const auto step_of = bound_action(scroll_keys, in);
    if (!step_of) return false;
    switch (*step_of) {
        case Step::SmallDown:
            step(-small_);
            break;
        case Step::SmallUp:
            step(small_);
            break;
        case Step::LargeDown:
            step(-large_);
            break;
        case Step::LargeUp:
            step(large_);
            break;
        case Step::ToMin:
            set_value(min_);
            break;
        case Step::ToMax:
            set_value(max_);
            break;
    }
    // The key counts as handled even when the value was already at its end.
    return true;
}

void ScrollBar::click(int row, int col, int clicks) {
    (void)clicks;
    if (!enabled()) return;
    const int pos = vertical() ? row : col;
    const int length = vertical() ? height() : width();
    // The first cell is tested before the last, so a bar one cell long steps toward min. Beyond
    // the arrows, pos - 1 is the track cell; a click on the thumb itself matches no branch and
    // moves nothing.
    if (pos == 0) {
        step(-small_);
    } else if (pos == length - 1) {
        step(small_);
    } else if (pos - 1 < thumb()) {
        step(-large_);
    } else if (pos - 1 > thumb()) {
        step(large_);
    }
}

void ScrollBar::wheel(int steps) {
    // Bounded before the cast, so that a large product still fits an int; step() then clamps to
    // the real range.
    const long delta = std::clamp(static_cast<long>(steps) * small_, -65536L, 65536L);
    step(static_cast<int>(delta));
}

void ScrollBar::draw(Canvas& canvas, bool focused) const {
    // The focused bar stands out whole, in the focus colours, as a focused
    // caption does; the cursor stands on its thumb.
    const int ink = !enabled() ? paint::disabled_fg : focused ? paint::focus_fg : fg();
    const int paper = enabled() && focused ? paint::focus_bg : bg();
    const int length = vertical() ? canvas.height() : canvas.width();
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', ink, paper);
    auto put = [&](int pos, unsigned char ch) {
        if (vertical()) {
            canvas.fill(pos, 0, 1, canvas.width(), ch, ink, paper);
        } else {
            canvas.fill(0, pos, canvas.height(), 1, ch, ink, paper);
        }
    };
    if (focused && enabled()) {
        // A bar of one or two cells has no thumb, so the cursor stands on its first cell.
        const int at = length > 2 ? 1 + thumb() : 0;
        canvas.set_cursor(vertical() ? at : 0, vertical() ? 0 : at);
    }
    if (length <= 0) return;
    put(0, vertical() ? glyph::line_arrow_up : glyph::line_arrow_left);
    if (length == 1) return;
    put(length - 1, vertical() ? glyph::line_arrow_down : glyph::line_arrow_right);
    for (int p = 1; p < length - 1; ++p) put(p, glyph::light_shade);
    if (length > 2) put(1 + thumb(), glyph::full_block);
}

}  // namespace forms
