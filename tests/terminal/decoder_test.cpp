// SPDX-License-Identifier: GPL-2.0-or-later
// The input decoder on tables of reads: the bytes of each read from the
// terminal, with its time, and the inputs that come out.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "terminal/decoder.h"

namespace {

using forms::Input;
using forms::Key;
using terminal::Decoder;
using namespace std::chrono_literals;

// One read at a time in milliseconds from the start; no bytes: nothing came
// by then (the wait for more timed out).
struct At {
    // May hold several sequences, or only the first part of one.
    std::string bytes;
    // Left out by the cases with a single read, which then comes at 0 ms.
    int ms = 0;
};

// Inputs are compared as text, so that a failed case prints lists a person can read. Only the
// fields named for a type are compared: a release, for one, says nothing of its click count.
std::string describe(const Input& in) {
    switch (in.type) {
        case Input::Type::Key:
            // The alt flag shows on characters only: Alt+y gives "char 121 alt". On another key it
            // leaves no trace in the text.
            if (in.key == Key::Char) return "char " + std::to_string(in.ch) + (in.alt ? " alt" : "");
            return "key " + std::to_string(static_cast<int>(in.key));
        case Input::Type::Press:
            return "press " + std::to_string(in.row) + "," + std::to_string(in.col) + " x" +
                   std::to_string(in.clicks);
        case Input::Type::Release:
            return "release " + std::to_string(in.row) + "," + std::to_string(in.col);
        case Input::Type::Wheel:
            // The sign of the steps is the direction: -1 for button 64 (up), 1 for button 65
            // (down).
            return "wheel " + std::to_string(in.row) + "," + std::to_string(in.col) + " " +
                   std::to_string(in.steps);
        case Input::Type::Click:
            return "click";
        case Input::Type::Redraw:
            return "redraw";
        case Input::Type::Quit:
            return "quit " + std::to_string(in.signal);
    }
    // Reached only by a type that has no case above.
    return "?";
}

// Goes through describe() as the real output does, so the table needs no numeric values of Key.
std::string key(Key k) {
    return describe(Input::key_of(k));
}

// By way of unsigned char, so that a byte above 127 would not print as a negative number. "abc"
// gives "char 97", "char 98", "char 99".
std::vector<std::string> chars(const std::string& ascii) {
    std::vector<std::string> out;
    for (char c : ascii) out.push_back("char " + std::to_string(static_cast<unsigned char>(c)));
    return out;
}

// Takes the left list by value and appends to that copy. A bare braced list cannot be an operand,
// which is why the table spells out std::vector<std::string> beside chars().
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each call makes its own decoder, so no half-read sequence or earlier click passes from one case
// to the next. The outputs of all reads are joined in order; the list does not tell which read
// gave an input.
std::vector<std::string> run(const std::vector<At>& reads,
                             const std::vector<terminal::KeyString>& keys = {}) {
    Decoder d(keys);
    // Times are made up from the table's milliseconds, so limits such as 50 and 400 ms do not
    // depend on how fast the test runs. Starting an hour in keeps every read apart from a default
    // time_point.
    const auto start = Decoder::Clock::time_point{} + 1h;
    std::vector<std::string> out;
    for (const auto& r : reads) {
        const auto now = start + std::chrono::milliseconds(r.ms);
        // An empty read stands for the passing of time alone and goes to expire(); feed() gets
        // only reads that have bytes.
        for (const Input& in : r.bytes.empty() ? d.expire(now) : d.feed(r.bytes, now))
            out.push_back(describe(in));
    }
    return out;
}

// In the table, {{"..."}} is one read at 0 ms; the name is printed when the case fails.
struct Case {
    const char* name;
    std::vector<At> reads;
    std::vector<std::string> inputs;
};

// Ctrl+C comes out as an input that carries the signal's number, in its place among the other
// inputs.
const std::string quit_int = "quit " + std::to_string(SIGINT);

// Mouse positions are 1-based with the column first in a report, but 0-based with the row first in
// the output: "<0;13;6M" is press 5,12. X10 reports add 32 to the button and 33 to the 0-based
// position: in "\033[M (&" the space is button 0, "(" (40) column 7 and "&" (38) row 5.
TEST(Decoder, Table) {
    // Some literals are cut in two, as in "\xd8" "7abc", because a hex escape swallows every hex
    // digit that follows it. In the SGR report that never ends, the decoder gives up after 32
    // bytes: the five of "\033[<0;" and 27 of the 40 digits vanish, and the other 13 come out as
    // "char 49".
    const std::vector<Case> cases = {
        {"cursor keys in both modes, pages",
         {{"\033[A\033[B\033[D\033[C\033OA\033OB\033OD\033OC\033[5~\033[6~"}},
         {key(Key::Up), key(Key::Down), key(Key::Left), key(Key::Right), key(Key::Up),
          key(Key::Down), key(Key::Left), key(Key::Right), key(Key::PageUp), key(Key::PageDown)}},
        {"home and end in their forms, Delete, Shift+Tab, keypad Enter",
         {{"\033[H\033[F\033OH\033OF\033[1~\033[4~\033[7~\033[8~\033[3~\033[Z\033OM"}},
         {key(Key::Home), key(Key::End), key(Key::Home), key(Key::End), key(Key::Home),
          key(Key::End), key(Key::Home), key(Key::End), key(Key::Delete), key(Key::BackTab),
          key(Key::Enter)}},
        {"F6 and Shift+F6; modifiers on other keys ignored; unknown keys dropped",
         {{"\033[17~\033[17;2~\033[1;5A\033[15~\033OP\033[1;2Pk"}},
         {key(Key::F6), key(Key::ShiftF6), key(Key::Up), "char 107"}},
        {"each form's own final bytes: no Shift+Tab by SS3, no Enter by CSI",
         {{"\033OZ\033[1;2Mk"}}, {"char 107"}},
        {"control characters", {{"\r\n\t\b\x7f\x01\x1a"}},
         {key(Key::Enter), key(Key::Enter), key(Key::Tab), key(Key::Backspace),
          key(Key::Backspace)}},
        {"Ctrl+C and Ctrl+\\ as bytes end the program", {{"\x03\x1c"}},
         {quit_int, "quit " + std::to_string(SIGQUIT)}},
        {"UTF-8 characters into code page 850", {{"a\xc3\xa9\xe2\x96\x91"}},
         {"char 97", "char 130", "char 176"}},
        {"no code page 850 byte: 0, to be refused", {{"\xe2\x82\xac\xe4\xb8\xad"}},
         {"char 0", "char 0"}},
        {"a character split over reads", {{"\xc3", 0}, {"\xa9", 5}}, {"char 130"}},
        {"a bad byte costs only itself: Ctrl+C in the same read still acts", {{"\xe9\x03"}},
         {quit_int}},
        {"a bad lead byte, then keys", {{"\xd8" "7abcdefghijklmnop\x03"}},
         chars("7abcdefghijklmnop") + std::vector<std::string>{quit_int}},
        {"stray continuation bytes, an overlong form, a surrogate", {{"\x80\xbf" "a\xc0\xaf" "b\xed\xa0\x80" "c"}},
         chars("abc")},
        {"four bytes: a whole one, an overlong one, one past U+10FFFF",
         {{"\xf0\x9f\x98\x80" "a\xf0\x8f\xbf\xbf" "b\xf4\x90\x80\x80" "c"}},
         std::vector<std::string>{"char 0"} + chars("abc")},
        {"a character cut off for good is dropped", {{"\xe2\x96", 0}, {"", 60}, {"k", 70}},
         {"char 107"}},
        {"Alt+letter: Escape and the letter at once", {{"\033y\033N\033\xc3\xa9"}},
         {"char 121 alt", "char 78 alt", "char 130 alt"}},
        {"Escape alone, once nothing more comes within 50 ms",
         {{"\033", 0}, {"", 49}, {"", 50}, {"y", 60}}, {key(Key::Escape), "char 121"}},
        {"Escape before a control key, and twice", {{"\033\r\033\033", 0}, {"", 50}},
         {key(Key::Escape), key(Key::Enter), key(Key::Escape), key(Key::Escape)}},
        {"a sequence split over reads", {{"\033[", 0}, {"1", 10}, {"7~", 20}}, {key(Key::F6)}},
        {"Alt+[ alone", {{"\033[", 0}, {"", 50}}, {"char 91 alt"}},
        {"a cut-off sequence is dropped; what comes later is itself",
         {{"\033[1;", 0}, {"", 50}, {"k", 60}}, {"char 107"}},
        {"a sequence broken by a control byte: the byte acts", {{"\033[1\x03" "k"}},
         {quit_int, "char 107"}},
        {"SGR press and release, 1-based", {{"\033[<0;13;6M\033[<0;13;6m"}},
         {"press 5,12 x1", "release 5,12"}},
        {"released elsewhere: both as they came", {{"\033[<0;3;4M\033[<0;9;7m"}},
         {"press 3,2 x1", "release 6,8"}},
        {"modifiers keep the left button", {{"\033[<4;2;2M\033[<16;2;2m"}},
         {"press 1,1 x1", "release 1,1"}},
        {"the wheel: 64 up, 65 down, in both kinds of report",
         {{"\033[<64;5;3M\033[<65;5;3M\033[M`%#\033[Ma%#"}},
         {"wheel 2,4 -1", "wheel 2,4 1", "wheel 2,4 -1", "wheel 2,4 1"}},
        {"other buttons and drags are not it",
         {{"\033[<2;5;5M\033[<2;5;5m\033[<32;6;5M\033[<1;5;5Mk"}}, {"char 107"}},
        {"X10 press and release", {{"\033[M (&\033[M#(&"}}, {"press 5,7 x1", "release 5,7"}},
        {"an SGR report split over reads", {{"\033[<0;4;", 0}, {"2M", 5}}, {"press 1,3 x1"}},
        {"a broken SGR report: only its own bytes go", {{"\033[<0;4xk\033[<0;1;1;1Mj"}},
         {"char 120", "char 107", "char 106"}},
        {"an SGR report cut off: the keys after it are read",
         {{"\033[<0;4", 0}, {"", 50}, {"k", 60}}, {"char 107"}},
        {"an SGR report that never ends is dropped", {{"\033[<0;" + std::string(40, '1') + "k"}},
         std::vector<std::string>(13, "char 49") + chars("k")},
        {"an X10 report cut off: dropped after 50 ms, Ctrl+C at once",
         {{"\033[M", 0}, {"", 50}, {"k", 60}, {"\033[M\x03" "k", 70}},
         {"char 107", quit_int, "char 107"}},
        {"a double click: two presses on one cell within 400 ms",
         {{"\033[<0;3;3M", 0}, {"\033[<0;3;3m", 50}, {"\033[<0;3;3M", 300},
          {"\033[<0;3;3m", 320}},
         {"press 2,2 x1", "release 2,2", "press 2,2 x2", "release 2,2"}},
        {"too slow for a double click", {{"\033[<0;3;3M", 0}, {"\033[<0;3;3M", 401}},
         {"press 2,2 x1", "press 2,2 x1"}},
        {"another cell is no double click", {{"\033[<0;3;3M", 0}, {"\033[<0;4;3M", 10}},
         {"press 2,2 x1", "press 2,3 x1"}},
        {"a third press starts again",
         {{"\033[<0;3;3M", 0}, {"\033[<0;3;3M", 10}, {"\033[<0;3;3M", 20}, {"\033[<0;3;3M", 30}},
         {"press 2,2 x1", "press 2,2 x2", "press 2,2 x1", "press 2,2 x2"}},
    };
    // EXPECT, not ASSERT: a failed case does not keep the later ones from running.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.reads), c.inputs) << c.name;
    }
}

