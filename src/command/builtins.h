// The commands that the interpreter carries out itself.
#pragma once

#include <string_view>

namespace command {

struct Context {
    bool output_redirected = false;  // standard output goes to a file of the line's
};

struct Builtin {
    std::string_view name;
    int (*run)(const Context& context, std::string_view tail);
};

// The built-in command named `word` (case ignored), if there is one.
const Builtin* find_builtin(std::string_view word);

}  // namespace command
