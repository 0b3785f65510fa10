// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 850: the character set of every string inside the system.
// Conversion to and from Unicode happens only at the edges (terminal, host
// file names, arguments of host programs).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The Unicode character that a code page 850 byte shows as. Bytes 0 to 31 and
// 127 are the graphic characters of the DOS screen (smileys, arrows...).
char32_t cp850_to_unicode(unsigned char c);

// The code page 850 byte for a Unicode character, if it has one.
std::optional<unsigned char> unicode_to_cp850(char32_t u);

// Code page 850 text as UTF-8. Control bytes map to their screen glyphs only
// when `glyphs` is set; otherwise they pass through as the same code points.
std::string cp850_to_utf8(std::string_view s, bool glyphs = false);

// Appends one Unicode character to `out` as UTF-8.
void append_utf8(std::string& out, char32_t u);

// UTF-8 text as code page 850; nothing when a character has no code page 850
// byte or the UTF-8 is malformed.
std::optional<std::string> utf8_to_cp850(std::string_view s);

// Case mapping over code page 850: a-z and the accented letters.
unsigned char cp850_upper(unsigned char c);
unsigned char cp850_lower(unsigned char c);
std::string cp850_upper(std::string_view s);

// Equal, ignoring case as DOS does.
bool equal_nocase(std::string_view a, std::string_view b);
// Ordering that ignores case, for name order.
bool less_nocase(std::string_view a, std::string_view b);

}  // namespace dos
