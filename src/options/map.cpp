// SPDX-License-Identifier: GPL-2.0-or-later
// Module map: the Map window. Choosing an episode fills the list with its
// nine maps; the selected entry becomes the game's warp switch.
#include <array>
#include <string_view>

#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;
using Episode = std::array<std::string_view, 9>;

constexpr Episode episode1 = {
    "E1M1: Hanger",           "E1M2: Nuclear Plant",  "E1M3: Toxin Refinery",
    "E1M4: Command Control",  "E1M5: Phobos Lab",     "E1M6: Central Processing",
    "E1M7: Computer Station", "E1M8: Phobos Anomaly", "E1M9: Military Base",
};
constexpr Episode episode2 = {
    "E2M1: Deimos Anomaly", "E2M2: Containment Area", "E2M3: Refinery",
    "E2M4: Deimos Lab",     "E2M5: Command Center",   "E2M6: Halls of the Damned",
    "E2M7: Spawning Vats",  "E2M8: Tower of Babel",   "E2M9: Fortress of Mystery",
};
constexpr Episode episode3 = {
    "E3M1: Hell Keep",        "E3M2: Slough of Despair", "E3M3: Pandemonium", "E3M4: House of Pain",
    "E3M5: Unholy Cathedral", "E3M6: Mt. Erebus",        "E3M7: Limbo",       "E3M8: Dis",
    "E3M9: Warrens",
};

// Runs only when the button becomes the selected one, so the list is emptied
// (and its selection lost) only on a real change of episode.
void fill_maplist(const Episode& entries) {
    forms::Control& list = forms::control("Map", "Maplist");
    while (list.list_count() > 0) list.remove_item(list.list_count() - 1);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        list.add_item(std::string(entries[i]), i);
    }
}

void ep1op_click() {
    fill_maplist(episode1);
}
void ep2op_click() {
    fill_maplist(episode2);
}
void ep3op_click() {
    fill_maplist(episode3);
}

void Finishmap_click() {
    forms::form("Map").hide();
}

}  // namespace

forms::FormDef map_form() {
    // clang-format off
    return {
        .name = "Map", .row = 3, .col = 22, .height = 20, .width = 40, .caption = "Map",
        .controls = {
            {.kind = Kind::CommandButton, .name = "Finishmap", .row = 12, .col = 2, .height = 3,  .width = 35, .caption = "Finished", .tab_index = 0, .click = Finishmap_click},
            {.kind = Kind::ListBox,       .name = "Maplist",   .row = 1,  .col = 2, .height = 11, .width = 35, .tab_index = 1},
            {.kind = Kind::OptionButton,  .name = "ep1op",     .row = 15, .col = 2, .height = 1,  .width = 26, .caption = "Knee Deep in the Dead", .tab_index = 2, .value = -1, .click = ep1op_click},
            {.kind = Kind::OptionButton,  .name = "ep2op",     .row = 16, .col = 2, .height = 1,  .width = 26, .caption = "The Shores of Hell",    .tab_index = 3, .click = ep2op_click},
            {.kind = Kind::OptionButton,  .name = "ep3op",     .row = 17, .col = 2, .height = 1,  .width = 26, .caption = "Inferno",               .tab_index = 4, .click = ep3op_click},
        },
    };
    // clang-format on
}

}  // namespace options
