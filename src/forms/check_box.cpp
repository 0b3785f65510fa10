// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/check_box.h"

#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

namespace {

// Keeps a three-state value and draws it as a mark in front of a caption. A bound key and a click
// both end in toggle(), which goes through set_value(), so changes by the user and by the program
// share one range check and one click event.
enum class CheckAction { Toggle };

constexpr KeyBinding<CheckAction> check_keys[] = {
    {Key::Char, ' ', CheckAction::Toggle},
};

// Hands its argument back so that the constructor can check in its initializer list. draw()
// indexes marks with value_, so nothing outside 0 to 2 may be stored.
int checked_value(int v) {
    if (v < 0 || v > 2) throw RuntimeError(ErrorCode::InvalidPropertyValue);
    return v;
}

}  // namespace

CheckBox::CheckBox(Form& form, const ControlDef& def)
    : Control(form, def), value_(checked_value(def.value)), caption_(def.caption) {}

void CheckBox::set_value(int v) {
    checked_value(v);
    // An unchanged value raises no event.
    if (v == value_) return;
    // Stored before the event, so the handler already reads the new value.
    value_ = v;
    raise_click();
}

void CheckBox::toggle() {
    set_value(value_ == 0 ? 1 : 0);
}

bool CheckBox::key(const Input& in) {
    if (!bound_action(check_keys, in)) return false;
    toggle();
    return true;
}

void CheckBox::click(int, int, int) {
    toggle();
}

void CheckBox::draw(Canvas& canvas, bool focused) const {
    static constexpr char marks[3][4] = {"[ ]", "[X]", "[?]"};
    draw_marked(canvas, *this, marks[value_], caption_, focused);
}

void draw_marked(Canvas& canvas, const Control& c, const char (&mark)[4], std::string_view caption,
                 bool focused) {
    const int fg = c.enabled() ? c.fg() : paint::disabled_fg;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg, c.bg());
    const int row = (canvas.height() - 1) / 2;
    canvas.text(row, 0, std::string_view(mark, 3), fg, c.bg());
    // The mark takes three columns and a blank one: width 10 leaves 6 for the caption.
    const int room = canvas.width() - 4;
    if (room <= 0) {
        if (focused) canvas.set_cursor(row, 1);  // inside the mark
        return;
    }
    const std::string_view shown = caption.substr(0, static_cast<std::size_t>(room));
    if (focused) {
        canvas.text(row, 4, shown, paint::focus_fg, paint::focus_bg);
        canvas.set_cursor(row, 4);
    } else {
        canvas.text(row, 4, shown, fg, c.bg());
    }
}

}  // namespace forms
