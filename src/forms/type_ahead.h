// SPDX-License-Identifier: GPL-2.0-or-later
// Finding a list entry by typing its first letters. A letter or digit goes to
// the next entry that begins with it, ignoring case and wrapping around; the
// letters typed within a second of each other spell a prefix, searched from
// the current entry on (that entry included), except that the same letter
// typed again goes on to the next entry beginning with it. When nothing
// begins so, one beep, and the letters that follow search nothing until a
// pause of a second: a paste into a list costs one search. Only that pause
// ends a run of letters; other keys between them do not.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "forms/backend.h"
#include "forms/clock.h"

namespace forms {

// A letter or digit of code page 850 typed without Alt.
bool is_search_letter(const Input& in);

class TypeAhead {
  public:
    static constexpr std::chrono::seconds pause{1};

    // The entry that the letter typed at `at` goes to in a list of `count`
    // entries whose current one is `current` (-1: none); `name(i)` is the text
    // entry i begins with. Nothing when no entry begins with what was typed
    // (it beeps) or an earlier letter of the same run found nothing.
    template <class Name>
    std::optional<int> go(unsigned char letter, Clock::time_point at, int current, int count,
                          const Name& name);

  private:
    // What to look for: the prefix and where to start, or nothing.
    struct Search {
        std::string_view prefix;
        bool after_current;  // from the entry after the current one
    };
    std::optional<Search> typed(unsigned char letter, Clock::time_point at);
    void not_found();

    std::string prefix_;  // upper case
    std::optional<Clock::time_point> last_;
    bool failed_ = false;
    bool same_ = true;  // every letter of the prefix the same
};

// Whether `name` begins with `prefix` (upper case), ignoring case.
bool begins_with(std::string_view name, std::string_view prefix);

template <class Name>
std::optional<int> TypeAhead::go(unsigned char letter, Clock::time_point at, int current, int count,
                                 const Name& name) {
    const auto search = typed(letter, at);
    if (!search) return std::nullopt;
    const int start = search->after_current ? current + 1 : std::max(current, 0);
    for (int n = 0; n < count; ++n) {
        const int i = (start + n) % count;
        if (begins_with(name(i), search->prefix)) return i;
    }
    not_found();
    return std::nullopt;
}

}  // namespace forms
