// SPDX-License-Identifier: GPL-2.0-or-later
// The main module and the About module.
#pragma once

#include <string>

#include "forms/app.h"
#include "forms/forms.h"

namespace vorun {

forms::FormDef vorun_form();  // Vorun, the main window, with the start-up in its load
forms::FormDef about_form();  // About (module begin)

// The game's command line from the launch inputs, as they stand now.
std::string build_command_line();

}  // namespace vorun
