// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/form.h"

#include <algorithm>

#include "dos/cp850.h"
#include "dos/drives.h"
#include "forms/app.h"
#include "forms/key_table.h"
#include "forms/make_control.h"
#include "forms/paint.h"
#include "forms/picture_box.h"

namespace forms {

namespace {

// Runs one window: builds its controls from a definition, keeps track of the focus, and passes
// keys, clicks and redraws on to the controls. controls_ owns them in definition order;
// draw_order_ and focus_ only point at them, and focus_ may be left on a control that has since
// been disabled or hidden. show() and handle_key() mend that through live_focus(), while draw()
// merely checks it. Drawing goes from containers to contents, and control_at() reads the same
// order backwards.
enum class FormAction { Next, Previous };

constexpr KeyBinding<FormAction> form_keys[] = {
    {Key::Tab, 0, FormAction::Next},
    {Key::BackTab, 0, FormAction::Previous},
};

// Counts the boxes around a control by walking up container(): 0 when it stands on the form
// itself, 1 inside a box. The containers must be set before this is used for sorting.
int depth(const Control& c) {
    int d = 0;
    for (const Control* p = c.container(); p; p = p->container()) ++d;
    return d;
}

}  // namespace

Form::Form(const FormDef& def) : def_(def), caption_(def.caption) {
    controls_.reserve(def_.controls.size());
    // Built from the member copy def_, not from the parameter, so a reference that a control keeps
    // to its row stays valid as long as the form.
    for (const ControlDef& cd : def_.controls) controls_.push_back(make_control(*this, cd));
    // Containers are looked up in a second pass, when every control exists, so a row may name a
    // box that comes later in the table.
    for (const auto& c : controls_) {
        const std::string& holder = c->def().container;
        if (holder.empty()) continue;
        Control* box = find(holder);
        if (!box || box->kind() != Kind::PictureBox || box == c.get())
            throw RuntimeError(ErrorCode::ObjectNotFound);
        c->set_container(box);
    }
    for (const auto& c : controls_) draw_order_.push_back(c.get());
    // A container is drawn before what it holds (a control cannot stand in a
    // box that stands in itself: only picture boxes hold, and only labels go
    // in them by the windows' tables, but depth() would still end).
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](const Control* a, const Control* b) { return depth(*a) < depth(*b); });
}

void Form::show() {
    visible_ = true;
    visibility_set_ = true;
    // Settles the focus before the App hears of the window: a form shown for the first time has no
    // focus yet and gets the first control in tab order.
    live_focus();
    App::current().on_shown(*this);
}

void Form::hide() {
    // Cleared before the App is told, so that on_hidden() already sees this window as invisible.
    // focus_ is kept for the next show().
    visible_ = false;
    visibility_set_ = true;
    App::current().on_hidden(*this);
}

int Form::inner_top() const {
    return def_.row + (def_.border_style == 0 ? 0 : 1);
}
int Form::inner_left() const {
    return def_.col + (def_.border_style == 0 ? 0 : 1);
}
int Form::inner_height() const {
    // Never negative: a framed form of height 1 would otherwise give -1.
    return std::max(0, def_.height - (def_.border_style == 0 ? 0 : 2));
}
int Form::inner_width() const {
    return std::max(0, def_.width - (def_.border_style == 0 ? 0 : 2));
}

bool Form::contains(int row, int col) const {
    return row >= top() && row < top() + height() && col >= left() && col < left() + width();
}

Control* Form::find(std::string_view name) const {
    // With duplicate names the first in definition order wins.
    for (const auto& c : controls_)
        if (dos::equal_nocase(c->name(), name)) return c.get();
    return nullptr;
}

Control& Form::control(std::string_view name) const {
    Control* c = find(name);
    if (!c) throw RuntimeError(ErrorCode::ObjectNotFound);
    return *c;
}

std::vector<Control*> Form::option_group() const {
    std::vector<Control*> group;
    for (const auto& c : controls_)
        if (c->kind() == Kind::OptionButton) group.push_back(c.get());
    return group;
}

void Form::set_focus(Control* c) {
    // A null pointer passes and clears the focus; a control of another form is refused even if it
    // could take the focus there.
    if (c && (&c->form() != this || !c->can_focus()))
        throw RuntimeError(ErrorCode::IllegalFunctionCall);
    focus_ = c;
}

std::vector<Control*> Form::tab_order() const {
    std::vector<Control*> order;
    for (const auto& c : controls_)
        if (c->can_focus()) order.push_back(c.get());
    // Stable, so controls with equal tab indexes keep their definition order.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->tab_index() < b->tab_index();
    });
    return order;
}

Control* Form::live_focus() {
    // A control that lost the ability to take the focus still marks a place in the order. If it
    // had index 3 and those left have 1 and 5, the focus goes to 5; if none is at or past its
    // index, to the first.
    if (focus_ && focus_->can_focus()) return focus_;
    const std::vector<Control*> order = tab_order();
    if (order.empty()) {
        focus_ = nullptr;
        return nullptr;
    }
    // The next in tab order after the one that had it, else the first.
    Control* next = order.front();
    if (focus_) {
        for (Control* c : order)
            if (c->tab_index() >= focus_->tab_index()) {
                next = c;
                break;
            }
    }
    focus_ = next;
    return focus_;
}

