// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/decoder.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "dos/cp850.h"

namespace terminal {

namespace {

using forms::Input;
using forms::Key;

constexpr unsigned char esc = 27;
constexpr std::size_t longest_sequence = 32;
// Modifier bits of a mouse report's button number (Shift, Meta, Ctrl): the
// same button still. Motion is 32, the wheel 64.
constexpr int modifier_bits = 4 | 8 | 16;
constexpr int motion_bit = 32;
constexpr int wheel_bit = 64;

struct ControlBinding {
    unsigned char byte;
    Key key;
};

constexpr ControlBinding control_keys[] = {
    {'\r', Key::Enter}, {'\n', Key::Enter}, {'\t', Key::Tab}, {8, Key::Backspace}, {127, Key::Backspace},
};

// "ESC [ n ~" keys by their number.
struct TildeBinding {
    int number;
    Key key;
};

constexpr TildeBinding tilde_keys[] = {
    {1, Key::Home}, {7, Key::Home},     {4, Key::End},       {8, Key::End},
    {3, Key::Delete}, {5, Key::PageUp}, {6, Key::PageDown}, {17, Key::F6},
};

bool csi_parameter(unsigned char c) {
    return c >= 0x30 && c <= 0x3f;
}
bool csi_intermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2f;
}
bool csi_final(unsigned char c) {
    return c >= 0x40 && c <= 0x7e;
}
bool control(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// The numbers of a CSI's parameters, "" and anything odd as 0.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out(1, 0);
    for (char c : params) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            out.back() = std::min(out.back() * 10 + (c - '0'), 100000);
        }
    }
    return out;
}

// Keys by the final byte of "ESC [ x" (CSI) and "ESC O x" (SS3), each
// only in the forms it names.
struct FinalBinding {
    unsigned char final;
    Key key;
    const char* intros;  // '[' for CSI, 'O' for SS3
};

constexpr FinalBinding final_keys[] = {
    {'A', Key::Up, "[O"},   {'B', Key::Down, "[O"},     {'C', Key::Right, "[O"},
    {'D', Key::Left, "[O"}, {'H', Key::Home, "[O"},     {'F', Key::End, "[O"},
    {'Z', Key::BackTab, "["}, {'M', Key::Enter, "O"},
};

std::optional<Key> final_key(char intro, unsigned char final) {
    for (const auto& b : final_keys) {
        if (b.final == final && std::strchr(b.intros, intro)) return b.key;
    }
    return std::nullopt;
}

// The key of an "ESC [ n ~" sequence; modifiers are ignored, except Shift
// on F6.
std::optional<Key> tilde_key(std::string_view params) {
    if (params.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
    const auto n = numbers(params);
    for (const auto& b : tilde_keys) {
        if (b.number != n[0]) continue;
        const bool shift = n.size() > 1 && n[1] > 1 && ((n[1] - 1) & 1);
        return b.key == Key::F6 && shift ? Key::ShiftF6 : b.key;
    }
    return std::nullopt;
}

// The key of a CSI sequence no table names, from its final byte; modifiers
// are ignored.
std::optional<Key> csi_key(std::string_view params, unsigned char final) {
    return final == '~' ? tilde_key(params) : final_key('[', final);
}

// A control byte: its key, or the end of the program where the terminal
// does not turn Ctrl+C and Ctrl+\ into signals itself; other bytes nothing.
void control_key(unsigned char c, std::vector<Input>& out) {
    for (const auto& b : control_keys) {
        if (b.byte == c) out.push_back(Input::key_of(b.key));
    }
    if (c == 3) out.push_back(Input::quit_of(SIGINT));
    if (c == 28) out.push_back(Input::quit_of(SIGQUIT));
}

Input char_input(char32_t c, bool alt) {
    const auto b = dos::unicode_to_cp850(c);
    // A character with no printable code page 850 byte comes as 0, to be refused.
    const bool usable = b && *b >= 32 && *b != 127;
    return Input::char_of(usable ? *b : 0, alt);
}

// What a UTF-8 lead byte starts: the character's length in bytes (0: none)
// and the range its second byte must be in, so that no overlong form, no
// surrogate and nothing past U+10FFFF gets through.
struct Utf8Lead {
    int length = 0;
    int low = 0x80, high = 0xbf;
};

Utf8Lead utf8_lead(unsigned char b0) {
    if (b0 >= 0xc2 && b0 <= 0xdf) return {2};
    if (b0 >= 0xe0 && b0 <= 0xef) return {3, b0 == 0xe0 ? 0xa0 : 0x80, b0 == 0xed ? 0x9f : 0xbf};
    if (b0 >= 0xf0 && b0 <= 0xf4) return {4, b0 == 0xf0 ? 0x90 : 0x80, b0 == 0xf4 ? 0x8f : 0xbf};
    return {};
}

// The length of the UTF-8 character at the start of `s`: > 0 a whole one
// (its code point in `c`), 0 cut off (so far a good start), < 0 bad: minus
// the bytes that make its bad start.
int utf8_char(std::string_view s, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    auto [length, low, high] = utf8_lead(b0);
    if (length == 0) return -1;
    c = b0 & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= s.size()) return 0;
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if (b < low || b > high) return -i;
        low = 0x80;
        high = 0xbf;
        c = (c << 6) | (b & 0x3f);
    }
    return length;
}

