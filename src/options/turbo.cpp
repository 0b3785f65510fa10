// SPDX-License-Identifier: GPL-2.0-or-later
// Module turbo: the Turbo window. The scroll bar holds the turbo scale in
// percent; the label above it echoes it.
#include <cstdint>

#include "core/number_text.h"
#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

// Copies the bar's value into the label after a change. The bar runs from 1 to 255, so the
// narrowing to 16 bits loses nothing; a maximum above 32767 would break that. The longest text,
// "Turbo Scale: 255%", takes 17 of the label's 21 columns.
void turboscroll_change() {
    const int value = forms::control("Turbo", "turboscroll").value();
    forms::control("Turbo", "turbolabel")
        .set_caption("Turbo Scale: " + vorun::number_text(static_cast<std::int16_t>(value)) + "%");
}

// Leaves Form1's turboe box and the scroll bar as they are, so finishing keeps the switch on with
// the chosen scale.
void doneturbo_click() {
    forms::form("Turbo").hide();
    forms::form("Form1").show();
}

}  // namespace

// The label's first caption repeats the bar's starting value of 1, and Label1 and Label2 repeat
// its limits. A change to .value, .min or .max therefore needs the matching caption changed too.
forms::FormDef turbo_form() {
    // clang-format off
    return {
        .name = "Turbo", .row = 4, .col = 24, .height = 12, .width = 37, .caption = "Turbo", .mouse_pointer = 9,
        .controls = {
            {.kind = Kind::PictureBox,    .name = "Picture1",    .row = 0, .col = 3,  .height = 3, .width = 29, .tab_index = 3, .border_style = 1},
            {.kind = Kind::Label,         .name = "turbolabel",  .row = 1, .col = 4,  .height = 1, .width = 21, .caption = "Turbo Scale: 1%", .tab_index = 2},
            {.kind = Kind::Label,         .name = "Label1",      .row = 4, .col = 3,  .height = 1, .width = 3,  .caption = "1%",   .tab_index = 4},
            {.kind = Kind::Label,         .name = "Label2",      .row = 4, .col = 29, .height = 1, .width = 5,  .caption = "255%", .tab_index = 5},
            {.kind = Kind::HScrollBar,    .name = "turboscroll", .row = 5, .col = 3,  .height = 1, .width = 29, .tab_index = 1, .value = 1, .min = 1, .max = 255, .small_change = 1, .large_change = 1, .mouse_pointer = 5, .change = turboscroll_change},
            {.kind = Kind::CommandButton, .name = "doneturbo",   .row = 7, .col = 3,  .height = 3, .width = 29, .caption = "Finished", .tab_index = 0, .click = doneturbo_click},
        },
    };
    // clang-format on
}

}  // namespace options
