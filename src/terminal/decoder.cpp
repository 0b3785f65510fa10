// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>
#include <csignal>

#include "dos/cp850.h"

namespace terminal {

static_assert(sgr_mouse_code > KEY_MAX, "the SGR report code must be no curses key");

namespace {

using forms::Input;
using forms::Key;

struct CodeBinding {
    int code;
    Key key;
};

constexpr CodeBinding key_codes[] = {
    {KEY_UP, Key::Up},       {KEY_DOWN, Key::Down},     {KEY_LEFT, Key::Left},
    {KEY_RIGHT, Key::Right}, {KEY_PPAGE, Key::PageUp},  {KEY_NPAGE, Key::PageDown},
    {KEY_HOME, Key::Home},   {KEY_END, Key::End},       {KEY_BACKSPACE, Key::Backspace},
    {KEY_DC, Key::Delete},   {KEY_BTAB, Key::BackTab},  {KEY_ENTER, Key::Enter},
    {KEY_F(6), Key::F6},     {KEY_F(18), Key::ShiftF6}, {KEY_A1, Key::Home},
    {KEY_C1, Key::End},      {KEY_A3, Key::PageUp},     {KEY_C3, Key::PageDown},
};

struct CharBinding {
    wint_t ch;
    Key key;
};

constexpr CharBinding control_chars[] = {
    {L'\r', Key::Enter}, {L'\n', Key::Enter},   {L'\t', Key::Tab},
    {8, Key::Backspace}, {127, Key::Backspace},
};

constexpr wint_t ctrl_c = 3, escape = 27;
constexpr int longest_report = 24;
// Modifier bits of an SGR report's button number (Shift, Meta, Ctrl): still
// the left button. Motion (32), the wheel (64) and other buttons are not.
constexpr int modifier_bits = 4 | 8 | 16;

bool printable(wint_t c) {
    return c >= 32 && c != 127;
}

bool part_of_report(wint_t c) {
    return (c >= L'0' && c <= L'9') || c == L';' || c == L'M' || c == L'm';
}

}  // namespace

std::vector<Input> Decoder::feed(const Read& read, Clock::time_point now) {
    std::vector<Input> out;
    if (in_report_ || dropping_) {
        if (read.kind == Read::Kind::Idle) return out;  // the rest is on its way
        const bool report_like = read.kind == Read::Kind::Char && part_of_report(read.value);
        if (in_report_ && read.kind == Read::Kind::Char && report_char(read.value, now, out))
            return out;
        // A broken report: what is left of it is dropped, and the first
        // thing that cannot belong to one is read as itself.
        in_report_ = false;
        dropping_ = report_like && read.value != L'M' && read.value != L'm';
        if (report_like) return out;
    }
    if (escape_) {
        escape_ = false;
        // Alt sends Escape and the key at once; anything else after an
        // Escape is a key of its own.
        if (read.kind == Read::Kind::Char && printable(read.value)) {
            std::vector<Input> key;
            decode_char(read.value, key);
            if (key.size() == 1 && key[0].key == Key::Char) {
                out.push_back(Input::char_of(key[0].ch, true));
                return out;
            }
        }
        out.push_back(Input::key_of(Key::Escape));
    }
    decode(read, now, out);
    return out;
}

void Decoder::decode(const Read& read, Clock::time_point now, std::vector<Input>& out) {
    switch (read.kind) {
        case Read::Kind::Idle:
            return;
        case Read::Kind::Char:
            decode_char(read.value, out);
            return;
        case Read::Kind::Code:
            decode_code(static_cast<int>(read.value), out);
            return;
        case Read::Kind::Mouse:
            // Where press and release came together, curses may give only the
            // release: it is a whole click then.
            if (read.press || (read.release && !button_down_)) press(read.row, read.col, now, out);
            if (read.release) release(read.row, read.col, out);
            return;
    }
}

void Decoder::decode_char(wint_t c, std::vector<Input>& out) {
    for (const auto& b : control_chars) {
        if (b.ch == c) {
            out.push_back(Input::key_of(b.key));
            return;
        }
    }
    if (c == ctrl_c) {
        out.push_back(Input::quit_of(SIGINT));
        return;
    }
    if (c == escape) {
        escape_ = true;
        return;
    }
    if (!printable(c)) return;
    const auto b = dos::unicode_to_cp850(static_cast<char32_t>(c));
    // A character with no printable code page 850 byte comes as 0, to be refused.
    out.push_back(Input::char_of(b && printable(*b) ? *b : 0));
}

void Decoder::decode_code(int code, std::vector<Input>& out) {
    if (code == KEY_RESIZE) {
        out.push_back(Input{Input::Type::Redraw});
        return;
    }
    if (code == sgr_mouse_code) {
        in_report_ = true;
        fields_[0] = fields_[1] = fields_[2] = 0;
        field_ = 0;
        report_length_ = 0;
        return;
    }
    for (const auto& b : key_codes) {
        if (b.code == code) {
            out.push_back(Input::key_of(b.key));
            return;
        }
    }
}

bool Decoder::report_char(wint_t c, Clock::time_point now, std::vector<Input>& out) {
    if (++report_length_ > longest_report) return false;
    if (c >= L'0' && c <= L'9') {
        fields_[field_] = std::min(fields_[field_] * 10 + static_cast<int>(c - L'0'), 100000);
        return true;
    }
    if (c == L';' && field_ < 2) {
        ++field_;
        return true;
    }
    if ((c != L'M' && c != L'm') || field_ != 2) return false;
    in_report_ = false;
    if ((fields_[0] & ~modifier_bits) != 0) return true;  // another button, motion, the wheel
    const int row = fields_[2] - 1, col = fields_[1] - 1;
    if (c == L'M') {
        press(row, col, now, out);
    } else {
        release(row, col, out);
    }
    return true;
}

void Decoder::press(int row, int col, Clock::time_point now, std::vector<Input>& out) {
    button_down_ = true;
    int clicks = 1;
    if (row == last_row_ && col == last_col_ && now - last_press_ <= double_click_time) {
        clicks = 2;
        forget_clicks();  // a third press starts again
    } else {
        last_row_ = row;
        last_col_ = col;
        last_press_ = now;
    }
    out.push_back(Input::press_at(row, col, clicks));
}

void Decoder::release(int row, int col, std::vector<Input>& out) {
    button_down_ = false;
    out.push_back(Input::release_at(row, col));
}

}  // namespace terminal