// The same in the C library's multibyte encoding (the locale's).
int locale_char(std::string_view s, char32_t& c) {
    std::mbstate_t state{};
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, s.data(), std::min<std::size_t>(s.size(), MB_LEN_MAX), &state);
    if (n == static_cast<std::size_t>(-2)) return s.size() >= MB_LEN_MAX ? -1 : 0;
    if (n == static_cast<std::size_t>(-1)) return -1;
    c = static_cast<char32_t>(wc);
    return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace

Decoder::Decoder(std::vector<KeyString> keys, bool utf8) : keys_(std::move(keys)), utf8_(utf8) {
    // Only sequences are looked up; single bytes are the control keys'.
    std::erase_if(keys_, [](const KeyString& k) {
        return k.bytes.size() < 2 || static_cast<unsigned char>(k.bytes[0]) != esc ||
               k.key == Key::None;
    });
}

std::vector<Input> Decoder::feed(std::string_view bytes, Clock::time_point now) {
    std::vector<Input> out;
    if (bytes.empty()) return out;
    if (held_.empty()) held_since_ = now;
    const std::size_t before = held_.size();
    held_.append(bytes);
    decode(false, now, out);
    // What is still held began with this read, unless nothing was used.
    if (!held_.empty() && held_.size() != before + bytes.size()) held_since_ = now;
    return out;
}

std::optional<Decoder::Clock::time_point> Decoder::deadline() const {
    if (held_.empty()) return std::nullopt;
    return held_since_ + sequence_time;
}

std::vector<Input> Decoder::expire(Clock::time_point now) {
    std::vector<Input> out;
    if (!held_.empty() && now >= held_since_ + sequence_time) decode(true, now, out);
    return out;
}

void Decoder::decode(bool final, Clock::time_point now, std::vector<Input>& out) {
    std::size_t at = 0;
    while (at < held_.size()) {
        const auto c = static_cast<unsigned char>(held_[at]);
        if (c == esc) {
            if (escape(at, final, now, out) == Step::More) break;
            continue;
        }
        if (control(c)) {
            ++at;
            control_key(c, out);
            continue;
        }
        if (c < 0x80) {  // the common case, a byte at a time
            ++at;
            out.push_back(char_input(c, false));
            continue;
        }
        if (character(at, final, false, out) == Step::More) break;
    }
    held_.erase(0, at);
}

Decoder::Step Decoder::character(std::size_t& at, bool final, bool alt, std::vector<Input>& out) {
    const std::string_view rest = std::string_view(held_).substr(at);
    char32_t c = 0;
    const int n = utf8_ ? utf8_char(rest, c) : locale_char(rest, c);
    if (n == 0) return cut_off(at, final);
    if (n < 0) {
        at += static_cast<std::size_t>(-n);
        return Step::Done;
    }
    at += static_cast<std::size_t>(n);
    if (c < 32 || c == 127 || (c >= 0x80 && c < 0xa0)) return Step::Done;
    out.push_back(char_input(c, alt));
    return Step::Done;
}

Decoder::Step Decoder::escape(std::size_t& at, bool final, Clock::time_point now,
                              std::vector<Input>& out) {
    const std::string_view rest = std::string_view(held_).substr(at);
    if (rest.size() == 1) {
        if (!final) return Step::More;
        out.push_back(Input::key_of(Key::Escape));
        ++at;
        return Step::Done;
    }
    const auto intro = static_cast<unsigned char>(rest[1]);
    if (intro != '[' && intro != 'O') return alt_key(at, final, out);
    if (rest.starts_with("\033[M")) return x10_report(at, final, now, out);
    if (rest.starts_with("\033[<")) return sgr_report(at, final, now, out);
    if (const auto step = table_key(at, final, out)) return *step;
    if (rest.size() == 2) {
        if (!final) return Step::More;
        // Alt+[ or Alt+O, typed alone.
        out.push_back(char_input(intro, true));
        at += 2;
        return Step::Done;
    }
    return intro == 'O' ? ss3_sequence(at, out) : csi_sequence(at, final, out);
}

Decoder::Step Decoder::cut_off(std::size_t& at, bool final) {
    if (!final) return Step::More;
    at = held_.size();
    return Step::Done;
}

std::optional<Decoder::Step> Decoder::table_key(std::size_t& at, bool final,
                                                std::vector<Input>& out) {
    const std::string_view rest = std::string_view(held_).substr(at);
    // The terminal's own strings first, the longest that fits.
    const KeyString* best = nullptr;
    bool longer = false;
    for (const auto& k : keys_) {
        if (!rest.starts_with(k.bytes)) {
            longer = longer || (k.bytes.size() > rest.size() && k.bytes.starts_with(rest));
        } else if (!best || k.bytes.size() > best->bytes.size()) {
            best = &k;
        }
    }
    if (longer && !final) return Step::More;
    if (!best) return std::nullopt;
    out.push_back(Input::key_of(best->key));
    at += best->bytes.size();
    return Step::Done;
}

