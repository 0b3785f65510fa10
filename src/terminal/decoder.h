// SPDX-License-Identifier: GPL-2.0-or-later
// Input decoding: the bytes read from the terminal turned into the toolkit's
// inputs. No terminal and no clock of its own: the time of each read is
// given, so that double clicks and the lone Escape come out the same every
// time.
//
// Bytes are characters (UTF-8, or the locale's multibyte encoding), control
// keys, the key strings of a table (the terminal's terminfo entry and the
// common xterm and VT forms), and SGR ("ESC [ < b ; x ; y M") and X10
// ("ESC [ M b x y") mouse reports. A sequence that turns out bad costs only
// its own bytes: decoding goes on at the first byte that cannot belong to
// it, as if that byte had come alone. One that is cut off is held for at
// most `sequence_time`, then dropped (a lone Escape is the Escape key).
//
// Mouse inputs are in terminal cells (0-based); the backend moves them onto
// the screen.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"

namespace terminal {

struct KeyString {
    std::string bytes;
    forms::Key key;
};

class Decoder {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto double_click_time = std::chrono::milliseconds(400);
    static constexpr auto sequence_time = std::chrono::milliseconds(50);

    // `keys`: the terminal's own key strings (terminfo), tried before the
    // common xterm and VT forms (CSI and SS3 cursor keys, "ESC [ n ~").
    // `utf8`: the encoding is UTF-8; else the C library's (the locale's).
    explicit Decoder(std::vector<KeyString> keys = {}, bool utf8 = true);

    // The inputs that these bytes, read at `now`, complete.
    std::vector<forms::Input> feed(std::string_view bytes, Clock::time_point now);
    // When the bytes held back (a lone Escape, a cut-off sequence) are to be
    // given up on; nothing when none are held.
    std::optional<Clock::time_point> deadline() const;
    // Nothing more came by `now`: what is held back past its deadline is
    // decoded as it stands.
    std::vector<forms::Input> expire(Clock::time_point now);

    // The screen moved: a press after this is no second click of one before.
    void forget_clicks() { last_row_ = last_col_ = -1; }

  private:
    enum class Step { Done, More };
    void decode(bool final, Clock::time_point now, std::vector<forms::Input>& out);
    // Each decodes what starts at `at` and moves `at` past what it used, or
    // returns More (nothing used) when the bytes so far could still grow
    // into something longer.
    Step escape(std::size_t& at, bool final, Clock::time_point now,
                std::vector<forms::Input>& out);
    // Parts of an escape sequence: a key string of the table (nothing when
    // none fits), an SS3 or a CSI key, Alt with a character.
    std::optional<Step> table_key(std::size_t& at, bool final, std::vector<forms::Input>& out);
    Step ss3_sequence(std::size_t& at, std::vector<forms::Input>& out);
    Step csi_sequence(std::size_t& at, bool final, std::vector<forms::Input>& out);
    Step alt_key(std::size_t& at, bool final, std::vector<forms::Input>& out);
    // Held while more may come; else the rest dropped, cut off for good.
    Step cut_off(std::size_t& at, bool final);
    Step sgr_report(std::size_t& at, bool final, Clock::time_point now,
                    std::vector<forms::Input>& out);
    Step x10_report(std::size_t& at, bool final, Clock::time_point now,
                    std::vector<forms::Input>& out);
    Step character(std::size_t& at, bool final, bool alt, std::vector<forms::Input>& out);
    void mouse(int button, int row, int col, bool up, Clock::time_point now,
               std::vector<forms::Input>& out);
    void press(int row, int col, Clock::time_point now, std::vector<forms::Input>& out);

    std::vector<KeyString> keys_;
    bool utf8_ = true;
    std::string held_;  // bytes that may be the start of a longer sequence
    Clock::time_point held_since_{};
    int last_row_ = -1, last_col_ = -1;  // the last press that may start a double click
    Clock::time_point last_press_{};
};

}  // namespace terminal
