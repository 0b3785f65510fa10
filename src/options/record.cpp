// SPDX-License-Identifier: GPL-2.0-or-later
// Module record: the Record Demo window. The typed name becomes the game's
// record switch while Form1's rRecord box is on; the lists only show, for
// reference, the demos that exist.
#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

// A name left as it came, or emptied, records nothing.
void recordfinish_click() {
    const std::string text = forms::control("Record", "recordtext").text();
    if (text == "*.LMP") forms::control("Form1", "RRECORD").set_value(0);
    if (text.empty()) forms::control("Form1", "RRECORD").set_value(0);
    forms::form("Record").hide();
}

}  // namespace

forms::FormDef record_form() {
    // clang-format off
    return {
        .name = "Record", .row = 3, .col = 15, .height = 19, .width = 39, .caption = "Record Demo", .mouse_pointer = 7,
        .controls = {
            {.kind = Kind::FileList,      .name = "recordfile",   .row = 3,  .col = 2,  .height = 11, .width = 16, .tab_index = 0, .enabled = false},
            {.kind = Kind::DirList,       .name = "recorddir",    .row = 4,  .col = 19, .height = 10, .width = 16, .tab_index = 1, .enabled = false},
            {.kind = Kind::TextBox,       .name = "recordtext",   .row = 0,  .col = 2,  .height = 3,  .width = 33, .tab_index = 2, .text = "*.LMP", .border_style = 1},
            {.kind = Kind::DriveList,     .name = "recorddrive",  .row = 3,  .col = 19, .height = 1,  .width = 16, .tab_index = 3, .enabled = false},
            {.kind = Kind::CommandButton, .name = "recordfinish", .row = 14, .col = 2,  .height = 3,  .width = 33, .caption = "Finished", .tab_index = 4, .click = recordfinish_click},
        },
    };
    // clang-format on
}

}  // namespace options
