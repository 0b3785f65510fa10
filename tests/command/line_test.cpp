// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/line.h"

#include <gtest/gtest.h>

#include "command/refusal.h"

namespace command {
namespace {

// An expected parse: text is the line with its redirections cut out, and output is nullopt when
// the line has none.
struct ParseCase {
    const char* line;
    const char* text;
    // The flag is true for ">>" (append) and false for ">" (replace).
    std::optional<Redirect> output;
};

// Only the sign, the blanks after it and the name go: "DOOM  -X  > out  -Y " keeps the two blanks
// on either side, so four remain. Of several redirections the last one counts, and a name also
// ends at the next ">".
TEST(ParseLine, CutsRedirectionsAndKeepsEveryOtherByte) {
    const ParseCase cases[] = {
        {"dir doom.exe /b > 184vrls.tmp", "dir doom.exe /b ", Redirect{"184vrls.tmp", false}},
        {"dir>>LIST.TXT", "dir", Redirect{"LIST.TXT", true}},
        {"DOOM  -X  > out  -Y ", "DOOM  -X    -Y ", Redirect{"out", false}},
        {"a >one >>two", "a  ", Redirect{"two", true}},
        {"a >x>y", "a ", Redirect{"y", false}},
        {" DOOM -FILE C:\\WADS\\M.WAD  120 ", " DOOM -FILE C:\\WADS\\M.WAD  120 ", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        Line line = parse_line(c.line);
        EXPECT_EQ(line.text, c.text) << c.line;
        EXPECT_EQ(line.output, c.output) << c.line;
    }
}

TEST(ParseLine, RefusesPipesInputAndAMissingName) {
    // Blanks after ">>" do not make a name.
    for (const char* line : {"dir | more", "DOOM <keys.txt", "dir >", "dir >>   "}) {
        EXPECT_THROW(parse_line(line), Refusal) << line;
    }
}

// A "/" that ends the word stays in the tail, while blanks before the word are dropped. A blank
// line gives two empty strings.
TEST(SplitCommand, WordEndsAtABlankOrASwitchAndTheTailIsKeptExactly) {
    struct {
        const char* text;
        const char* word;
        const char* tail;
    } cases[] = {
        {"DOOM -FILE C:\\W.WAD -TURBO  120 ", "DOOM", " -FILE C:\\W.WAD -TURBO  120 "},
        {"  SETUP.EXE", "SETUP.EXE", ""},
        {"DOOM/DEVPARM", "DOOM", "/DEVPARM"},
        {"   ", "", ""},
    };
    for (const auto& c : cases) {
        Command command = split_command(c.text);
        EXPECT_EQ(command.word, c.word) << c.text;
        EXPECT_EQ(command.tail, c.tail) << c.text;
    }
}

TEST(SplitBlanks, RunsOfBlanksAreOneSeparator) {
    // A tab is a blank too, and blanks at either end add no empty strings.
    EXPECT_EQ(split_blanks("  -TURBO  \t120 -X "),
              (std::vector<std::string>{"-TURBO", "120", "-X"}));
    EXPECT_TRUE(split_blanks("   ").empty());
}

}  // namespace
}  // namespace command
