// SPDX-License-Identifier: GPL-2.0-or-later
// Module netplay: the Number of Players window. The scroll bar holds the
// number of network players; the label above it echoes it.
#include <cstdint>

#include "core/number_text.h"
#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

void netplayscroll_change() {
    const int value = forms::control("Netplay", "netplayscroll").value();
    forms::control("Netplay", "netplaylabel")
        .set_caption("Network Players: " + vorun::number_text(static_cast<std::int16_t>(value)));
}

// Hides only its own window: the toolkit picks the window that becomes active.
void netplayfinish_click() {
    forms::form("Netplay").hide();
}

}  // namespace

forms::FormDef netplay_form() {
    // clang-format off
    return {
        .name = "Netplay", .row = 3, .col = 15, .height = 12, .width = 31, .caption = "Number of Players",
        .controls = {
            {.kind = Kind::PictureBox,    .name = "Picture1",      .row = 0, .col = 0,  .height = 3, .width = 29, .tab_index = 0, .border_style = 1},
            {.kind = Kind::Label,         .name = "netplaylabel",  .row = 0, .col = 0,  .height = 1, .width = 27, .caption = "Network Players: 1", .tab_index = 3, .container = "Picture1"},
            {.kind = Kind::Label,         .name = "Label1",        .row = 4, .col = 1,  .height = 1, .width = 3,  .caption = "-", .tab_index = 4},
            {.kind = Kind::Label,         .name = "Label2",        .row = 4, .col = 27, .height = 1, .width = 3,  .caption = "+", .tab_index = 5},
            {.kind = Kind::HScrollBar,    .name = "netplayscroll", .row = 5, .col = 1,  .height = 1, .width = 27, .tab_index = 2, .value = 1, .min = 1, .max = 4, .small_change = 1, .large_change = 1, .mouse_pointer = 5, .change = netplayscroll_change},
            {.kind = Kind::CommandButton, .name = "netplayfinish", .row = 7, .col = 0,  .height = 3, .width = 29, .caption = "Finished", .tab_index = 1, .click = netplayfinish_click},
        },
    };
    // clang-format on
}

}  // namespace options
