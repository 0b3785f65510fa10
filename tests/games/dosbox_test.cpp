// DOS programs in DOSBox: what the program receives, and that the paths it is
// given lead to the files whatever the length of the host's directory names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command/dosbox.h"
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

class DosboxTail : public testing::TestWithParam<TailCase> {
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
    }

    Scratch root;
    std::string stub;
};

TEST_P(DosboxTail, ProgramReceivesTheLinesTail) {
    const TailCase& c = GetParam();
    root.file(c.program, stub);
    root.dir(c.game_dir);
    root.dir("home");
    root.dir("tmp");
    const std::string level = "level data\r\n";
    if (*c.wad) root.file(c.wad, level);

    Env env = games_test::headless({{"VORUN_DRIVES", "C=" + root.path()},
                                    {"HOME", root / "home"},
                                    {"TMPDIR", root / "tmp"},
                                    {"COMSPEC", std::nullopt}});
    games_test::Run run =
        games_test::run_bounded({VORUN_COMMAND, "/C", c.line}, root / c.game_dir, env);
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;

    std::optional<std::string> tail = games_test::read_file(root / c.game_dir + "/TAIL.TXT");
    ASSERT_TRUE(tail) << "the DOS program did not run in the current directory\n" << run.output;
    EXPECT_TRUE(matches_tail(c.tail, *tail)) << "received '" << *tail << "'";
    if (*c.wad) {
        EXPECT_EQ(games_test::read_file(root / c.game_dir + "/FILE.TXT"), level)
            << "the -FILE path does not lead to the file inside DOSBox";
    }
    // DOSBox's own files and the run's configuration are gone, the home untouched.
    EXPECT_TRUE(std::filesystem::is_empty(root / "home"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "tmp"));
}

INSTANTIATE_TEST_SUITE_P(Lines, DosboxTail, testing::ValuesIn(tail_cases),
                         [](const testing::TestParamInfo<TailCase>& param) {
                             return std::string(param.param.name);
                         });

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
