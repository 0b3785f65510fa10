// SPDX-License-Identifier: GPL-2.0-or-later
// Module config: the Alternate Configuration window. The chosen file becomes
// the game's config switch while Form1's configop box is on.
#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"
#include "options/picker.h"

namespace options {
namespace {

using forms::Kind;

// Describes the Alternate Configuration window and settles Form1's option box when the user
// finishes. The drive and directory handlers pass this constant to the shared picker functions,
// and its strings repeat control names from config_form(), so both must change together. The
// Finished button reads the file list, may clear the box, and then goes back to Form1.
constexpr Picker config = {"Config", "Configfile", "configdirec", "configdrive", "Label2"};

void configdirec_change() {
    directory_change(config);
}
void configdrive_change() {
    drive_change(config);
}

// Finished without a file: no config switch.
void configfinish_click() {
    if (forms::control("Config", "Configfile").filename().empty()) {
        // Only the empty case writes to the box: with a file chosen, it keeps the value it had.
        forms::control("Form1", "CONFIGOP").set_value(0);
    }
    // The box is settled before this, so Form1 is shown with its final value.
    forms::form("Config").hide();
    forms::form("Form1").show();
}

}  // namespace

// Both lists end on row 11, though they start on different rows, and the button follows on row 12;
// a change to either row or height has to keep that limit.
forms::FormDef config_form() {
    // clang-format off
    return {
        .name = "Config", .row = 8, .col = 40, .height = 17, .width = 40, .caption = "Alternate Configuration",
        .controls = {
            {.kind = Kind::FileList,      .name = "Configfile",   .row = 2,  .col = 2,  .height = 10, .width = 16, .tab_index = 0},
            {.kind = Kind::DirList,       .name = "configdirec",  .row = 3,  .col = 20, .height = 9,  .width = 16, .tab_index = 1, .change = configdirec_change},
            {.kind = Kind::DriveList,     .name = "configdrive",  .row = 1,  .col = 20, .height = 1,  .width = 16, .tab_index = 2, .change = configdrive_change},
            {.kind = Kind::CommandButton, .name = "configfinish", .row = 12, .col = 2,  .height = 3,  .width = 34, .caption = "Finished", .tab_index = 3, .click = configfinish_click},
            {.kind = Kind::Label,         .name = "Label1",       .row = 1,  .col = 2,  .height = 1,  .width = 16, .caption = "[*.CFG         ]", .tab_index = 4, .fg = 4},
            {.kind = Kind::Label,         .name = "Label2",       .row = 0,  .col = 2,  .height = 1,  .width = 34, .caption = "Label2", .tab_index = 5, .fg = 7},
        },
    };
    // clang-format on
}

}  // namespace options
