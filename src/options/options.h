// SPDX-License-Identifier: GPL-2.0-or-later
// The option windows: one module each, holding its form's definition and
// handlers.
#pragma once

#include "forms/forms.h"

namespace options {

forms::FormDef option_form();    // Form1, "Options"
forms::FormDef skill_form();     // Skill
forms::FormDef map_form();       // Map
forms::FormDef turbo_form();     // Turbo
forms::FormDef netplay_form();   // Netplay, "Number of Players"
forms::FormDef ldgame_form();    // Ldgame, "Select Game"
forms::FormDef addfile_form();   // Addfile, "External WAD"
forms::FormDef config_form();    // Config, "Alternate Configuration"
forms::FormDef playdemo_form();  // Playdemo, "Select Demo to Play"
forms::FormDef record_form();    // Record, "Record Demo"

}  // namespace options
