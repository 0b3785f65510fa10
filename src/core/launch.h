// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's Run DOOM button, kept beside the command line it builds.
#pragma once

namespace vorun {

// Builds the line, takes the windows off a blackened screen, runs the game
// through the command interpreter and ends the program, whatever it did.
void Command1_click();

}  // namespace vorun
