// SPDX-License-Identifier: GPL-2.0-or-later
// The skill names and the game's skill numbers. The start-up puts the names
// into the Skill window's list at these positions, and the command line maps
// the selected name back to its number, so both read this one table.
#pragma once

#include <array>
#include <string_view>

namespace vorun {

// Position i holds the name of skill number i + 1.
inline constexpr std::array<std::string_view, 5> skill_names = {
    "I'M TOO YOUNG TO DIE", "HEY, NOT TOO ROUGH", "HURT ME PLENTY", "ULTRA-VIOLENCE", "NITEMARE",
};

}  // namespace vorun
