// SPDX-License-Identifier: GPL-2.0-or-later
// Module playdemo: the Select Demo to Play window. Its drive and directory
// lists are fixed; only a demo of the directory they show can be chosen. The
// demo's bare name goes on the game's line, so the file list offers none
// that the game would read as a switch or a response file.
#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

// Finished without a file: no play-demo switch.
void playdemofinish_click() {
    if (forms::control("Playdemo", "playdemofile").filename().empty()) {
        forms::control("Form1", "PPLAYDEMO").set_value(0);
    }
    forms::form("Playdemo").hide();
    forms::form("Form1").show();
}

}  // namespace

forms::FormDef playdemo_form() {
    // clang-format off
    return {
        .name = "Playdemo", .row = 7, .col = 39, .height = 18, .width = 41, .caption = "Select Demo to Play", .mouse_pointer = 12,
        .controls = {
            {.kind = Kind::FileList,      .name = "playdemofile",   .row = 2,  .col = 2,  .height = 11, .width = 17, .tab_index = 0, .bare_names = true},
            {.kind = Kind::DirList,       .name = "playdemodir",    .row = 2,  .col = 20, .height = 11, .width = 17, .tab_index = 1, .enabled = false},
            {.kind = Kind::DriveList,     .name = "playdemoDrive",  .row = 1,  .col = 20, .height = 1,  .width = 17, .tab_index = 2, .enabled = false},
            {.kind = Kind::Label,         .name = "Label1",         .row = 1,  .col = 2,  .height = 1,  .width = 17, .caption = "[*.LMP          ]", .tab_index = 3, .fg = 4},
            {.kind = Kind::CommandButton, .name = "playdemofinish", .row = 13, .col = 2,  .height = 3,  .width = 35, .caption = "Finished", .tab_index = 4, .click = playdemofinish_click},
            {.kind = Kind::Label,         .name = "Label2",         .row = 0,  .col = 2,  .height = 1,  .width = 35, .caption = "Label2", .tab_index = 5, .fg = 7},
        },
    };
    // clang-format on
}

}  // namespace options