Decoder::Step Decoder::ss3_sequence(std::size_t& at, std::vector<Input>& out) {
    const auto f = static_cast<unsigned char>(held_[at + 2]);
    if (!csi_final(f)) {  // a broken one: only its own two bytes go
        at += 2;
        return Step::Done;
    }
    if (auto k = final_key('O', f)) out.push_back(Input::key_of(*k));
    at += 3;
    return Step::Done;
}

Decoder::Step Decoder::csi_sequence(std::size_t& at, bool final, std::vector<Input>& out) {
    const std::string_view rest = std::string_view(held_).substr(at);
    std::size_t i = 2;
    while (i < rest.size() && csi_parameter(static_cast<unsigned char>(rest[i]))) ++i;
    while (i < rest.size() && csi_intermediate(static_cast<unsigned char>(rest[i]))) ++i;
    if (i >= longest_sequence) {  // one that never ends
        at += i;
        return Step::Done;
    }
    if (i == rest.size()) return cut_off(at, final);
    const auto f = static_cast<unsigned char>(rest[i]);
    if (!csi_final(f)) {
        at += i;
        return Step::Done;
    }
    if (f == '[' && i == 2) {  // the Linux console's "ESC [ [ A" function keys
        if (rest.size() < 4) return cut_off(at, final);
        at += 4;
        return Step::Done;
    }
    if (auto k = csi_key(rest.substr(2, i - 2), f)) out.push_back(Input::key_of(*k));
    at += i + 1;
    return Step::Done;
}

Decoder::Step Decoder::alt_key(std::size_t& at, bool final, std::vector<Input>& out) {
    // Alt sends Escape and the key at once; Escape before anything else is a
    // key of its own.
    const auto intro = static_cast<unsigned char>(held_[at + 1]);
    if (intro != esc && !control(intro)) {
        std::size_t next = at + 1;
        const std::size_t count = out.size();
        if (character(next, final, true, out) == Step::More) return Step::More;
        if (out.size() > count) {
            at = next;
            return Step::Done;
        }
    }
    out.push_back(Input::key_of(Key::Escape));
    ++at;
    return Step::Done;
}

Decoder::Step Decoder::sgr_report(std::size_t& at, bool final, Clock::time_point now,
                                  std::vector<Input>& out) {
    const std::string_view rest = std::string_view(held_).substr(at);
    std::size_t i = 3;
    while (i < rest.size() && i < longest_sequence &&
           ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == ';'))
        ++i;
    if (i >= longest_sequence) {
        at += i;
        return Step::Done;
    }
    if (i == rest.size()) return cut_off(at, final);
    if (rest[i] != 'M' && rest[i] != 'm') {  // broken: only what came before goes
        at += i;
        return Step::Done;
    }
    const auto n = numbers(rest.substr(3, i - 3));
    at += i + 1;
    if (n.size() == 3) mouse(n[0], n[2] - 1, n[1] - 1, rest[i] == 'm', now, out);
    return Step::Done;
}

Decoder::Step Decoder::x10_report(std::size_t& at, bool final, Clock::time_point now,
                                  std::vector<Input>& out) {
    const std::string_view rest = std::string_view(held_).substr(at);
    std::size_t i = 3;
    while (i < rest.size() && i < 6 && static_cast<unsigned char>(rest[i]) >= 32) ++i;
    if (i < 6) {
        if (i == rest.size()) return cut_off(at, final);
        at += i;  // broken: its bytes go
        return Step::Done;
    }
    at += 6;
    const int button = static_cast<unsigned char>(rest[3]) - 32;
    const int col = static_cast<unsigned char>(rest[4]) - 33;
    const int row = static_cast<unsigned char>(rest[5]) - 33;
    if ((button & ~modifier_bits) == 3) {
        // X10 reports a release without its button.
        out.push_back(Input::release_at(row, col));
        return Step::Done;
    }
    mouse(button, row, col, false, now, out);
    return Step::Done;
}

void Decoder::mouse(int button, int row, int col, bool up, Clock::time_point now,
                    std::vector<Input>& out) {
    button &= ~modifier_bits;
    if (button & motion_bit) return;
    if (button == wheel_bit || button == wheel_bit + 1) {
        if (!up) out.push_back(Input::wheel_at(row, col, button == wheel_bit ? -1 : 1));
        return;
    }
    if (button != 0) return;  // another button
    if (up) {
        out.push_back(Input::release_at(row, col));
    } else {
        press(row, col, now, out);
    }
}

void Decoder::press(int row, int col, Clock::time_point now, std::vector<Input>& out) {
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

}  // namespace terminal
