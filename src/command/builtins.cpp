// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/builtins.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "command/files.h"
#include "command/line.h"
#include "command/refusal.h"
#include "command/streams.h"
#include "dos/cp850.h"
#include "dos/drives.h"

namespace command {

namespace {

// Words of a tail as DOS reads them: blanks separate, and a "/" starts a
// switch even when nothing separates it from what goes before ("*.WAD/B").
std::vector<std::string> tail_words(std::string_view tail) {
    std::vector<std::string> words;
    for (const std::string& blank_word : split_blanks(tail)) {
        std::size_t start = 0;
        while (start < blank_word.size()) {
            std::size_t end = blank_word.find('/', start + 1);
            if (end == std::string::npos) end = blank_word.size();
            words.push_back(blank_word.substr(start, end - start));
            start = end;
        }
    }
    return words;
}

// Both commands work on the current directory alone.
std::string only_here(const std::string& pattern) {
    if (pattern.find_first_of(":\\") != std::string::npos) {
        throw Refusal("Only files of the current directory can be named here - " + pattern);
    }
    return pattern;
}

int dir(const Context& context, std::string_view tail) {
    std::string pattern;
    for (const std::string& word : tail_words(tail)) {
        if (word[0] == '/') {
            if (!dos::equal_nocase(word, "/B")) throw Refusal("Invalid switch - " + word);
        } else if (!pattern.empty()) {
            throw Refusal("Too many parameters - " + word);
        } else {
            pattern = only_here(word);
        }
    }
    if (pattern.empty()) pattern = "*.*";
    // As in DOS, a name without an extension lists every extension.
    if (pattern.find('.') == std::string::npos) pattern += ".*";

    std::string listing;
    for (const FileEntry& file : matching_files(".", pattern)) {
        std::string shown = listed_name(file.dos_name);
        // A file of the line gets the names in the code page of the line; the
        // terminal shows them in its own.
        listing += context.output_name.empty() ? dos::cp850_to_utf8(shown) : shown;
        listing += "\r\n";
    }
    if (listing.empty()) throw Refusal("File not found");
    write_all(context.io.out, listing, context.output_name);
    return 0;
}

bool confirm_all(const Context& context) {
    write_all(context.io.err, "All files in directory will be deleted!\nAre you sure (Y/N)? ");
    std::optional<std::string> answer = read_line(context.io.in);
    return answer && !answer->empty() &&
           dos::cp850_upper(static_cast<unsigned char>((*answer)[0])) == 'Y';
}

// The files that "DEL pattern" removes, from the current directory's
// matching files; every rule of which files a name stands for is here.
std::vector<FileEntry> files_to_delete(const std::string& pattern) {
    return matching_files(".", pattern);
}

int del(const Context& context, std::string_view tail) {
    std::vector<std::string> words = tail_words(tail);
    if (words.empty()) throw Refusal("Required parameter missing");
    if (words.size() > 1) throw Refusal("Too many parameters - " + words[1]);
    std::string pattern = only_here(words[0]);
    if (pattern[0] == '/') throw Refusal("Invalid switch - " + pattern);
    if (matches_every_name(pattern) && !confirm_all(context)) return 1;

    std::vector<FileEntry> files = files_to_delete(pattern);
    if (files.empty()) throw Refusal("File not found");
    int status = 0;
    for (const FileEntry& file : files) {
        if (unlink(file.host_name.c_str()) == 0) {
            dos::note_removed(file.host_name);
        } else {
            write_all(context.io.err,
                      "Access denied - " + dos::cp850_to_utf8(file.dos_name) + "\n");
            status = 1;
        }
    }
    return status;
}

constexpr Builtin builtins[] = {
    {"DIR", dir},
    {"DEL", del},
};

}  // namespace

const Builtin* find_builtin(std::string_view word) {
    for (const Builtin& builtin : builtins) {
        if (dos::equal_nocase(builtin.name, word)) return &builtin;
    }
    return nullptr;
}

}  // namespace command
