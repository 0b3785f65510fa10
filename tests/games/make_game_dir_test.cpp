// SPDX-License-Identifier: GPL-2.0-or-later
// The script that makes a game directory for a source port: its DOOM.EXE
// runs the port through the interpreter, its SETUP.EXE the port's setup
// program or a word that there is none, and it never replaces a game's own
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chocolate_game.h"
#include "game_run.h"

namespace {

using games_test::ChocolateGame;

games_test::Run make_game_dir(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/bin/bash", MAKE_GAME_DIR};
    argv.insert(argv.end(), args.begin(), args.end());
    return games_test::run_bounded(argv, "/", {}, std::chrono::seconds(30));
}

class MadeGameDir : public testing::TestWithParam<const char*> {};

TEST_P(MadeGameDir, DoomExeRunsThePortWithTheIwad) {
    std::string port = GetParam();
    if (auto missing = ChocolateGame::missing(port)) GTEST_SKIP() << *missing;
    // The game's settings and a short demo; its DOOM.EXE replaced by the
    // script's own.
    ChocolateGame game(port);
    game.short_demo("SHORT.lmp", 35);
    std::filesystem::remove(game.dir() + "/DOOM.EXE");
    std::filesystem::remove(game.dir() + "/SETUP.EXE");
    games_test::Run made = make_game_dir({port, game.dir()});
    ASSERT_EQ(made.status, 0) << made.output;
    std::string doom = games_test::read_file(game.dir() + "/DOOM.EXE").value_or("");
    EXPECT_NE(doom.find("exec '" + games_test::which(port).value() + "' -iwad '/"),
              std::string::npos)
        << doom;

    games_test::Run run = game.run_line("DOOM -TIMEDEMO SHORT -NODRAW");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_NE(run.output.find("timed 35 gametics"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Ports, MadeGameDir, testing::Values("chocolate-doom", "crispy-doom"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST(MadeGameDirSetup, PortWithoutSetupSaysSo) {
    games_test::Scratch root;
    games_test::Run made = make_game_dir({"prboom-plus", "/usr/share/games/doom/freedoom1.wad",
                                          root / "GAME"});
    if (made.output.find("is not installed") != std::string::npos) GTEST_SKIP() << made.output;
    ASSERT_EQ(made.status, 0) << made.output;
    games_test::Run setup = games_test::run_bounded({root / "GAME/SETUP.EXE"}, root / "GAME", {});
    EXPECT_EQ(setup.status, 1);
    EXPECT_NE(setup.output.find("prboom-plus has no setup program"), std::string::npos)
        << setup.output;
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // "GAME" is the scratch game directory
    int status;
    const char* message;
};

const RefusalCase refusal_cases[] = {
    {"UnknownPort", {"doom-legacy", "GAME"}, 2, "unknown port 'doom-legacy'"},
    {"NoSuchIwadName", {"chocolate-doom", "nosuch.wad", "GAME"}, 1, "no nosuch.wad in "},
    {"NoSuchIwadPath", {"chocolate-doom", "/nonexistent/doom.wad", "GAME"}, 1,
     "no such IWAD: /nonexistent/doom.wad"},
    {"GamesOwnDoomExeIsKept", {"chocolate-doom", "GAME"}, 1,
     "DOOM.EXE exists and was not made by this script"},
    {"NoDirectory", {"chocolate-doom"}, 2, "usage: make-game-dir.sh PORT [IWAD] DIR"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class MadeGameDirRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(MadeGameDirRefusal, SaysWhyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    if (!games_test::which("chocolate-doom")) GTEST_SKIP() << "chocolate-doom is not installed";
    games_test::Scratch root;
    const std::string real_doom = std::string("MZ\x90\0", 4);
    root.file("GAME/DOOM.EXE", real_doom);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(arg == "GAME" ? root / "GAME" : arg);
    games_test::Run made = make_game_dir(args);
    EXPECT_EQ(made.status, c.status) << made.output;
    EXPECT_NE(made.output.find(c.message), std::string::npos) << made.output;
    EXPECT_EQ(games_test::read_file(root / "GAME/DOOM.EXE"), real_doom);
    EXPECT_FALSE(std::filesystem::exists(root / "GAME/SETUP.EXE"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, MadeGameDirRefusal, testing::ValuesIn(refusal_cases),
                         [](const testing::TestParamInfo<RefusalCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
