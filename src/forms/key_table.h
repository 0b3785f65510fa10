// SPDX-License-Identifier: GPL-2.0-or-later
// Key bindings as data: each control kind, the form and the toolkit keep a
// small table of keys and the actions they stand for.
#pragma once

#include <optional>

#include "forms/backend.h"

namespace forms {

template <class Action>
struct KeyBinding {
    Key key;
    unsigned char ch;  // Key::Char only
    Action action;
};

// The action bound to a plain key (no Alt), if any.
template <class Action, std::size_t N>
std::optional<Action> bound_action(const KeyBinding<Action> (&table)[N], const Input& in) {
    if (in.type != Input::Type::Key || in.alt) return std::nullopt;
    for (const auto& b : table)
        if (b.key == in.key && (b.key != Key::Char || b.ch == in.ch)) return b.action;
    return std::nullopt;
}

}  // namespace forms
