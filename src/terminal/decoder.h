// SPDX-License-Identifier: GPL-2.0-or-later
// Input decoding: what curses reads from the terminal (characters, key codes,
// the bytes of SGR mouse reports, mouse events) turned into the toolkit's
// inputs. No terminal and no clock of its own: the time of each read is
// given, so that double clicks come out the same every time.
//
// Mouse inputs are in terminal cells (0-based); the backend moves them onto
// the screen.
#pragma once

#include <chrono>
#include <cwchar>
#include <vector>

#include "forms/backend.h"

namespace terminal {

// The code the backend makes curses return for "ESC [ <", the start of an SGR
// mouse report; the rest of the report comes as characters.
inline constexpr int sgr_mouse_code = 01000;

// One read from curses.
struct Read {
    enum class Kind {
        Char,   // a character: value is its Unicode code point
        Code,   // a curses key code (KEY_UP ..., KEY_RESIZE, sgr_mouse_code)
        Mouse,  // a mouse event curses decoded itself: row, col, press, release
        Idle,   // nothing more to read for now
    };
    Kind kind = Kind::Idle;
    wint_t value = 0;
    int row = 0, col = 0;
    bool press = false, release = false;

    static Read chr(wint_t c) { return {Kind::Char, c}; }
    static Read code(int c) { return {Kind::Code, static_cast<wint_t>(c)}; }
    static Read mouse(int row, int col, bool press, bool release) {
        return {Kind::Mouse, 0, row, col, press, release};
    }
    static Read idle() { return {}; }
};

class Decoder {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto double_click_time = std::chrono::milliseconds(400);

    // The inputs that this read completes (often none or one). KEY_RESIZE
    // comes out as Input::Type::Redraw.
    std::vector<forms::Input> feed(const Read& read, Clock::time_point now);

    // The screen moved: a press after this is no second click of one before.
    void forget_clicks() { last_row_ = last_col_ = -1; }

  private:
    void decode(const Read& read, Clock::time_point now, std::vector<forms::Input>& out);
    void decode_char(wint_t c, std::vector<forms::Input>& out);
    void decode_code(int code, std::vector<forms::Input>& out);
    // A character of an SGR report's rest "b;x;y" and M (press) or m (release);
    // false when it cannot belong to one (the report is dropped).
    bool report_char(wint_t c, Clock::time_point now, std::vector<forms::Input>& out);
    void press(int row, int col, Clock::time_point now, std::vector<forms::Input>& out);
    void release(int row, int col, std::vector<forms::Input>& out);

    bool escape_ = false;  // an Escape that may be the start of Alt+key
    bool in_report_ = false;
    bool dropping_ = false;  // the rest of a broken report
    int fields_[3] = {0, 0, 0};
    int field_ = 0;
    int report_length_ = 0;
    bool button_down_ = false;
    int last_row_ = -1, last_col_ = -1;  // the last press that may start a double click
    Clock::time_point last_press_{};
};

}  // namespace terminal
