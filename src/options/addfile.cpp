// SPDX-License-Identifier: GPL-2.0-or-later
// Module addfile: the External WAD window. The chosen file becomes the game's
// file switch unless it is the game's own WAD.
#include "forms/form.h"
#include "options/options.h"
#include "options/picker.h"

namespace options {
namespace {

using forms::Kind;

// Describes the External WAD window and ties its drive and directory lists to the shared picker
// functions. Both change handlers pass on this one constant, which tells those functions which
// form and controls to work with. Its strings repeat names given in addfile_form(), so a control
// renamed there must be renamed here too.
constexpr Picker addfile = {"Addfile", "File1", "Dir1", "Drive1", "Label2"};

void Dir1_change() {
    directory_change(addfile);
}
void Drive1_change() {
    drive_change(addfile);
}
void addfilefinish_click() {
    // Copies the choice nowhere; the handler only hides the window.
    forms::form("Addfile").hide();
}

}  // namespace

// File1 has no change handler, so choosing a file runs no code of this module. The two tall lists
// cover rows 2 to 12 and the button starts on row 13, so a taller list would run into it.
forms::FormDef addfile_form() {
    // clang-format off
    return {
        .name = "Addfile", .row = 7, .col = 35, .height = 18, .width = 45, .caption = "External WAD",
        .controls = {
            {.kind = Kind::FileList,      .name = "File1",         .row = 2,  .col = 3,  .height = 11, .width = 18, .tab_index = 0},
            {.kind = Kind::DriveList,     .name = "Drive1",        .row = 1,  .col = 22, .height = 1,  .width = 19, .tab_index = 1, .change = Drive1_change},
            {.kind = Kind::DirList,       .name = "Dir1",          .row = 2,  .col = 22, .height = 11, .width = 19, .tab_index = 2, .change = Dir1_change},
            {.kind = Kind::CommandButton, .name = "addfilefinish", .row = 13, .col = 2,  .height = 3,  .width = 40, .caption = "Finished", .tab_index = 3, .click = addfilefinish_click},
            {.kind = Kind::Label,         .name = "Label1",        .row = 1,  .col = 3,  .height = 1,  .width = 18, .caption = "[*.WAD           ]", .tab_index = 4, .fg = 4},
            {.kind = Kind::Label,         .name = "Label2",        .row = 0,  .col = 11, .height = 1,  .width = 19, .caption = "Label2", .tab_index = 5, .fg = 7},
        },
    };
    // clang-format on
}

}  // namespace options
