// SPDX-License-Identifier: GPL-2.0-or-later
// The host directories as the interpreter sees them: only names that DOS
// could hold, found without regard to case.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drives.h"

namespace command {

using FileEntry = dos::HostFile;

// Regular files of host directory `dir` (symbolic links count as what they
// point at) with names that DOS could hold and that match the DOS pattern,
// in name order ignoring case. Empty when the directory cannot be read.
std::vector<FileEntry> matching_files(const std::string& dir, std::string_view pattern);

// DOS's read-only attribute: no write bit for the owner. The interpreter
// leaves a read-only file as it is, whoever runs the line.
bool read_only(const struct stat& st);

// A pattern that every name DOS could hold matches ("*.*", "????????.???",
// "*?.*"): deleting by it empties the directory.
bool matches_every_name(std::string_view pattern);

// The DOS devices. A name stands for one whatever its case, its extension
// and its directory ("nul", "Con.Txt", "C:\DOOM\NUL.TXT", "LPT1:"); it is
// never a file.
enum class Device { Null, Console, Other };
std::optional<Device> device_of(std::string_view dos_name);

// A name of the 8.3 shape: one to eight characters, then at most a dot and
// one to three characters with no dot.
bool short_name(std::string_view name);

// The name as DOS lists it: a valid 8.3 name in upper case, any other name
// as it is spelt.
std::string listed_name(std::string_view dos_name);

// The non-empty entries of a host PATH value, in order.
std::vector<std::string> path_directories(std::string_view path);

// The extension of a name with its dot, in upper case (".EXE"); "" for none.
std::string extension_upper(std::string_view name);

// Host path of a file named on the command line: a DOS path with a drive or a
// backslash through the drive mapping, a bare name in the current directory
// (an existing entry found without regard to case, else the name as written).
// Raises Refusal for a name that DOS could not hold.
std::string host_file(std::string_view dos_name);

}  // namespace command
