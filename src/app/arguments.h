// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own command line: --help and --version, and nothing that
// changes what the program does.
#pragma once

#include <cstdio>
#include <optional>

namespace vorun {

// Acts on the arguments before anything touches the terminal or the drives.
// No arguments: nothing to do, std::nullopt, and the program starts. --help
// or --version: the usage or "vorun X.Y.Z" on `out`, status 0 (1 when it
// could not be written). Anything else: one line naming the first argument
// not understood and a hint at --help on `err`, status 2.
std::optional<int> handle_arguments(int argc, char** argv, std::FILE* out = stdout,
                                    std::FILE* err = stderr);

}  // namespace vorun
