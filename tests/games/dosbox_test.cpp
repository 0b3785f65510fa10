// SPDX-License-Identifier: GPL-2.0-or-later
// DOS programs in DOSBox: what the program receives, and that the paths it is
// given lead to the files whatever the length of the host's directory names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command/dosbox.h"
#include "command/dosbox_plan.h"
#include "command/refusal.h"
#include "dos/drives.h"
#include "game_run.h"

namespace {

using games_test::Env;
using games_test::Scratch;

// The line's expectation, with "?" standing for a drive letter that DOSBox
// was given for a directory of its own (never C:, the only mapped drive).
bool matches_tail(const std::string& expected, const std::string& actual) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == '?' ? !(actual[i] >= 'D' && actual[i] <= 'Y')
                               : expected[i] != actual[i]) {
            return false;
        }
    }
    return true;
}

struct TailCase {
    const char* name;
    const char* game_dir;  // the current directory, under the drive root
    const char* program;   // where the DOS program is, under the drive root
    const char* wad;       // the WAD file, under the drive root; "" for none
    const char* line;      // the command line given to the interpreter
    const char* tail;      // what the program receives
};

const TailCase tail_cases[] = {
    {"ShortNamesKeepThePath", "GAME", "GAME/DOOM.EXE", "WADS/MYLEVEL.WAD",
     R"(DOOM -FILE C:\WADS\MYLEVEL.WAD -WARP 2 3  -DEVPARM )",
     R"( -FILE C:\WADS\MYLEVEL.WAD -WARP 2 3  -DEVPARM)"},
    {"LongDirectoryGetsADrive", "GAME", "GAME/DOOM.EXE", "longwadsdirectory/MYLEVEL.WAD",
     R"(DOOM -FILE C:\longwadsdirectory\MYLEVEL.WAD -WARP 2 3  -DEVPARM )",
     R"( -FILE ?:\MYLEVEL.WAD -WARP 2 3  -DEVPARM)"},
    {"LongCurrentDirectoryLeadingBlanksPercent", "gamesdirectory", "gamesdirectory/DOOM.EXE",
     "WADS/MYLEVEL.WAD", R"(DOOM  -FILE C:\WADS\MYLEVEL.WAD -RECORD 100% )",
     R"(  -FILE C:\WADS\MYLEVEL.WAD -RECORD 100%)"},
    {"LongFileNameGetsALink", "GAME", "GAME/DOOM.EXE", "WADS/my-level-final.wad",
     R"(DOOM -FILE C:\WADS\my-level-final.wad  -DEVPARM )", R"( -FILE ?:\MY-LEV~1.WAD  -DEVPARM)"},
    {"ProgramInALongDirectory", "GAME", "longtoolsdirectory/DOOM.EXE", "WADS/MYLEVEL.WAD",
     R"(C:\longtoolsdirectory\DOOM.EXE -FILE C:\WADS\MYLEVEL.WAD)",
     R"( -FILE C:\WADS\MYLEVEL.WAD)"},
    {"SetupRunsAndReturns", "GAME", "GAME/SETUP.EXE", "", "SETUP.EXE", ""},
    {"ProgramNamedLikeADosboxCommand", "GAME", "GAME/ECHO.COM", "", "ECHO -X", " -X"},
};

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << c.name;
}

// The DOS program of the tests, built by nasm; a home whose DOSBox user
// configuration makes DOSBox headless.
class DosboxRun : public testing::Test {
  protected:
    void SetUp() override {
        if (!games_test::which("dosbox")) GTEST_SKIP() << "dosbox is not installed";
        std::optional<std::string> nasm = games_test::which("nasm");
        if (!nasm) GTEST_SKIP() << "nasm is not installed (it builds the test's DOS program)";
        games_test::Run built =
            games_test::run_bounded({*nasm, "-f", "bin", "-o", root / "stub.com", TAIL_STUB_ASM},
                                    root.path(), {}, std::chrono::seconds(30));
        ASSERT_EQ(built.status, 0) << built.output;
        stub = games_test::read_file(root / "stub.com").value();
        root.dir("home");
        root.dir("tmp");
    }

