// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/forms.h"

#include "forms/app.h"

namespace forms {

// Forwards the toolkit's free functions to the one current App, so window modules need no App of
// their own.
Form& form(std::string_view name) {
    return App::current().form(name);
}

Control& control(std::string_view form_name, std::string_view control_name) {
    return App::current().form(form_name).control(control_name);
}

int msgbox(const std::string& text, int buttons, const std::string& title) {
    return App::current().msgbox(text, buttons, title);
}

void colour_panel(int index, int value) {
    App::current().colour_panel(index, value);
}

void hide_all() {
    App::current().hide_all();
}

void show_all() {
    App::current().show_all();
}

void end_program(int status) {
    // An exception, so the handlers in progress are unwound; a catch-all on the way that does not
    // rethrow would cancel the exit.
    throw ProgramEnd{status};
}

}  // namespace forms
