// SPDX-License-Identifier: GPL-2.0-or-later
// Sequential file input under file numbers, as DOS BASIC gives it.
#pragma once

#include <string>

namespace dos {

// Opens a file of the current directory (or a DOS path) for input as file
// number `number` (1 to 255). Raises "File not found" when it does not exist,
// "File already open" when the number is in use, "Bad file number" for a
// number out of range.
void open_input(const std::string& name, int number);

// At the end of file `number`? Raises "Bad file number" when it is not open.
bool eof(int number);

// Reads exactly `count` characters from file `number`; raises "Input past end
// of file" when fewer remain (and reads nothing).
std::string input(int count, int number);

// Closes every open file.
void close_all();

}  // namespace dos
