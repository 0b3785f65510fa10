// SPDX-License-Identifier: GPL-2.0-or-later
// Module skill: the Skill window. Its list is filled at start-up by the main
// form; the selected name becomes the game's skill switch.
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

void skillfinish_click() {
    forms::form("Skill").hide();
}

}  // namespace

forms::FormDef skill_form() {
    // clang-format off
    return {
        .name = "Skill", .row = 4, .col = 20, .height = 14, .width = 32, .caption = "Skill",
        .controls = {
            {.kind = Kind::Label,         .name = "Label1",      .row = 1, .col = 2, .height = 1, .width = 17, .caption = "Skill Level:", .tab_index = 2},
            {.kind = Kind::ListBox,       .name = "lstLevel",    .row = 2, .col = 2, .height = 7, .width = 26, .tab_index = 0},
            {.kind = Kind::CommandButton, .name = "skillfinish", .row = 9, .col = 2, .height = 3, .width = 26, .caption = "Finished", .tab_index = 1, .click = skillfinish_click},
        },
    };
    // clang-format on
}

}  // namespace options
