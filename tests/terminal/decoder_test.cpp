// SPDX-License-Identifier: GPL-2.0-or-later
// The input decoder on tables of reads: what curses gives, read by read, and
// the inputs that come out, with the time of each read given.
#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "terminal/decoder.h"

namespace {

using forms::Input;
using forms::Key;
using terminal::Decoder;
using terminal::Read;
using namespace std::chrono_literals;

// A read at a time in milliseconds from the start.
struct At {
    Read read;
    int ms = 0;
};

std::string describe(const Input& in) {
    switch (in.type) {
        case Input::Type::Key:
            if (in.key == Key::Char) return "char " + std::to_string(in.ch) + (in.alt ? " alt" : "");
            return "key " + std::to_string(static_cast<int>(in.key));
        case Input::Type::Press:
            return "press " + std::to_string(in.row) + "," + std::to_string(in.col) + " x" +
                   std::to_string(in.clicks);
        case Input::Type::Release:
            return "release " + std::to_string(in.row) + "," + std::to_string(in.col);
        case Input::Type::Click:
            return "click";
        case Input::Type::Redraw:
            return "redraw";
        case Input::Type::Quit:
            return "quit " + std::to_string(in.signal);
    }
    return "?";
}

std::string key(Key k) {
    return describe(Input::key_of(k));
}

// Characters, one read each, at the same moment.
std::vector<At> chars(const std::wstring& s, int ms = 0) {
    std::vector<At> reads;
    for (wchar_t c : s) reads.push_back({Read::chr(static_cast<wint_t>(c)), ms});
    return reads;
}

std::vector<At> operator+(std::vector<At> a, const std::vector<At>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<At> idle = {{Read::idle()}};

std::vector<At> code(int c) {
    return {{Read::code(c)}};
}

// An SGR report "ESC [ < b ; x ; y M" (press) or "m" (release), as curses
// gives it: the code for its start, then its characters.
std::vector<At> sgr(const std::wstring& rest, int ms = 0) {
    return std::vector<At>{{Read::code(terminal::sgr_mouse_code), ms}} + chars(rest, ms);
}

std::vector<std::string> run(const std::vector<At>& reads) {
    Decoder d;
    const auto start = Decoder::Clock::time_point{} + 1h;
    std::vector<std::string> out;
    for (const auto& r : reads) {
        for (const Input& in : d.feed(r.read, start + std::chrono::milliseconds(r.ms)))
            out.push_back(describe(in));
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<At> reads;
    std::vector<std::string> inputs;
};

TEST(Decoder, Table) {
    const std::vector<Case> cases = {
        {"arrows and pages", code(KEY_UP) + code(KEY_DOWN) + code(KEY_LEFT) + code(KEY_RIGHT) +
                                 code(KEY_PPAGE) + code(KEY_NPAGE),
         {key(Key::Up), key(Key::Down), key(Key::Left), key(Key::Right), key(Key::PageUp),
          key(Key::PageDown)}},
        {"home and end, keypad forms too",
         code(KEY_HOME) + code(KEY_END) + code(KEY_A1) + code(KEY_C1) + code(KEY_A3) + code(KEY_C3),
         {key(Key::Home), key(Key::End), key(Key::Home), key(Key::End), key(Key::PageUp),
          key(Key::PageDown)}},
        {"function keys", code(KEY_F(6)) + code(KEY_F(18)) + code(KEY_F(1)) + code(KEY_BTAB),
         {key(Key::F6), key(Key::ShiftF6), key(Key::BackTab)}},
        {"editing keys", code(KEY_BACKSPACE) + code(KEY_DC) + code(KEY_ENTER),
         {key(Key::Backspace), key(Key::Delete), key(Key::Enter)}},
        {"control characters", chars(L"\r\n\t\b\x7f\x01"),
         {key(Key::Enter), key(Key::Enter), key(Key::Tab), key(Key::Backspace),
          key(Key::Backspace)}},
        {"Ctrl+C ends the program", chars(L"\x03"), {"quit " + std::to_string(SIGINT)}},
        {"printable characters in code page 850", chars(L"a\u00e9\u2591"),
         {"char 97", "char 130", "char 176"}},
        {"no code page 850 byte: 0, to be refused", chars(L"\u20ac\u4e2d"), {"char 0", "char 0"}},
        {"Alt+letter: Escape and the letter at once", chars(L"\x1by\x1bN"),
         {"char 121 alt", "char 78 alt"}},
        {"Escape alone, once nothing more comes", chars(L"\x1b") + idle + chars(L"y"),
         {key(Key::Escape), "char 121"}},
        {"Escape before a key code is two keys", chars(L"\x1b") + code(KEY_UP),
         {key(Key::Escape), key(Key::Up)}},
        {"Escape twice", chars(L"\x1b\x1b") + idle, {key(Key::Escape), key(Key::Escape)}},
        {"a resize", code(KEY_RESIZE), {"redraw"}},
        {"unknown key codes are dropped", code(KEY_F(12)) + code(KEY_MOUSE) + chars(L"k"),
         {"char 107"}},
        {"SGR press and release, 1-based", sgr(L"0;13;6M") + sgr(L"0;13;6m"),
         {"press 5,12 x1", "release 5,12"}},
        {"released elsewhere: both as they came", sgr(L"0;3;4M") + sgr(L"0;9;7m"),
         {"press 3,2 x1", "release 6,8"}},
        {"modifiers keep the left button", sgr(L"4;2;2M") + sgr(L"16;2;2m"),
         {"press 1,1 x1", "release 1,1"}},
        {"other buttons, drag and the wheel are not it",
         sgr(L"2;5;5M") + sgr(L"2;5;5m") + sgr(L"32;6;5M") + sgr(L"64;5;5M") + sgr(L"65;5;5M") +
             chars(L"k"),
         {"char 107"}},
        {"a report split over reads", sgr(L"0;4;") + idle + chars(L"2M"), {"press 1,3 x1"}},
        {"a broken report is dropped; what cannot be part of one is read",
         sgr(L"0;4x") + chars(L"k") + sgr(L"0;1;1;1M") + chars(L"j"),
         {"char 120", "char 107", "char 106"}},
        {"a report that never ends is dropped",
         sgr(L"0;" + std::wstring(30, L'1')) + chars(L"k"), {"char 107"}},
        {"a double click: two presses on one cell within 400 ms",
         sgr(L"0;3;3M", 0) + sgr(L"0;3;3m", 50) + sgr(L"0;3;3M", 300) + sgr(L"0;3;3m", 320),
         {"press 2,2 x1", "release 2,2", "press 2,2 x2", "release 2,2"}},
        {"too slow for a double click", sgr(L"0;3;3M", 0) + sgr(L"0;3;3M", 401),
         {"press 2,2 x1", "press 2,2 x1"}},
        {"another cell is no double click", sgr(L"0;3;3M", 0) + sgr(L"0;4;3M", 10),
         {"press 2,2 x1", "press 2,3 x1"}},
        {"a third press starts again",
         sgr(L"0;3;3M", 0) + sgr(L"0;3;3M", 10) + sgr(L"0;3;3M", 20) + sgr(L"0;3;3M", 30),
         {"press 2,2 x1", "press 2,2 x2", "press 2,2 x1", "press 2,2 x2"}},
        {"curses' own mouse events",
         std::vector<At>{{Read::mouse(4, 7, true, false)}, {Read::mouse(4, 7, false, true)}},
         {"press 4,7 x1", "release 4,7"}},
        {"a release alone from curses is a whole click",
         std::vector<At>{{Read::mouse(4, 7, false, true)}}, {"press 4,7 x1", "release 4,7"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.reads), c.inputs) << c.name;
    }
}

TEST(Decoder, ForgottenClicksStartAgain) {
    Decoder d;
    const auto t = Decoder::Clock::now();
    d.feed(Read::mouse(2, 2, true, true), t);
    d.forget_clicks();  // the screen moved meanwhile
    const auto out = d.feed(Read::mouse(2, 2, true, false), t + 10ms);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].clicks, 1);
}

}  // namespace
