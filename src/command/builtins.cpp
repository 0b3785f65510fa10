// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/builtins.h"

#include <sys/stat.h>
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

// A link is read-only when the file it points at is.
bool read_only_file(const FileEntry& file) {
    struct stat st {};
    return stat(file.host_name.c_str(), &st) == 0 && read_only(st);
}

// DEL's rules, given the files of the current directory that its pattern
// matched, in name order. A pattern deletes every one of them. A name without
// wildcards means one file: where several host files have that DOS name, the
// one spelt exactly so, else the first. A read-only file is kept, and said
// to be so; the status is then 1.
int delete_matched(const Context& context, std::string_view pattern,
                   const std::vector<FileEntry>& matched) {
    if (matched.empty()) throw Refusal("File not found");
    std::vector<const FileEntry*> chosen;
    if (pattern.find_first_of("*?") != std::string_view::npos) {
        for (const FileEntry& file : matched) chosen.push_back(&file);
    } else {
        chosen.push_back(&matched.front());
        for (const FileEntry& file : matched) {
            if (file.dos_name == pattern) chosen.front() = &file;
        }
    }
    int status = 0;
    for (const FileEntry* file : chosen) {
        if (!read_only_file(*file) && unlink(file->host_name.c_str()) == 0) {
            dos::note_removed(file->host_name);
        } else {
            write_all(context.io.err,
                      "Access denied - " + dos::cp850_to_utf8(file->dos_name) + "\n");
            status = 1;
        }
    }
    return status;
}

int del(const Context& context, std::string_view tail) {
    std::vector<std::string> words = tail_words(tail);
    if (words.empty()) throw Refusal("Required parameter missing");
    if (words.size() > 1) throw Refusal("Too many parameters - " + words[1]);
    std::string pattern = only_here(words[0]);
    if (pattern[0] == '/') throw Refusal("Invalid switch - " + pattern);
    // A device is no file, whatever the host holds under its name.
    if (device_of(pattern)) throw Refusal("Access denied - " + pattern);
    if (matches_every_name(pattern) && !confirm_all(context)) return 1;
    return delete_matched(context, pattern, matching_files(".", pattern));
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
