// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/control.h"

#include "forms/app.h"
#include "forms/form.h"

namespace forms {

namespace {

// Holds the state that controls share and answers questions of place, visibility and focus by
// following the chain of containers. Kind-specific properties throw here until a derived class
// overrides them, while unhandled keys, clicks and wheel turns are simply ignored. Events go out
// through the current App, together with the form and a handler name.
int checked_colour(int colour) {
    if (colour < 0 || colour > 15) throw RuntimeError(ErrorCode::InvalidPropertyValue);
    return colour;
}

}  // namespace

Control::Control(Form& form, const ControlDef& def)
    : form_(&form),
      def_(def),
      visible_(def.visible),
      enabled_(def.enabled),
      bg_(checked_colour(def.bg)),
      fg_(checked_colour(def.fg)),
      mouse_pointer_(def.mouse_pointer) {}

// The defined row counts from the container's inside, so a container with border style 1 adds one:
// a container at row 5 and a control at row 2 give 5 + 2 + 1 = 8. Nested containers add up through
// the recursion.
int Control::top() const {
    if (!container_) return def_.row;
    return container_->top() + def_.row + (container_->def().border_style == 1 ? 1 : 0);
}

int Control::left() const {
    if (!container_) return def_.col;
    return container_->left() + def_.col + (container_->def().border_style == 1 ? 1 : 0);
}

// The far edges are exclusive: top 3 and height 2 cover rows 3 and 4.
bool Control::contains(int row, int col) const {
    const int t = top(), l = left();
    return row >= t && row < t + height() && col >= l && col < l + width();
}

// A bad colour throws before the assignment, so the old one stays.
void Control::set_bg(int colour) {
    bg_ = checked_colour(colour);
}

void Control::set_fg(int colour) {
    fg_ = checked_colour(colour);
}

// A setting in the definition wins, even for a label; without one, labels alone are left out.
bool Control::tab_stop() const {
    return def_.tab_stop.value_or(def_.kind != Kind::Label);
}

// The walk starts at the control itself. Hiding a container leaves the flags of its contents
// alone, so they reappear as they were.
bool Control::shown() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

bool Control::usable() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::can_focus() const {
    return shown() && usable() && tab_stop();
}

void Control::set_focus() {
    form_->set_focus(this);
}

// Never returns, which is why the getters below need no return statement.
void Control::unsupported() const {
    throw RuntimeError(ErrorCode::PropertyNotSupported);
}

int Control::value() const {
    unsupported();
}
void Control::set_value(int) {
    unsupported();
}
std::string Control::caption() const {
    unsupported();
}
void Control::set_caption(std::string) {
    unsupported();
}
std::string Control::text() const {
    unsupported();
}
void Control::set_text(std::string) {
    unsupported();
}
std::string Control::drive() const {
    unsupported();
}
void Control::set_drive(std::string) {
    unsupported();
}
std::string Control::path() const {
    unsupported();
}
void Control::set_path(std::string) {
    unsupported();
}
std::string Control::filename() const {
    unsupported();
}
void Control::set_filename(std::string) {
    unsupported();
}
std::string Control::pattern() const {
    unsupported();
}
void Control::set_pattern(std::string) {
    unsupported();
}
int Control::list_count() const {
    unsupported();
}
std::string Control::list(int) const {
    unsupported();
}
int Control::list_index() const {
    unsupported();
}
void Control::set_list_index(int) {
    unsupported();
}
void Control::add_item(std::string, int) {
    unsupported();
}
void Control::remove_item(int) {
    unsupported();
}
void Control::clear() {
    unsupported();
}
int Control::min() const {
    unsupported();
}
int Control::max() const {
    unsupported();
}

bool Control::key(const Input&) {
    return false;
}

void Control::click(int, int, int) {}

void Control::wheel(int) {}

// A control named "ok" passes "ok_Click" along with the click entry of its definition.
void Control::raise_click() {
    App::current().run_handler(*form_, def_.name + "_Click", def_.click);
}

void Control::raise_change() {
    App::current().run_handler(*form_, def_.name + "_Change", def_.change);
}

}  // namespace forms
