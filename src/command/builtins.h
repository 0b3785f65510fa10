// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that the interpreter carries out itself.
#pragma once

#include <string>
#include <string_view>

#include "command/streams.h"

namespace command {

struct Context {
    Streams io;
    // The file of the line's that io.out writes to, as the line names it;
    // empty when the output is the caller's own.
    std::string output_name;
};

struct Builtin {
    std::string_view name;
    int (*run)(const Context& context, std::string_view tail);
};

// The built-in command named `word` (case ignored), if there is one.
const Builtin* find_builtin(std::string_view word);

}  // namespace command