// The terminal's own strings come first, the longest that fits; the Linux
// console's "ESC [ [ A" function keys are dropped whole when it names none.
TEST(Decoder, TerminfoKeys) {
    // "\033[" is the start of the longer strings and names no key, so it must not win over them.
    // "\177" is the byte 0x7f, given here as Delete.
    const std::vector<terminal::KeyString> linux_keys = {
        {"\033[[F", Key::F6}, {"\033[32~", Key::ShiftF6}, {"\033[", Key::None}, {"\177", Key::Delete}};
    // In order: F6, Shift+F6, nothing for "\033[[A" (not even its "A"), then "k" as 107. The last
    // byte still comes out as Backspace, although the list calls it Delete. The expected list
    // stands in parentheses because braces do not shield commas from the macro.
    EXPECT_EQ(run({{"\033[[F\033[32~\033[[Ak\177"}}, linux_keys),
              (std::vector<std::string>{key(Key::F6), key(Key::ShiftF6), "char 107",
                                        key(Key::Backspace)}));
    // A string that is the start of a longer one waits for the rest.
    EXPECT_EQ(run({{"\033[[", 0}, {"F", 10}}, linux_keys), std::vector<std::string>{key(Key::F6)});
}

// A paste of 100 kB in a few reads: every character, nothing held back.
TEST(Decoder, Paste) {
    // Every 50th character, from the first on, is a carriage return; the others are small letters.
    std::string text;
    // Each byte is a whole input of its own, which the count at the end relies on.
    for (int i = 0; text.size() < 100'000; ++i) text += static_cast<char>(i % 50 ? 'a' + i % 26 : '\r');
    Decoder d;
    std::size_t chars_seen = 0, enters = 0;
    // The 100,000 bytes make 24 full reads and a last one of 1,720, where substr() stops at the
    // end of the text.
    for (std::size_t at = 0; at < text.size(); at += 4095) {
        // The real clock will do here: the text has no Escape and no mouse report, so nothing
        // depends on the time between reads.
        for (const Input& in : d.feed(text.substr(at, 4095), Decoder::Clock::now())) {
            if (in.key == Key::Char) ++chars_seen;
            if (in.key == Key::Enter) ++enters;
        }
    }
    // An input that was lost, doubled or turned into another key would upset this sum.
    EXPECT_EQ(chars_seen + enters, text.size());
    // Rounded up, as the first character is an Enter: (100,000 + 49) / 50 = 2,000.
    EXPECT_EQ(enters, (text.size() + 49) / 50);
    // With no deadline set, the decoder is not waiting for the rest of anything.
    EXPECT_FALSE(d.deadline());
}

// The second press is on the same cell only 10 ms after the first, which would count as a double
// click (2) without the call between them.
TEST(Decoder, ForgottenClicksStartAgain) {
    Decoder d;
    const auto t = Decoder::Clock::now();
    d.feed("\033[<0;3;3M\033[<0;3;3m", t);
    d.forget_clicks();  // the screen moved meanwhile
    const auto out = d.feed("\033[<0;3;3M", t + 10ms);
    // Has to stop the test on failure, since the next line reads out[0].
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].clicks, 1);
}

}  // namespace
