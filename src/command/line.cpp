// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/line.h"

#include "command/refusal.h"

namespace command {

// Takes a command line apart in steps: parse_line removes the redirections, then split_command
// divides the remaining text into word and tail. The order matters, because split_command would
// leave a ">" in the word or tail. Quotes have no special meaning in either step.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

Line parse_line(std::string_view line) {
    if (line.find('|') != std::string_view::npos) {
        throw Refusal("Pipes (|) are not supported by this command interpreter");
    }
    if (line.find('<') != std::string_view::npos) {
        throw Refusal("Input redirection (<) is not supported by this command interpreter");
    }
    Line result;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] != '>') {
            result.text += line[at++];
            continue;
        }
        Redirect redirect;
        ++at;
        if (at < line.size() && line[at] == '>') {
            redirect.append = true;
            ++at;
        }
        while (at < line.size() && is_blank(line[at])) ++at;
        // A further ">" ends the name as a blank does, so "DIR>A>B" reads A, then B.
        while (at < line.size() && !is_blank(line[at]) && line[at] != '>') {
            redirect.name += line[at++];
        }
        if (redirect.name.empty()) throw Refusal("Syntax error: no file name after >");
        // Replaces any earlier redirection, whose file is then never made.
        result.output = std::move(redirect);
    }
    return result;
}

Command split_command(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    // "DIR/B" splits into "DIR" and "/B"; a line that is blank or starts with "/" gives an empty
    // word.
    std::size_t end = start;
    while (end < text.size() && !is_blank(text[end]) && text[end] != '/') ++end;
    return {std::string(text.substr(start, end - start)), std::string(text.substr(end))};
}

std::vector<std::string> split_blanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_blank(text[at])) ++at;
        std::size_t start = at;
        while (at < text.size() && !is_blank(text[at])) ++at;
        // Trailing blanks leave `at` equal to `start`, and no word is added.
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

}  // namespace command
