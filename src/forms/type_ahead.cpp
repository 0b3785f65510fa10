// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/type_ahead.h"

#include <array>

#include "dos/cp850.h"
#include "dos/terminal.h"

namespace forms {

namespace {

// Code page 850 in upper case, looked up once per character compared.
const std::array<unsigned char, 256>& upper_table() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[c] = dos::cp850_upper(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

}  // namespace

bool is_search_letter(const Input& in) {
    if (in.type != Input::Type::Key || in.key != Key::Char || in.alt) return false;
    const unsigned char c = in.ch;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    // The accented letters: those with a case.
    return c >= 128 && (dos::cp850_upper(c) != c || dos::cp850_lower(c) != c);
}

bool begins_with(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    const auto& upper = upper_table();
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper[static_cast<unsigned char>(name[i])] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

std::optional<TypeAhead::Search> TypeAhead::typed(unsigned char letter, Clock::time_point at) {
    if (!last_ || at - *last_ > pause) {
        prefix_.clear();
        failed_ = false;
    }
    last_ = at;
    if (failed_) return std::nullopt;
    const char up = static_cast<char>(dos::cp850_upper(letter));
    // One letter, or the same letter again and again: the next entry that
    // begins with it.
    same_ = prefix_.empty() || (same_ && up == prefix_[0]);
    prefix_ += up;
    if (same_) return Search{std::string_view(prefix_).substr(0, 1), true};
    return Search{prefix_, false};
}

void TypeAhead::not_found() {
    failed_ = true;
    dos::beep();
}

}  // namespace forms
