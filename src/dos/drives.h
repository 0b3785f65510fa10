// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS view of the host's file system: drives mapped to host directories,
// each with a current directory; DOS paths ("C:\home\ann\doom"); only names
// that DOS could hold; patterns and look-ups that ignore case.
//
// Drive C: is the host root unless VORUN_DRIVES says otherwise; VORUN_DRIVES
// adds or replaces drives ("A=/media/floppy;D=/media/cdrom"). A drive is not
// ready when its host directory does not exist or cannot be read.
//
// All names and paths here are code page 850 strings.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

class Drives {
  public:
    // Drives from a VORUN_DRIVES value (empty: only C: = /), the current drive
    // and directory from the host working directory `cwd`. A `cwd` that has no
    // DOS path on them gets a drive of its own, the first free letter from D:
    // up, with `cwd` as its root. Only when no letter is free is the current
    // drive the first one and `holds_cwd()` false.
    Drives(std::string_view vorun_drives, const std::string& host_cwd);

    // The view for this process, made once from VORUN_DRIVES and getcwd().
    static Drives& system();
    // Tests install their own view; nullptr goes back to the system's.
    static void install(Drives* drives);

    bool holds_cwd() const { return holds_cwd_; }

    // Mapped drive letters, upper case, in letter order.
    std::vector<char> letters() const;
    bool mapped(char letter) const;
    std::string host_root(char letter) const;  // "" when not mapped

    // Ready: mapped, and its host directory exists and can be read.
    bool ready(char letter) const;

    char current_drive() const { return current_; }
    // The drive's current directory as a full DOS path ("C:\home\ann").
    // Raises "Disk not ready" for a drive that is not mapped.
    std::string current_dir(char letter) const;

    // A full DOS path for `path` ("c:", "C:", "C:\x\..\Y", "WADS" relative to
    // the current directory of the current drive): upper-case drive letter,
    // backslashes, no "." or "..", no trailing backslash except the root's.
    // A drive alone means that drive's current directory. Raises "Disk not
    // ready" for a drive that is not mapped.
    std::string full_path(std::string_view path) const;

    // The host path of a DOS path; raises "Disk not ready" for a drive that is
    // not mapped. Each name is looked up without regard to case in the
    // directory that holds it; a name not found is kept as written. Raises
    // "Path not found" for a name that DOS could not hold (".ssh", "a b").
    std::string host_path(std::string_view dos_path) const;

    // The DOS path of a host path, on the drive whose root holds it (the
    // longest matching root), if some drive does and every name in it is one
    // that DOS could hold.
    std::optional<std::string> dos_path(const std::string& host_path) const;

    // Subdirectory names of a directory, valid DOS names only, in name order
    // ignoring case. Raises "Disk not ready" when the drive is not ready and
    // "Path not found" when the directory does not exist or cannot be read.
    std::vector<std::string> subdirectories(std::string_view dos_path) const;

    // Regular files (normal, read-only, archive; a dot-name counts as hidden)
    // of a directory whose names match `pattern`, in name order ignoring case.
    // Errors as for subdirectories.
    std::vector<std::string> files(std::string_view dos_path, std::string_view pattern) const;

  private:
    // The current drive and directory from the absolute host working
    // directory `host_cwd`; left as they are when it has no DOS path and no
    // letter is free for a drive of its own.
    void hold_cwd(const std::string& host_cwd);

    struct Drive {
        std::string root;     // host directory, no trailing slash except "/"
        std::string current;  // current directory, DOS path without drive ("\home\ann")
    };
    std::map<char, Drive> drives_;
    char current_ = 'C';
    bool holds_cwd_ = false;
};

// While one lives, a directory that the lists read is read from the host
// once and its entries kept for the next list of the same directory, as long
// as the directory has not changed since: a directory list and the file list
// that follows it in the same change read it once between them. The entries
// are dropped when the last scope ends.
class ListingScope {
  public:
    ListingScope();
    ~ListingScope();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;
};

// While one lives, the look-ups of names in a host directory (host_name_in,
// matching_host_files) share one read of it, kept in step with the files
// that this program creates and removes there (note_created, note_removed),
// and taken again when the directory has been changed otherwise. The
// start-up's game-presence test holds one over its interpreter calls. The
// read is dropped when the last scope ends.
class LookupScope {
  public:
    LookupScope();
    ~LookupScope();
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;
};

// This program has made, or removed, the file at `host_path`.
void note_created(const std::string& host_path);
void note_removed(const std::string& host_path);

// A file of a host directory, by both its names.
struct HostFile {
    std::string host_name;  // as the host spells it
    std::string dos_name;   // the same name in code page 850
};

// Regular files of host directory `dir` (a link counts as what it points at)
// whose DOS names match `pattern`, in name order. Only the names that can
// match are converted to DOS names. Empty when the directory cannot be read.
std::vector<HostFile> matching_host_files(const std::string& dir, std::string_view pattern);

// A name that DOS could hold: no blank or control character, none of
// " * + , / : ; < = > ? [ \ ] |, not beginning with a dot, and not empty.
// The name is code page 850, so every character is representable.
bool valid_dos_name(std::string_view name);

// The code page 850 form of a host name that DOS could hold.
std::optional<std::string> dos_name(std::string_view host_name);

// Name order ignoring case; names that differ only in case keep a fixed order.
bool name_order(std::string_view a, std::string_view b);

// The host name in host directory `dir` that a DOS name stands for: the one
// spelt exactly so, else the first in name order that matches ignoring case,
// else the name as written (in UTF-8).
std::string host_name_in(const std::string& dir, std::string_view dos_name);

// The drive letter, in upper case, of a name that starts with one and a
// colon ("c:\\DOOM", "D:"), mapped or not.
std::optional<char> drive_of(std::string_view name);

// DOS wildcard matching, ignoring case: "*" and "?" as DOS 6 matches them
// ("*.WAD", "*.*" matches names without a dot too, "DOOM?.EXE").
bool matches(std::string_view pattern, std::string_view name);

}  // namespace dos
