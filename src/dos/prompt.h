// SPDX-License-Identifier: GPL-2.0-or-later
// The command line shown as a DOS prompt shows it, before a program runs.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// Code page 850 text in the encoding of the current locale (LC_CTYPE): a
// character that the locale cannot hold, and any control character, is "?".
std::string locale_text(std::string_view cp850);

// Writes the current DOS directory, ">" and `line` on a line of its own to
// standard output, in the locale's encoding: "C:\GAMES\DOOM>DOOM  -DEVPARM ".
void write_prompt(const std::string& line);

}  // namespace dos
