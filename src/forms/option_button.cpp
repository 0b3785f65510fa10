// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/option_button.h"

#include <algorithm>

#include "forms/check_box.h"
#include "forms/form.h"
#include "forms/key_table.h"

namespace forms {

namespace {

// Keeps the option buttons of a form exclusive and makes them act as one stop for the keyboard.
// Each button holds only its own flag, and the group is asked from the form whenever it is needed.
// Keys, clicks and a non-zero set_value() all end in select(), which clears the other flags, sets
// its own, moves the focus if the group had it, and raises the click event.
enum class OptionAction { Select, Previous, Next };

constexpr KeyBinding<OptionAction> option_keys[] = {
    {Key::Char, ' ', OptionAction::Select}, {Key::Up, 0, OptionAction::Previous},
    {Key::Left, 0, OptionAction::Previous}, {Key::Down, 0, OptionAction::Next},
    {Key::Right, 0, OptionAction::Next},
};

// The group in tab order (definition order among equal tab indices).
std::vector<Control*> group_in_tab_order(const Form& form) {
    std::vector<Control*> group = form.option_group();
    std::stable_sort(group.begin(), group.end(), [](const Control* a, const Control* b) {
        return a->tab_index() < b->tab_index();
    });
    return group;
}

}  // namespace

OptionButton::OptionButton(Form& form, const ControlDef& def)
    : Control(form, def), selected_(def.value != 0), caption_(def.caption) {}

void OptionButton::set_value(int v) {
    if (v != 0)
        select();
    else
        selected_ = false;
}

void OptionButton::select() {
    // Selecting the selected button ends here, so its event isn't raised again.
    if (selected_) return;
    Form& f = form();
    Control* focused = f.focus();
    bool focus_in_group = false;
    for (Control* c : f.option_group()) {
        if (c == this) continue;
        if (c == focused) focus_in_group = true;
        // Clears the flag directly, so the others raise no event. The cast relies on the group
        // holding nothing but option buttons.
        static_cast<OptionButton*>(c)->selected_ = false;
    }
    selected_ = true;
    // The focus stays with the group: it follows the selection, as the tab
    // stop does.
    if (focus_in_group && can_focus()) f.set_focus(this);
    // Raised last, when the flags and the focus already show the new selection.
    raise_click();
}

bool OptionButton::tab_stop() const {
    if (def().tab_stop == false) return false;
    if (selected_) return true;
    // With none of the group selected, its first reachable button in tab
    // order. Drawing asks this of every button, so it allocates nothing.
    const Control* first = nullptr;
    for (const auto& c : form().controls()) {
        if (c->kind() != Kind::OptionButton) continue;
        // Another button is selected, so the tab stop is that one's.
        if (c->value() != 0) return false;
        // The strict comparison keeps the earlier control when tab indices are equal, which
        // matches the stable sort used for the arrow keys.
        if (c->shown() && c->usable() && c->def().tab_stop != false &&
            (!first || c->tab_index() < first->tab_index()))
            first = c.get();
    }
    return first == this;
}

void OptionButton::select_neighbour(int direction) {
    std::vector<Control*> group = group_in_tab_order(form());
    const auto n = static_cast<int>(group.size());
    const auto here = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
    // Stops before coming back to this button, so a lone button, or one whose neighbours are all
    // hidden or unusable, changes nothing.
    for (int step = 1; step < n; ++step) {
        // The remainder of a negative number is negative in C++, hence the second + n: from place
        // 0 of 3 going back, -1 % 3 + 3 = 2, the last.
        auto* next = static_cast<OptionButton*>(group[((here + direction * step) % n + n) % n]);
        if (!(next->shown() && next->usable())) continue;
        // select() hands it the focus, which is in the group.
        next->select();
        return;
    }
}

bool OptionButton::key(const Input& in) {
    const auto action = bound_action(option_keys, in);
    if (!action) return false;
    switch (*action) {
        case OptionAction::Select:
            select();
            break;
        case OptionAction::Previous:
            select_neighbour(-1);
            break;
        case OptionAction::Next:
            select_neighbour(+1);
            break;
    }
    return true;
}

void OptionButton::click(int, int, int) {
    select();
    // Still needed after select(), which moves the focus only from within the group and does
    // nothing for a button already selected.
    if (can_focus()) form().set_focus(this);
}

void OptionButton::draw(Canvas& canvas, bool focused) const {
    // The closing 0 ends the string, which is built by character because the bullet is a glyph
    // code.
    static constexpr char on[4] = {'(', static_cast<char>(glyph::bullet), ')', 0};
    draw_marked(canvas, *this, selected_ ? on : "( )", caption_, focused);
}

}  // namespace forms
