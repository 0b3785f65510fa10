// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/cp850.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dos {

namespace {

// Bytes 128 to 255.
constexpr std::array<char16_t, 128> high_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160-167
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 176-183
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 200-207
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 208-215
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 216-223
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 224-231
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 232-239
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 240-247
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 248-255
};

// What the DOS screen shows for bytes 0 to 31; byte 0 is an empty cell.
constexpr std::array<char16_t, 32> control_glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
};
constexpr char16_t house = 0x2302;  // byte 127

// Upper and lower case pairs. Code page 850 has no capital for y with
// diaeresis, sharp s, micro sign or f with hook; the dotless i is left alone
// so that every mapping stays a pair.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 30> case_pairs = {{
    {129, 154}, {130, 144}, {131, 182}, {132, 142}, {133, 183}, {134, 143}, {135, 128}, {136, 210},
    {137, 211}, {138, 212}, {139, 216}, {140, 215}, {141, 222}, {145, 146}, {147, 226}, {148, 153},
    {149, 227}, {150, 234}, {151, 235}, {155, 157}, {160, 181}, {161, 214}, {162, 224}, {163, 233},
    {164, 165}, {198, 199}, {208, 209}, {228, 229}, {231, 232}, {236, 237},
}};

// Both tables start as the identity, so a byte without a case pair, such as a digit or a
// box-drawing character, maps to itself and look-ups need no test for it.
struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    CaseTables() {
        for (int i = 0; i < 256; ++i) {
            upper[i] = lower[i] = static_cast<unsigned char>(i);
        }
        for (int c = 'a'; c <= 'z'; ++c) {
            upper[c] = static_cast<unsigned char>(c - 32);
            lower[c - 32] = static_cast<unsigned char>(c);
        }
        // Each pair is entered once in each direction: {129, 154} sets upper[129] to 154 and
        // lower[154] to 129. No byte may stand in two pairs, or the later one would overwrite the
        // earlier.
        for (auto [small, capital] : case_pairs) {
            upper[small] = capital;
            lower[capital] = small;
        }
    }
};

const CaseTables& case_tables() {
    // Built on the first call, so code that runs during static initialisation elsewhere can use it
    // whatever the order.
    static const CaseTables tables;
    return tables;
}

// Decodes one UTF-8 sequence at `i`, advancing it; nothing when malformed
// (overlong forms, surrogates and truncated sequences included).
std::optional<char32_t> next_utf8(std::string_view s, std::size_t& i) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative and pass the
    // ASCII test below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller guarantees that `i` is inside `s`; the loop in utf8_to_cp850 tests it.
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t u;
    char32_t min;
    // The leading one bits give the number of bytes that follow, and `min` is the smallest
    // character that needs that length. For C3 A9, u starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, u = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, u = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, u = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    // The bytes left include the lead byte, so a three-byte form with two bytes left is cut short
    // (2 <= 2).
    if (s.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) return std::nullopt;
        u = (u << 6) | (b & 0x3F);
    }
    // C0 AF decodes to 0x2F, below its minimum of 0x80, and is refused as overlong. Lead bytes F5
    // to F7 pass the mask above but give values past 0x10FFFF, so they end here.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return u;
}

}  // namespace

char32_t cp850_to_unicode(unsigned char c) {
    if (c < 32) return control_glyphs[c];
    // This has to come before the ASCII test, which would return 127 unchanged.
    if (c == 127) return house;
    if (c < 128) return c;
    return high_half[c - 128];
}

std::optional<unsigned char> unicode_to_cp850(char32_t u) {
    // Control characters keep their own values here, so byte 10 is the answer both for U+000A and
    // for its screen glyph U+25D9.
    if (u < 0x80) return static_cast<unsigned char>(u);
    // The upper half first: pilcrow and section sign are both there and among
    // the screen glyphs, and the letter is the better answer.
    for (std::size_t i = 0; i < high_half.size(); ++i) {
        // Pilcrow, U+00B6, is found at index 116 and gives byte 244, not 20.
        if (high_half[i] == u) return static_cast<unsigned char>(128 + i);
    }
    // Entry 0 is a space, which has already been answered as byte 32.
    for (std::size_t i = 1; i < control_glyphs.size(); ++i) {
        if (control_glyphs[i] == u) return static_cast<unsigned char>(i);
    }
    if (u == house) return static_cast<unsigned char>(127);
    return std::nullopt;
}

std::string cp850_to_utf8(std::string_view s, bool glyphs) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        // With `glyphs` set even a line feed becomes a picture, so text that must keep its line
        // breaks is converted without it.
        if (c < 128 && !glyphs) {
            out += ch;
        } else {
            append_utf8(out, cp850_to_unicode(c));
        }
    }
    return out;
}

// All or nothing: one character that fails discards what was converted so far. Empty input gives
// an empty string, not nothing.
std::optional<std::string> utf8_to_cp850(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto u = next_utf8(s, i);
        if (!u) return std::nullopt;
        auto c = unicode_to_cp850(*u);
        if (!c) return std::nullopt;
        out += static_cast<char>(*c);
    }
    return out;
}

unsigned char cp850_upper(unsigned char c) {
    return case_tables().upper[c];
}
unsigned char cp850_lower(unsigned char c) {
    return case_tables().lower[c];
}

std::string cp850_upper(std::string_view s) {
    std::string out(s);
    // Works byte by byte, so the length stays the same. The text must already be code page 850: in
    // UTF-8, the second byte of U+00E0 is 160 and would turn into 181.
    for (char& ch : out) ch = static_cast<char>(cp850_upper(static_cast<unsigned char>(ch)));
    return out;
}

bool equal_nocase(std::string_view a, std::string_view b) {
    // Case mapping is one byte to one byte, so names of different lengths can't be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (cp850_upper(static_cast<unsigned char>(a[i])) !=
            cp850_upper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool less_nocase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = cp850_upper(static_cast<unsigned char>(a[i]));
        unsigned char y = cp850_upper(static_cast<unsigned char>(b[i]));
        // The order is that of the upper-case byte values, not of an alphabet: byte 144, a capital
        // E with acute, comes after Z (90).
        if (x != y) return x < y;
    }
    // A name comes before the longer ones it begins, "DOOM" before "DOOM2". Names that differ only
    // in case are neither less than the other, so a sorted container using this order treats them
    // as one key.
    return a.size() < b.size();
}

// The size of `u` picks one to four bytes, the lead byte taking the top bits and each later byte
// six more: U+2591 becomes E2 96 91. The caller passes a valid character, as surrogates and values
// above 0x10FFFF are not tested for here.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace dos
