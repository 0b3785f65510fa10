// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a command line: output redirection, the command word and its tail,
// and arguments split at blanks. Lines are code page 850 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

struct Redirect {
    std::string name;  // as written after ">" or ">>"
    bool append = false;
    bool operator==(const Redirect&) const = default;
};

struct Line {
    std::string text;                // the line with each redirection cut out, all else kept
    std::optional<Redirect> output;  // the last one given, as in DOS
};

// Raises Refusal for a pipe, an input redirection, or a ">" with no name.
Line parse_line(std::string_view line);

struct Command {
    std::string word;  // the command or program, up to a blank or a "/"
    std::string tail;  // everything after it, exactly as it stands
};

// Blanks before the command word are skipped, as DOS does.
Command split_command(std::string_view text);

bool is_blank(char c);

// Split at runs of blanks; blanks at either end give no empty words.
std::vector<std::string> split_blanks(std::string_view text);

}  // namespace command
