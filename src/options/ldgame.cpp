// SPDX-License-Identifier: GPL-2.0-or-later
// Module ldgame: the Select Game window. The scroll bar's value, 0 to 5, is
// the save slot less one; the slot labels show which one is chosen.
#include <array>

#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

// Lets the user pick one of six save slots with a scroll bar and shows the choice by recolouring
// labels. The bar's value is an index into this array, so the order here must follow the order of
// the labels on the window, and the bar's max of 5 must stay one below the array's size. Each
// change of the bar runs a handler that repaints the labels; the choice itself is kept only as the
// bar's value.
constexpr std::array<const char*, 6> slot_labels = {"ldgame0", "ldgame1", "ldgame2",
                                                    "ldgame3", "ldgame4", "ldgame5"};

// The handler is not told the previous value, so it first sets all six labels to the plain colours
// and then marks one.
void ldgamescroll_change() {
    for (const char* name : slot_labels) {
        forms::Control& label = forms::control("Ldgame", name);
        label.set_fg(0);
        label.set_bg(7);
    }
    const int value = forms::control("Ldgame", "ldgamescroll").value();
    // Keeps the array access in bounds should the bar's range ever grow beyond the labels. Value 2
    // picks ldgame2, captioned slot #3.
    if (value >= 0 && value < static_cast<int>(slot_labels.size())) {
        forms::Control& chosen = forms::control("Ldgame", slot_labels[value]);
        chosen.set_fg(15);
        chosen.set_bg(1);
    }
}

void finishldgame_click() {
    forms::form("Ldgame").hide();
}

}  // namespace

// No change event is raised for the starting value, so the first highlight is written out here:
// the bar starts at 0, and ldgame0 carries the same colours, 15 on 1, that the handler gives a
// chosen label. Another starting value needs both moved. The bar's height of 8 leaves six track
// cells between its arrows, on rows 4 to 9, one beside each label.
forms::FormDef ldgame_form() {
    // clang-format off
    return {
        .name = "Ldgame", .row = 3, .col = 26, .height = 17, .width = 25, .caption = "Select Game",
        .controls = {
            {.kind = Kind::Label,         .name = "Label1",       .row = 1,  .col = 1, .height = 1, .width = 13, .caption = "Game Number:",      .tab_index = 0},
            {.kind = Kind::Label,         .name = "ldgame0",      .row = 4,  .col = 4, .height = 1, .width = 17, .caption = "Save game slot #1", .tab_index = 3, .bg = 1, .fg = 15},
            {.kind = Kind::Label,         .name = "ldgame1",      .row = 5,  .col = 4, .height = 1, .width = 17, .caption = "Save game slot #2", .tab_index = 4},
            {.kind = Kind::Label,         .name = "ldgame2",      .row = 6,  .col = 4, .height = 1, .width = 17, .caption = "Save game slot #3", .tab_index = 5},
            {.kind = Kind::Label,         .name = "ldgame3",      .row = 7,  .col = 4, .height = 1, .width = 17, .caption = "Save game slot #4", .tab_index = 6},
            {.kind = Kind::Label,         .name = "ldgame4",      .row = 8,  .col = 4, .height = 1, .width = 17, .caption = "Save game slot #5", .tab_index = 7},
            {.kind = Kind::Label,         .name = "ldgame5",      .row = 9,  .col = 4, .height = 1, .width = 17, .caption = "Save game slot #6", .tab_index = 8},
            {.kind = Kind::CommandButton, .name = "finishldgame", .row = 12, .col = 2, .height = 3, .width = 19, .caption = "Finished",          .tab_index = 1, .click = finishldgame_click},
            {.kind = Kind::VScrollBar,    .name = "ldgamescroll", .row = 3,  .col = 2, .height = 8, .width = 1,  .tab_index = 2, .value = 0, .min = 0, .max = 5, .small_change = 1, .large_change = 1, .mouse_pointer = 5, .change = ldgamescroll_change},
        },
    };
    // clang-format on
}

}  // namespace options