    // The user's DOSBox configuration in the test's home, headless, with
    // `extra` after the headless settings.
    void user_config(const std::string& extra = "") {
        std::optional<std::string> conf = games_test::dosbox_home(root, "home", extra);
        if (!conf) GTEST_SKIP() << "DOSBox does not tell its version (dosbox -version)";
        user_conf = *conf;
        user_conf_text = games_test::read_file(root / *conf).value();
    }

    // DOSBox's scratch folders are gone, and the home holds what it held.
    void expect_nothing_left() {
        EXPECT_EQ(games_test::entries_under(root / "tmp"),
                  std::vector<std::string>{games_test::dosbox_scratch_folder()});
        std::vector<std::string> home;
        if (!user_conf.empty()) {
            home = {".dosbox/", user_conf.substr(5)};
            EXPECT_EQ(games_test::read_file(root / user_conf), user_conf_text);
        }
        EXPECT_EQ(games_test::entries_under(root / "home"), home);
    }

    Scratch root;
    std::string stub;
    std::string user_conf;  // relative to the root; "" for none
    std::string user_conf_text;
};

class DosboxTail : public DosboxRun, public testing::WithParamInterface<TailCase> {};

TEST_P(DosboxTail, ProgramReceivesTheLinesTail) {
    const TailCase& c = GetParam();
    user_config();
    if (IsSkipped()) return;
    root.file(c.program, stub);
    root.dir(c.game_dir);
    const std::string level = "level data\r\n";
    if (*c.wad) root.file(c.wad, level);

    games_test::Run run = games_test::run_bounded({VORUN_COMMAND, "/C", c.line},
                                                  root / c.game_dir, games_test::dosbox_env(root));
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;

    std::optional<std::string> tail = games_test::read_file(root / c.game_dir + "/TAIL.TXT");
    ASSERT_TRUE(tail) << "the DOS program did not run in the current directory\n" << run.output;
    EXPECT_TRUE(matches_tail(c.tail, *tail)) << "received '" << *tail << "'";
    if (*c.wad) {
        EXPECT_EQ(games_test::read_file(root / c.game_dir + "/FILE.TXT"), level)
            << "the -FILE path does not lead to the file inside DOSBox";
    }
    expect_nothing_left();
}

INSTANTIATE_TEST_SUITE_P(Lines, DosboxTail, testing::ValuesIn(tail_cases),
                         [](const testing::TestParamInfo<TailCase>& param) {
                             return std::string(param.param.name);
                         });

// DOSBox as the user has it: a "dosbox" first on the PATH records how it is
// started and the scratch configuration it is given, then runs the real one
// with `extra` after the arguments.
void record_dosbox(const Scratch& root, const std::string& extra = "") {
    std::string real = games_test::which("dosbox").value();
    root.file("bin/dosbox",
              "#!/bin/sh\n"
              "if [ \"$1\" = -version ]; then exec \"" + real + "\" \"$@\"; fi\n"
              "printf '%s\\n' \"$@\" > \"" + root / "ARGS.TXT" + "\"\n"
              "prev=\n"
              "for a in \"$@\"; do\n"
              "  [ \"$prev\" = -conf ] && cp \"$a\" \"" + root / "SCRATCH.CONF" + "\"\n"
              "  prev=$a\n"
              "done\n"
              "exec \"" + real + "\" \"$@\" " + extra + "\n",
              0755);
}

games_test::Env recorded_env(const Scratch& root) {
    const char* path = std::getenv("PATH");
    return games_test::dosbox_env(root, {{"PATH", root / "bin:" + (path ? path : "/usr/bin")}});
}