void Form::focus_next(int direction) {
    const std::vector<Control*> order = tab_order();
    if (order.empty()) return;
    const auto n = static_cast<int>(order.size());
    const auto it = std::find(order.begin(), order.end(), focus_);
    if (it != order.end()) {
        const auto here = static_cast<int>(it - order.begin());
        // Adding n before the second remainder keeps a step back from the first control in range:
        // with n = 3, here = 0 and direction = -1 it gives (-1 + 3) % 3 = 2.
        focus_ = order[static_cast<std::size_t>(((here + direction) % n + n) % n)];
        return;
    }
    // The focus is on nothing that can take it: step from where it stood in
    // tab order.
    const int from = focus_ ? focus_->tab_index() : (direction > 0 ? -1 : 1 << 30);
    if (direction > 0) {
        for (Control* c : order)
            if (c->tab_index() > from) {
                focus_ = c;
                return;
            }
        focus_ = order.front();
    } else {
        for (auto r = order.rbegin(); r != order.rend(); ++r)
            if ((*r)->tab_index() < from) {
                focus_ = *r;
                return;
            }
        focus_ = order.back();
    }
}

Control* Form::control_at(int row, int col) const {
    if (row < 0 || col < 0 || row >= inner_height() || col >= inner_width()) return nullptr;
    // Backwards through the drawing order, so what was drawn last, on top, is found first: a label
    // before the box that holds it.
    for (auto it = draw_order_.rbegin(); it != draw_order_.rend(); ++it) {
        Control* c = *it;
        if (c->shown() && c->contains(row, col)) return c;
    }
    return nullptr;
}

Canvas Form::inner_canvas(Screen& screen) const {
    return Canvas(screen, inner_top(), inner_left(), inner_height(), inner_width());
}

Canvas Form::canvas_of(Screen& screen, const Control& c) const {
    if (const Control* box = c.container()) {
        const Canvas outer = canvas_of(screen, *box);
        const int b = box->def().border_style == 1 ? 1 : 0;
        // The holder's canvas is found first, then cut to its inside, then to the control. In a
        // bordered box at row 4, column 10, a label at row 0, column 2 starts at row 5, column 13
        // of the inner area.
        return outer.sub(b, b, outer.height() - 2 * b, outer.width() - 2 * b)
            .sub(c.def().row, c.def().col, c.height(), c.width());
    }
    return inner_canvas(screen).sub(c.top(), c.left(), c.height(), c.width());
}

void Form::draw(Screen& screen, bool active) const {
    // A window's file list and directory list read a shared directory once
    // between them (a picker's first opening).
    dos::ListingScope one_read;
    const int t = top(), l = left(), h = height(), w = width();
    const int fg = def_.fg, bg = def_.bg;

    paint::shadow(screen, t, l, h, w);
    Canvas whole(screen, t, l, h, w);
    whole.fill(0, 0, h, w, ' ', fg, bg);
    if (def_.border_style != 0) {
        paint::frame(whole, def_.border_style != 1, fg, bg);
        if (w > 2) {
            // The active window's title bar is a solid bar in the colour
            // panel's title colours.
            Canvas title = whole.sub(0, 1, 1, w - 2);
            if (active) {
                const App& app = App::current();
                paint::title_bar(title, caption_, app.panel(17), app.panel(16), true);
            } else {
                paint::title_bar(title, caption_, fg, bg, false);
            }
        }
    }

    // Lists that read their entries late do so inside their own draw(), so this loop must stay
    // within the life of one_read.
    for (const Control* c : draw_order_) {
        if (!c->shown()) continue;
        Canvas canvas = canvas_of(screen, *c);
        // draw() is const and cannot move the focus, so a control that can no longer take it is
        // just drawn unfocused.
        c->draw(canvas, active && c == focus_ && c->can_focus());
    }
}

bool Form::handle_key(const Input& in) {
    // The control gets the key before the form's table, so one that uses Tab itself keeps it from
    // moving the focus.
    if (Control* f = live_focus(); f && f->key(in)) return true;
    const auto action = bound_action(form_keys, in);
    if (!action) return false;
    focus_next(*action == FormAction::Next ? +1 : -1);
    return true;
}

void Form::click(Control& c, int row, int col, int clicks) {
    if (!c.usable()) return;
    // The focus moves first, so code run by the control's click already finds it there.
    if (c.can_focus()) focus_ = &c;
    // From screen cells to the control's own: in a framed form at row 5, a control at row 2
    // clicked on screen row 9 gets row 9 - 6 - 2 = 1.
    c.click(row - inner_top() - c.top(), col - inner_left() - c.left(), clicks);
}

}  // namespace forms
