// SPDX-License-Identifier: GPL-2.0-or-later
// Module begin: the About window that greets the user once, at start-up.
#include "core/vorun.h"
#include "forms/form.h"

namespace vorun {
namespace {

using forms::Align;
using forms::Kind;

void Command2_click() {
    forms::form("About").hide();
    forms::form("Vorun").show();
}

}  // namespace

// The tab indexes run from 0 to 13 without a gap or duplicate but do not follow the rows: Label11
// in row 3 has 10. Label7 shares row 9 with Label6 and covers columns 14 to 33 of its 2 to 40,
// giving those words their own colours. In Label8, "Tab" starts 16 characters into a caption at
// column 2, which is column 18, where Label9 and Label10 begin; changing one means moving the
// others.
forms::FormDef about_form() {
    constexpr Kind label = Kind::Label;
    // clang-format off
    return {
        .name = "About", .row = 2, .col = 20, .height = 22, .width = 45, .caption = "About", .visible = true, .mouse_pointer = 6,
        .controls = {
            {.kind = label, .name = "Label1",  .row = 1,  .col = 2,  .height = 1, .width = 39, .caption = "Vorun v2.1.z",                           .tab_index = 0,  .bg = 4, .fg = 14, .align = Align::Center},
            {.kind = label, .name = "Label2",  .row = 2,  .col = 2,  .height = 1, .width = 39, .caption = "The ultimate DOOM startup utility",      .tab_index = 1,  .bg = 4, .fg = 14, .align = Align::Center},
            {.kind = label, .name = "Label11", .row = 3,  .col = 2,  .height = 1, .width = 39, .caption = "Switches, maps, skills, WADs and demos", .tab_index = 10, .bg = 4, .fg = 14, .align = Align::Center},
            {.kind = label, .name = "Label3",  .row = 5,  .col = 2,  .height = 1, .width = 39, .caption = "Welcome to Vorun",                       .tab_index = 2,  .bg = 7, .fg = 1,  .align = Align::Center},
            {.kind = label, .name = "Label4",  .row = 7,  .col = 2,  .height = 1, .width = 39, .caption = "Choose the game's switches, map, skill", .tab_index = 3},
            {.kind = label, .name = "Label5",  .row = 8,  .col = 2,  .height = 1, .width = 39, .caption = "and files, then launch DOOM with them.", .tab_index = 4},
            {.kind = label, .name = "Label6",  .row = 9,  .col = 2,  .height = 1, .width = 39, .caption = "Remember:",                              .tab_index = 5},
            {.kind = label, .name = "Label7",  .row = 9,  .col = 14, .height = 1, .width = 20, .caption = "launching ends Vorun",                   .tab_index = 6,  .bg = 7, .fg = 4},
            {.kind = label, .name = "Label8",  .row = 11, .col = 2,  .height = 1, .width = 39, .caption = "Keys:           Tab    next control",    .tab_index = 7},
            {.kind = label, .name = "Label9",  .row = 12, .col = 18, .height = 1, .width = 24, .caption = "F6     next window",                     .tab_index = 8},
            {.kind = label, .name = "Label10", .row = 13, .col = 18, .height = 1, .width = 24, .caption = "Enter  press a button",                  .tab_index = 9},
            {.kind = label, .name = "Label12", .row = 15, .col = 2,  .height = 1, .width = 34, .caption = "Esc answers Cancel in a message.",       .tab_index = 11},
            {.kind = label, .name = "Label13", .row = 16, .col = 2,  .height = 1, .width = 38, .caption = "Press Finished to begin.",               .tab_index = 12},
            {.kind = Kind::CommandButton, .name = "Command2", .row = 17, .col = 2, .height = 3, .width = 39, .caption = "Finished", .tab_index = 13, .click = Command2_click},
        },
    };
    // clang-format on
}

}  // namespace vorun