// Each line of the scratch configuration, with the folder of the run's links
// written as "(scratch)".
std::vector<std::string> scratch_lines(const std::string& conf, const std::string& args) {
    std::string dir = args.substr(args.rfind('\n', args.size() - 2) + 1);
    dir = std::filesystem::path(dir.substr(0, dir.size() - 1)).parent_path().string();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < conf.size()) {
        std::size_t end = conf.find('\n', start);
        std::string line = conf.substr(start, end - start);
        if (std::size_t at = line.find(dir); at != std::string::npos) {
            line.replace(at, dir.size(), "(scratch)");
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST_F(DosboxRun, UserConfigurationFirstThenOnlyMountsAndAutoexec) {
    // The user's own settings and [autoexec], which mounts a C: of its own.
    root.dir("user");
    user_config("[cpu]\ncycles=fixed 4321\n"
                "[autoexec]\n"
                "mount c \"" + root / "user" + "\"\n"
                "c:\n"
                "config -get cpu cycles>C:\\CYCLES.TXT\n");
    if (IsSkipped()) return;
    record_dosbox(root);
    root.file("GAME/DOOM.EXE", stub);

    games_test::Run run =
        games_test::run_bounded({VORUN_COMMAND, "/C", "DOOM -X"}, root / "GAME", recorded_env(root));
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;

    std::string args = games_test::read_file(root / "ARGS.TXT").value_or("");
    EXPECT_TRUE(args.starts_with("-userconf\n-conf\n") && std::count(args.begin(), args.end(), '\n') == 3)
        << args;
    // Read last, the scratch configuration could override any setting: it
    // holds none.
    EXPECT_EQ(scratch_lines(games_test::read_file(root / "SCRATCH.CONF").value_or(""), args),
              (std::vector<std::string>{"[autoexec]", "mount -u C",
                                        "mount C \"(scratch)/drive-C\"", "C:", "CD \\GAME",
                                        "C:\\GAME\\DOOM.EXE -X", "exit"}));
    // The user's setting holds once every file is read, and the user's
    // [autoexec] ran before the program's, whose C: is the game's drive.
    EXPECT_EQ(games_test::read_file(root / "user/CYCLES.TXT"), "fixed 4321");
    EXPECT_EQ(games_test::read_file(root / "GAME/TAIL.TXT"), " -X");
    expect_nothing_left();
}

TEST_F(DosboxRun, NoUserConfigurationIsNotMade) {
    // DOSBox's -userconf writes a default configuration into the home where
    // there is none: it must not be given. The headless settings come from
    // the recording "dosbox" instead.
    root.file("headless.conf", games_test::dosbox_headless_settings);
    record_dosbox(root, "-conf \"" + root / "headless.conf" + "\"");
    root.file("GAME/DOOM.EXE", stub);

    games_test::Run run =
        games_test::run_bounded({VORUN_COMMAND, "/C", "DOOM -X"}, root / "GAME", recorded_env(root));
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    std::string args = games_test::read_file(root / "ARGS.TXT").value_or("");
    EXPECT_TRUE(args.starts_with("-conf\n") && std::count(args.begin(), args.end(), '\n') == 2)
        << args;
    EXPECT_EQ(games_test::read_file(root / "GAME/TAIL.TXT"), " -X");
    expect_nothing_left();
}

// How the line is put to DOSBox, without running it.
struct PlanCase {
    const char* name;
    const char* cwd;      // under the root, which is drive C:
    const char* program;  // under the root
    const char* tail;
    std::map<char, std::string> mounts;  // under the root ("." the root itself, "(links)" the
                                         // drive of the links)
    std::vector<std::string> commands;   // after the mounts
    std::vector<command::DosboxPlan::Link> links = {};  // targets under the root
};

const PlanCase plan_cases[] = {
    {"DirectoryWithTrailingBackslashKept",
     "GAME",
     "GAME/DOOM.EXE",
     R"( -CONFIG C:\GAME\ )",
     {{'C', "."}},
     {"C:", R"(CD \GAME)", R"(C:\GAME\DOOM.EXE -CONFIG C:\GAME\ )"}},
    {"LongDirectoryNamedItselfBecomesARoot",
     "GAME",
     "GAME/DOOM.EXE",
     R"( -CONFIG C:\longconfigdirectory\ )",
     {{'C', "."}, {'D', "longconfigdirectory"}},
     {"C:", R"(CD \GAME)", R"(C:\GAME\DOOM.EXE -CONFIG D:\ )"}},
    {"RelativePathFromALongCurrentDirectory",
     "gamesdirectory",
     "gamesdirectory/DOOM.EXE",
     R"( -FILE ..\WADS\MYLEVEL.WAD -PLAYDEMO DEMO1)",
     {{'C', "."}, {'D', "gamesdirectory"}},
     {"D:", R"(D:\DOOM.EXE -FILE C:\WADS\MYLEVEL.WAD -PLAYDEMO DEMO1)"}},
    {"LettersOnTheLineAreNotHandedOut",
     "GAME",
     "GAME/DOOM.EXE",
     R"( D:\X.WAD C:\longwadsdirectory\A.WAD C:\longwadsdirectory\B.WAD)",
     {{'C', "."}, {'E', "longwadsdirectory"}},
     {"C:", R"(CD \GAME)", R"(C:\GAME\DOOM.EXE D:\X.WAD E:\A.WAD E:\B.WAD)"}},
    {"MissingDirectoryKeptAsWritten",
     "GAME",
     "GAME/DOOM.EXE",
     R"( -FILE C:\nosuchdirectory\X.WAD)",
     {{'C', "."}},
     {"C:", R"(CD \GAME)", R"(C:\GAME\DOOM.EXE -FILE C:\nosuchdirectory\X.WAD)"}},
    // A bare name could be one of DOSBox's own commands: it runs that instead.
    {"ProgramNamedLikeADosboxCommand",
     "GAME",
     "GAME/DEL.EXE",
     " *.EXE",
     {{'C', "."}},
     {"C:", R"(CD \GAME)", R"(C:\GAME\DEL.EXE *.EXE)"}},
    {"ProgramInTheRootDirectory",
     "",
     "TYPE.COM",
     " X",
     {{'C', "."}},
     {"C:", R"(CD \)", R"(C:\TYPE.COM X)"}},
    {"ProgramElsewhereByItsPath",
     "GAME",
     "WADS/DOOM.EXE",
     " -X",
     {{'C', "."}},
     {"C:", R"(CD \GAME)", R"(C:\WADS\DOOM.EXE -X)"}},
    {"ProgramWithALongNameRunsThroughALink",
     "GAME",
     "GAME/longprogramname.exe",
     " -X",
     {{'C', "."}, {'D', "(links)"}},
     {"C:", R"(CD \GAME)", R"(D:\LONGPR~1.EXE -X)"},
     {{"LONGPR~1.EXE", "GAME/longprogramname.exe"}}},
    // The same file named twice gets one link.
    {"LongFileNamesGetShortLinks",
     "GAME",
     "GAME/DOOM.EXE",
     R"( -FILE C:\WADS\my-level-one.wad C:\WADS\MY-LEVEL-TWO.WAD c:\wads\My-Level-One.wad)",
     {{'C', "."}, {'D', "(links)"}},
     {"C:", R"(CD \GAME)",
      R"(C:\GAME\DOOM.EXE -FILE D:\MY-LEV~1.WAD D:\MY-LEV~2.WAD D:\MY-LEV~1.WAD)"},
     {{"MY-LEV~1.WAD", "WADS/my-level-one.wad"}, {"MY-LEV~2.WAD", "WADS/MY-LEVEL-TWO.WAD"}}},
    // DOSBox shows an extension of four letters as a "~1" alias: the name is
    // long, even in upper case.
    {"FourLetterExtensionGetsALink",
     "GAME",
     "GAME/DOOM.EXE",
     R"( -PLAYDEMO C:\GAME\DEMO.LMPX)",
     {{'C', "."}, {'D', "(links)"}},
     {"C:", R"(CD \GAME)", R"(C:\GAME\DOOM.EXE -PLAYDEMO D:\DEMO~1.LMP)"},
     {{"DEMO~1.LMP", "GAME/DEMO.LMPX"}}},
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class DosboxPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(DosboxPlan, MountsAndCommands) {
    const PlanCase& c = GetParam();
    Scratch root;
    for (const char* dir :
         {"GAME", "WADS", "gamesdirectory", "longwadsdirectory", "longconfigdirectory"}) {
        root.dir(dir);
    }
    root.file(c.program, "MZ");
    root.file("WADS/my-level-one.wad");
    root.file("WADS/MY-LEVEL-TWO.WAD");
    root.file("GAME/DEMO.LMPX");
    dos::Drives drives("C=" + root.path(), root / c.cwd);
    command::DosboxPlan plan =
        command::plan_dosbox_run(root / c.program, c.tail, drives, root / c.cwd);

    std::map<char, std::string> mounts;
    for (const auto& [letter, dir] : plan.mounts) {
        std::string rel = letter == plan.link_drive ? "(links)"
                          : dir == root.path()
                              ? "."
                              : std::filesystem::relative(dir, root.path()).string();
        EXPECT_TRUE(mounts.emplace(letter, rel).second) << letter << ": mounted twice";
    }
    EXPECT_EQ(mounts, c.mounts);
    EXPECT_EQ(plan.commands, c.commands);
    for (auto& link : plan.links) {
        link.target = std::filesystem::relative(link.target, root.path()).string();
    }
    EXPECT_EQ(plan.links, c.links);
}

INSTANTIATE_TEST_SUITE_P(Lines, DosboxPlan, testing::ValuesIn(plan_cases),
                         [](const testing::TestParamInfo<PlanCase>& param) {
                             return std::string(param.param.name);
                         });

// The short names of links: the name before the last dot and the extension
// cut to what DOSBox shows, in upper case, numbered.
TEST(DosboxShortName, CutToEightThree) {
    struct Case {
        const char* host_name;
        bool program;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"my-level-final.wad", false, 1, "MY-LEV~1.WAD"},
        {"my-level-final.wad", false, 2, "MY-LEV~2.WAD"},
        {"my-level-final.wad", false, 10, "MY-LE~10.WAD"},
        {"ab.wad", false, 10, "AB~10.WAD"},
        {"DEMO.LMPX", false, 1, "DEMO~1.LMP"},
        {"maps.v2.tar.gz", false, 1, "MAPSV2~1.GZ"},
        {"my level (1).wad", false, 1, "MYLEVE~1.WAD"},
        {"under_score", false, 1, "UNDER_~1"},
        {"trailing.", false, 1, "TRAILI~1"},
        {"\xc3\xa9t\xc3\xa9.wad", false, 1, "T~1.WAD"},
        {"+++.wad", false, 1, "FILE~1.WAD"},
        {".hidden", false, 1, "FILE~1.HID"},
        {"longprogramname.exe", true, 1, "LONGPR~1.EXE"},
        {"setup.com", true, 1, "SETUP~1.COM"},
        {"game", true, 1, "GAME~1.EXE"},
        {"game.bin", true, 1, "GAME~1.EXE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command::dosbox_short_name(c.host_name, c.program, c.n), c.expected)
            << c.host_name << " " << c.n;
    }
}

TEST(Dosbox, NotInstalledGivesNothing) {
    // An empty PATH entry is not the current directory: a "dosbox" in the
    // game's directory is not run.
    Scratch empty;
    Scratch game;
    game.file("dosbox", "#!/bin/sh\nexit 0\n", 0755);
    std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(game.path());
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const std::string& path :
         {empty.path(), ":" + empty.path(), empty.path() + ":", empty.path() + "::/nonexistent"}) {
        setenv("PATH", path.c_str(), 1);
        EXPECT_FALSE(command::run_in_dosbox(game / "DOOM.EXE", " -DEVPARM")) << path;
    }
    setenv("PATH", old_path.c_str(), 1);
    std::filesystem::current_path(start);
}

TEST(Dosbox, LineBreakInTheTailIsRefused) {
    if (!games_test::which("dosbox")) GTEST_SKIP() << "dosbox is not installed";
    EXPECT_THROW(command::run_in_dosbox("/nonexistent/DOOM.EXE", " -DEVPARM\r\nDEL *.*"),
                 command::Refusal);
}

}  // namespace
