// SPDX-License-Identifier: GPL-2.0-or-later
// The game's command line read by a real game: the Debian source port with
// the Freedoom data, behind a host script named DOOM.EXE, run through the
// bundled interpreter as the launcher runs it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "chocolate_game.h"
#include "game_run.h"

namespace {

using games_test::ChocolateGame;

struct RecordCase {
    const char* name;
    const char* line;
    const char* demo;
    int header[8];  // version, skill, episode, map, deathmatch, respawn, fast, nomonsters
};
constexpr int on = -1;  // any non-zero value: the switch's position on the line

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

const RecordCase record_cases[] = {
    {"AltdeathFastNomonstersRespawn",
     "DOOM -WARP 2 3 -SKILL 4  -ALTDEATH -FAST -NOMONSTERS -RESPAWN -RECORD DEMO1 ",
     "DEMO1.lmp",
     {109, 3, 2, 3, 2, on, on, on}},
    {"DeathmatchOnly",
     "DOOM -WARP 1 5 -SKILL 1  -DEATHMATCH -RECORD DEMO2 ",
     "DEMO2.lmp",
     {109, 0, 1, 5, 1, 0, 0, 0}},
};

// The demo header is the same 13 bytes in both ports (crispy-doom adds a
// footer after the end marker, which the test does not read).
class ChocolateRecord
    : public testing::TestWithParam<std::tuple<const char*, RecordCase>> {
  protected:
    void SetUp() override {
        port = std::get<0>(GetParam());
        if (auto missing = ChocolateGame::missing(port)) GTEST_SKIP() << *missing;
        game.emplace(port);
    }
    std::string port;
    std::optional<ChocolateGame> game;
};

TEST_P(ChocolateRecord, DemoHeaderSaysWhatTheLineChose) {
    const RecordCase& c = std::get<1>(GetParam());
    games_test::Run run = game->run_line(c.line);
    ASSERT_FALSE(run.timed_out) << run.output;
    std::optional<std::string> demo = games_test::read_file(game->dir() + "/" + c.demo);
    ASSERT_TRUE(demo) << "no demo recorded\n" << run.output;
    ASSERT_GE(demo->size(), 13u);
    const char* fields[] = {"version",    "skill",   "episode", "map",
                            "deathmatch", "respawn", "fast",    "nomonsters"};
    for (int i = 0; i < 8; ++i) {
        int byte = static_cast<unsigned char>((*demo)[static_cast<std::size_t>(i)]);
        if (c.header[i] == on) {
            EXPECT_NE(byte, 0) << fields[i];
        } else {
            EXPECT_EQ(byte, c.header[i]) << fields[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChocolateRecord,
    testing::Combine(testing::Values("chocolate-doom", "crispy-doom"),
                     testing::ValuesIn(record_cases)),
    [](const testing::TestParamInfo<std::tuple<const char*, RecordCase>>& param) {
        std::string port = std::get<0>(param.param);
        std::erase(port, '-');
        return port + "_" + std::get<1>(param.param).name;
    });

class ChocolatePlay : public testing::Test {
  protected:
    void SetUp() override {
        if (auto missing = ChocolateGame::missing()) GTEST_SKIP() << *missing;
        game.short_demo("SHORT.lmp", 35);
    }
    ChocolateGame game;
};

TEST_F(ChocolatePlay, TimedemoPlaysEveryTic) {
    games_test::Run run = game.run_line("DOOM  -TIMEDEMO SHORT -NODRAW ");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_NE(run.output.find("timed 35 gametics"), std::string::npos) << run.output;
}

TEST_F(ChocolatePlay, WadAndConfigReachTheGameAsHostPaths) {
    games_test::Run run = game.run_line(
        R"(DOOM -FILE C:\longwadsdirectory\MYLEVEL.WAD  -CONFIG C:\GAME\ALT.CFG -PLAYDEMO SHORT )");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" adding " + game.root() + "/longwadsdirectory/MYLEVEL.WAD\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("saving config in " + game.dir() + "/ALT.CFG\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(" adding SHORT.lmp\n"), std::string::npos) << run.output;
}

}  // namespace
