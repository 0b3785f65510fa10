// SPDX-License-Identifier: GPL-2.0-or-later
// The game's command line from the option windows' controls, set by form and
// control name as the handlers set them.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "dos/error.h"
#include "dos/error_of.h"
#include "dos/shell.h"
#include "session.h"

namespace vorun_test {
namespace {

// Runs vorun::build_command_line() against controls set the way a user would leave them. The table
// pairs a setter with the exact line it must give, and one parameterized test starts a fresh
// Session for each row, applies the setter and compares the strings, spaces included. The setters
// reach the controls through global lookup by form and name, so they work only after start(). Two
// further checks on separate fixtures cover which windows get loaded and which file names are
// offered, and a last one passes lines at the length limit to dos::shell.
struct Case {
    const char* name;
    std::function<void()> set;
    std::string line;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The value is 1 for on, 0 for off and 2 for grayed; the builder counts 2 as off.
void check(const char* box, int value = 1) {
    forms::control("Form1", box).set_value(value);
}

// Taking devparm off asks first: the answer is queued on the test's backend.
StepBackend* answers = nullptr;
void devparm(int value) {
    // The answer has to be in the queue before the value changes, because the question is asked
    // while the change is being handled.
    answers->chr('y');
    check("DEVPARM", value);
}

// The directory goes first because FILE1 lists the files of DIR1's path; select() fails the test
// if the name is not in the list by then.
void wad_in(const char* dir, const char* file) {
    forms::control("Addfile", "DIR1").set_path(dir);
    select("Addfile", "FILE1", file);
}

void record_text(const std::string& text) {
    check("RRECORD");
    forms::control("Record", "RECORDTEXT").set_text(text);
}

// The episode comes first, since choosing one drops the map picked before it. -1 is the "on" value
// of an option button, unlike the 1 of a check box.
void map_entry(const char* episode_button, const char* entry) {
    forms::control("Map", episode_button).set_value(-1);
    select("Map", "MAPLIST", entry);
}

// Defined above the table because the table's initializer reads it, and objects in one source file
// are initialized in order of definition.
const std::string twelve =
    "-DEVPARM -ALTDEATH -DEATHMATCH -FAST -LEFT -NOJOY -NOMONSTERS -NOMUSIC -NOSFX -NOSOUND "
    "-RESPAWN -RIGHT ";

// Expected lines share one shape: DOOM, then -FILE, -WARP and -SKILL if chosen, then two spaces,
// then the switches, each followed by a space. With nothing chosen and DEVPARM off, "DOOM  " is
// left.
const Case cases[] = {
    {"start values", [] {}, "DOOM  -DEVPARM "},
    {"everything off", [] { devparm(0); }, "DOOM  "},
    {"grayed box is off", [] { devparm(2); }, "DOOM  "},
    {"twelve plain switches in order",
     [] {
         // Eleven boxes for twelve switches: DEVPARM is already on at the start. USELEFT is the
         // box behind -LEFT.
         for (const char* box : {"ALTDEATH", "DEATHMATCH", "FAST", "USELEFT", "NOJOY", "NOMONSTERS",
                                 "NOMUSIC", "NOSFX", "NOSOUND", "RESPAWN", "RIGHT"}) {
             check(box);
         }
     },
     "DOOM  " + twelve},
    {"nomouse is never read", [] { check("NOMOUSE"); }, "DOOM  -DEVPARM "},
    {"WAD in a directory", [] { wad_in("C:\\WADS", "MYLEVEL.WAD"); },
     "DOOM -FILE C:\\WADS\\MYLEVEL.WAD  -DEVPARM "},
    {"WAD in the root", [] { wad_in("C:\\", "MYLEVEL.WAD"); },
     "DOOM -FILE C:\\MYLEVEL.WAD  -DEVPARM "},
    {"DOOM.WAD gives no file", [] { wad_in("C:\\DOOM", "DOOM.WAD"); }, "DOOM  -DEVPARM "},
    {"DOOM1.WAD gives no file", [] { wad_in("C:\\DOOM", "DOOM1.WAD"); }, "DOOM  -DEVPARM "},
    {"config file",
     [] {
         check("CONFIGOP");
         // No directory is set here, so the path comes from the current directory, C:\DOOM.
         select("Config", "CONFIGFILE", "ALT.CFG");
     },
     "DOOM  -DEVPARM -CONFIG C:\\DOOM\\ALT.CFG "},
    {"config without a file", [] { check("CONFIGOP"); }, "DOOM  -DEVPARM -CONFIG C:\\DOOM\\ "},
    {"config in the root",
     [] {
         check("CONFIGOP");
         forms::control("Config", "CONFIGDIREC").set_path("C:\\");
     },
     "DOOM  -DEVPARM -CONFIG C:\\ "},
    {"demo to play",
     [] {
         check("PPLAYDEMO");
         select("Playdemo", "PLAYDEMOFILE", "DEMO1.LMP");
     },
     "DOOM  -DEVPARM -PLAYDEMO DEMO1 "},
    {"demo to play names no directory",
     [] {
         check("PPLAYDEMO");
         // DEMO2.LMP exists only in C:\WADS, so the path must change before the selection.
         forms::control("Playdemo", "PLAYDEMOFILE").set_path("C:\\WADS");
         select("Playdemo", "PLAYDEMOFILE", "DEMO2.LMP");
     },
     "DOOM  -DEVPARM -PLAYDEMO DEMO2 "},
    {"demo to play without a file gives no switch", [] { check("PPLAYDEMO"); }, "DOOM  -DEVPARM "},
    {"record name up to its dot, in capitals", [] { record_text("demo1.lmp"); },
     "DOOM  -DEVPARM -RECORD DEMO1 "},
    {"record name without a dot", [] { record_text("mydemo"); }, "DOOM  -DEVPARM -RECORD MYDEMO "},
    {"record name up to the first dot", [] { record_text("a.b.c"); }, "DOOM  -DEVPARM -RECORD A "},
    {"record name that begins with a dot", [] { record_text(".lmp"); }, "DOOM  -DEVPARM -RECORD  "},
    {"record name cannot redirect or pipe", [] { record_text("a>b|c<d.lmp"); },
     "DOOM  -DEVPARM -RECORD ABCD "},
    {"record name left as it came", [] { check("RRECORD"); }, "DOOM  -DEVPARM -RECORD * "},
    // Code page 850: e acute 0x82 is E acute 0x90, a ring 0x86 is A ring 0x8F; the
    // digit and the pound sign 0x9C stay.
    {"record name with code page 850 letters",
     [] {
         // The literal is split before the 9 because a hex escape takes every hex digit that
         // follows: \x869 would be read as one character too large for a char.
         record_text(
             "d\x82mo\x86"
             "9\x9C");
     },
     "DOOM  -DEVPARM -RECORD D\x90MO\x8F"
     "9\x9C "},
    {"load-game slot 0", [] { check("LOADGAME"); }, "DOOM  -DEVPARM -LOADGAME 0 "},
    {"load-game slot 5",
     [] {
         check("LOADGAME");
         forms::control("Ldgame", "LDGAMESCROLL").set_value(5);
     },
     "DOOM  -DEVPARM -LOADGAME 5 "},
    {"turbo and net at their start values",
     [] {
         check("TURBOE");
         check("NET");
     },
     "DOOM  -DEVPARM -TURBO  1 -NET  1 "},
    {"turbo and net at their ends",
     [] {
         check("TURBOE");
         check("NET");
         forms::control("Turbo", "TURBOSCROLL").set_value(255);
         forms::control("Netplay", "NETPLAYSCROLL").set_value(4);
     },
     "DOOM  -DEVPARM -TURBO  255 -NET  4 "},
    {"values of boxes that are off are not used",
     [] {
         for (const char* box : {"TURBOE", "NET", "LOADGAME", "CONFIGOP", "PPLAYDEMO", "RRECORD"}) {
             check(box);
         }
         forms::control("Turbo", "TURBOSCROLL").set_value(200);
         forms::control("Netplay", "NETPLAYSCROLL").set_value(3);
         forms::control("Ldgame", "LDGAMESCROLL").set_value(2);
         select("Config", "CONFIGFILE", "ALT.CFG");
         forms::control("Record", "RECORDTEXT").set_text("x");
         // The boxes go off last, so the values set above are still in the controls when the line
         // is built, and any that leaked would show in it.
         for (const char* box : {"TURBOE", "NET", "LOADGAME", "CONFIGOP", "PPLAYDEMO", "RRECORD"}) {
             check(box, 0);
         }
     },
     "DOOM  -DEVPARM "},
    {"map entry", [] { map_entry("EP3OP", "E3M7: Limbo"); }, "DOOM -WARP 3 7  -DEVPARM "},
    {"episode switch drops the map",
     [] {
         map_entry("EP2OP", "E2M4: Deimos Lab");
         // The expected line has no -WARP at all: neither the old 2 4 nor a default map of episode
         // 1.
         forms::control("Map", "EP1OP").set_value(-1);
     },
     "DOOM  -DEVPARM "},
    {"first skill", [] { select("Skill", "LSTLEVEL", "I'M TOO YOUNG TO DIE"); },
     "DOOM -SKILL 1  -DEVPARM "},
    {"last skill", [] { select("Skill", "LSTLEVEL", "NITEMARE"); }, "DOOM -SKILL 5  -DEVPARM "},
    {"worked example",
     [] {
         // Set in a different order from the line's, to show that the builder fixes the order.
         // E2M3 gives -WARP 2 3, and ULTRA-VIOLENCE, fourth of the five skills, gives -SKILL 4.
         check("FAST");
         check("TURBOE");
         forms::control("Turbo", "TURBOSCROLL").set_value(120);
         map_entry("EP2OP", "E2M3: Refinery");
         select("Skill", "LSTLEVEL", "ULTRA-VIOLENCE");
         wad_in("C:\\WADS", "MYLEVEL.WAD");
     },
     "DOOM -FILE C:\\WADS\\MYLEVEL.WAD -WARP 2 3 -SKILL 4  -DEVPARM -FAST -TURBO  120 "},
    // 24 characters around the name: 100 make the longest line the shell runs.
    {"124 characters", [] { record_text(std::string(100, 'X')); },
     "DOOM  -DEVPARM -RECORD " + std::string(100, 'X') + " "},
    {"125 characters", [] { record_text(std::string(101, 'X')); },
     "DOOM  -DEVPARM -RECORD " + std::string(101, 'X') + " "},
};

class Builder : public Session, public ::testing::WithParamInterface<Case> {};
// Kept apart from Builder because these tests take no Case.
class BuilderLimits : public Session {};

TEST_P(Builder, Line) {
    // Each test has its own fixture and so its own backend; the pointer must be set again before
    // the setter can queue an answer.
    answers = &backend;
    start();
    GetParam().set();
    EXPECT_EQ(vorun::build_command_line(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Cases, Builder, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so two cases must not differ in punctuation
                             // alone. "DOOM.WAD gives no file" becomes DOOM_WAD_gives_no_file.
                             std::string name = p.param.name;
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values other than EOF, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A window that was never opened gives its start values without being
// loaded for it.
TEST_F(BuilderLimits, ReadsNoWindowWhoseBoxIsOff) {
    start();
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM ");
    // Asked after the line is built, since building it is what could have loaded these windows.
    for (const char* form : {"Turbo", "Netplay", "Ldgame", "Config", "Playdemo", "Record"}) {
        EXPECT_FALSE(app->loaded(form)) << form;
    }
}

// The Play Demo list's bare name goes on the line: no name that the game
// would read as a switch (-NOMONSTERS.LMP) or a response file (@EVIL.LMP)
// is offered, in any directory it is given. Names with the characters
// elsewhere are, and so are such names in the other pickers, whose full
// paths cannot be read as switches.
TEST_F(BuilderLimits, NoDemoNameReadsAsASwitch) {
    for (const char* name :
         {"DOOM/-NOMONSTERS.LMP", "DOOM/@EVIL.LMP", "DOOM/A-B.LMP", "DOOM/X@.LMP", "DOOM/-X.WAD",
          "DOOM/@X.WAD", "DOOM/-X.CFG", "WADS/-Y.LMP", "WADS/@Y.LMP"}) {
        touch(name);
    }
    start();
    const auto entries = [](const char* form, const char* list) {
        std::vector<std::string> out;
        forms::Control& c = forms::control(form, list);
        for (int i = 0; i < c.list_count(); ++i) out.push_back(c.list(i));
        return out;
    };
    check("PPLAYDEMO");
    // Only a leading - or @ keeps a name out, so A-B.LMP and X@.LMP stay. Comparing the whole list
    // also checks its order.
    EXPECT_EQ(entries("Playdemo", "PLAYDEMOFILE"),
              (std::vector<std::string>{"A-B.LMP", "DEMO1.LMP", "X@.LMP"}));
    select("Playdemo", "PLAYDEMOFILE", "A-B.LMP");
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM -PLAYDEMO A-B ");
    // The new path refills the list and drops the selection of A-B.LMP.
    forms::control("Playdemo", "PLAYDEMOFILE").set_path("C:\\WADS");
    EXPECT_EQ(entries("Playdemo", "PLAYDEMOFILE"), std::vector<std::string>{"DEMO2.LMP"});

    EXPECT_EQ(entries("Addfile", "FILE1"),
              (std::vector<std::string>{"-X.WAD", "@X.WAD", "DOOM.WAD", "DOOM1.WAD"}));
    wad_in("C:\\DOOM", "-X.WAD");
    check("CONFIGOP");
    select("Config", "CONFIGFILE", "-X.CFG");
    // PPLAYDEMO is still on, but its list has had no selection since the path changed, so no
    // -PLAYDEMO appears.
    EXPECT_EQ(vorun::build_command_line(),
              "DOOM -FILE C:\\DOOM\\-X.WAD  -DEVPARM -CONFIG C:\\DOOM\\-X.CFG ");
}

// The builder's longest line still runs; one more character is refused.
TEST_F(BuilderLimits, LimitOfTheShellCall) {
    start();
    record_text(std::string(100, 'X'));
    const std::string longest = vorun::build_command_line();
    // An assertion, because the shell calls below mean nothing if the line is not exactly at the
    // limit.
    ASSERT_EQ(longest.size(), 124u);
    dos::shell(longest);
    EXPECT_EQ(calls().back(), longest);

    // The text is set directly because RRECORD is already on from the first call.
    forms::control("Record", "RECORDTEXT").set_text(std::string(101, 'X'));
    const std::string too_long = vorun::build_command_line();
    ASSERT_EQ(too_long.size(), 125u);
    EXPECT_EQ(dos_test::error_of([&] { dos::shell(too_long); }),
              dos::ErrorCode::IllegalFunctionCall);
    // The last logged call is still the 124-character line, so the longer one was refused before
    // the interpreter was started.
    EXPECT_EQ(calls().back(), longest);
}

}  // namespace
}  // namespace vorun_test
