// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/cp850.h"

#include <gtest/gtest.h>

namespace {

using dos::cp850_lower;
using dos::cp850_to_unicode;
using dos::cp850_to_utf8;
using dos::cp850_upper;
using dos::unicode_to_cp850;
using dos::utf8_to_cp850;

// Bytes below 32 and byte 127 count as screen glyphs here, not as control codes, so 27 must give
// the left arrow U+2190.
TEST(Cp850, BytesShowAsTheirUnicodeCharacters) {
    const std::pair<int, char32_t> cases[] = {
        {65, U'A'},       {128, U'\u00C7'}, {129, U'\u00FC'}, {130, U'\u00E9'}, {135, U'\u00E7'},
        {152, U'\u00FF'}, {159, U'\u0192'}, {164, U'\u00F1'}, {165, U'\u00D1'}, {176, U'\u2591'},
        {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'},
        {188, U'\u255D'}, {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'}, {200, U'\u255A'},
        {201, U'\u2554'}, {205, U'\u2550'}, {213, U'\u0131'}, {217, U'\u2518'}, {218, U'\u250C'},
        {219, U'\u2588'}, {225, U'\u00DF'}, {242, U'\u2017'}, {254, U'\u25A0'}, {255, U'\u00A0'},
        {1, U'\u263A'},   {7, U'\u2022'},   {16, U'\u25BA'},  {27, U'\u2190'},  {31, U'\u25BC'},
        {127, U'\u2302'},
    };
    for (auto [byte, u] : cases) {
        EXPECT_EQ(cp850_to_unicode(static_cast<unsigned char>(byte)), u) << "byte " << byte;
    }
}

TEST(Cp850, EveryByteRoundTripsThroughUtf8) {
    // Counting starts at 1, so the zero byte is left out and byte c sits at index c - 1.
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(utf8_to_cp850(cp850_to_utf8(all)), all);

    // With screen glyphs too, except pilcrow and section sign, which come
    // back as the letters of the upper half.
    std::string glyphs = cp850_to_utf8(all, true);
    auto back = utf8_to_cp850(glyphs);
    // One character without a code page form empties the whole result, so this must stop the test
    // before back is dereferenced below.
    ASSERT_TRUE(back);
    std::string expected = all;
    // Index 19 holds byte 20, whose pilcrow glyph is also byte 244. The way back can give only one
    // of the two.
    expected[20 - 1] = static_cast<char>(244);
    expected[21 - 1] = static_cast<char>(245);
    EXPECT_EQ(*back, expected);
}

TEST(Cp850, ControlBytesBecomeGlyphsOnlyWhenAsked) {
    EXPECT_EQ(cp850_to_utf8("\x01\x1b\x7f"), "\x01\x1b\x7f");
    EXPECT_EQ(cp850_to_utf8("\x01\x1b\x7f", true), "\u263A\u2190\u2302");
    EXPECT_EQ(cp850_to_utf8("\xc9\xcd\xbb", false), "\u2554\u2550\u2557");
}

TEST(Cp850, Utf8WithoutACodePageFormIsRefused) {
    // The accented letter takes two bytes in UTF-8 but comes back as the single byte 0x82.
    EXPECT_EQ(utf8_to_cp850("caf\u00e9"), std::string("caf\x82"));
    const char* refused[] = {
        "\u65e5\u672c.wad",  // not in the code page
        "\xc3",              // truncated
        "\xc0\xaf",          // overlong '/'
        "\xed\xa0\x80",      // surrogate
        "\xff",
        "a\x80",
    };
    for (const char* s : refused) EXPECT_FALSE(utf8_to_cp850(s)) << s;
    EXPECT_FALSE(unicode_to_cp850(U'\u20AC'));
}

TEST(Cp850, CaseMapsLettersInPairs) {
    // The distance between the cases varies: 'a' to 'A' is 32 down, 130 to 144 is 14 up and 133 to
    // 183 is 50 up. No single offset or bit flip can do the mapping.
    const std::pair<int, int> pairs[] = {
        {'a', 'A'}, {'z', 'Z'}, {130, 144}, {135, 128}, {164, 165}, {132, 142},
        {129, 154}, {160, 181}, {133, 183}, {148, 153}, {155, 157}, {236, 237},
    };
    for (auto [small, capital] : pairs) {
        EXPECT_EQ(cp850_upper(static_cast<unsigned char>(small)), capital) << small;
        EXPECT_EQ(cp850_lower(static_cast<unsigned char>(capital)), small) << capital;
    }
    // Letters without a partner, and everything else, stay.
    for (int c : {152, 225, 230, 159, 213, int{'1'}, int{'.'}, 176}) {
        // Byte 213, the dotless i, must not become 'I': that lowers to 'i', so the pair rule
        // checked below would break.
        EXPECT_EQ(cp850_upper(static_cast<unsigned char>(c)), c) << c;
        EXPECT_EQ(cp850_lower(static_cast<unsigned char>(c)), c) << c;
    }
    // Every mapping is one of a pair: lower(upper(c)) is c for each lower
    // case letter, and upper(lower(c)) for each capital.
    for (int c = 0; c < 256; ++c) {
        auto b = static_cast<unsigned char>(c);
        if (cp850_upper(b) != b) {
            EXPECT_EQ(cp850_lower(cp850_upper(b)), b) << c;
        }
        if (cp850_lower(b) != b) {
            EXPECT_EQ(cp850_upper(cp850_lower(b)), b) << c;
        }
    }
    EXPECT_EQ(cp850_upper("doom\x82\x87.wad"), "DOOM\x90\x80.WAD");
}

TEST(Cp850, ComparisonIgnoresCase) {
    EXPECT_TRUE(dos::equal_nocase("Doom.Wad", "DOOM.WAD"));
    EXPECT_TRUE(dos::equal_nocase("\x82t\x82", "\x90T\x90"));
    EXPECT_FALSE(dos::equal_nocase("doom", "doom2"));
    // Only case is folded, not accents: 'e' and 0x82 remain different letters.
    EXPECT_FALSE(dos::equal_nocase("e", "\x82"));

    EXPECT_TRUE(dos::less_nocase("alpha", "BETA"));
    EXPECT_FALSE(dos::less_nocase("BETA", "alpha"));
    EXPECT_TRUE(dos::less_nocase("DOOM", "doom2"));
    // Names that differ only in case are less in neither direction, so this order treats them as
    // equivalent. A sort that needs a fixed order for them must break the tie itself.
    EXPECT_FALSE(dos::less_nocase("doom", "DOOM"));
    EXPECT_FALSE(dos::less_nocase("DOOM", "doom"));
    // Bytes must compare as unsigned: 0x82 is 130, above 'z' at 122, but as a signed char it would
    // be negative and sort first.
    EXPECT_TRUE(dos::less_nocase("zeta", "\x82t\x82"));  // accented letters after Z
}

}  // namespace
