// SPDX-License-Identifier: GPL-2.0-or-later
// The command that makes a game directory for a source port, as installed:
// its DOOM.EXE runs the port through the interpreter with the IWAD chosen,
// without the switches the port cannot take, and says when the port is ended
// by a signal; its SETUP.EXE runs the port's setup program or says that there
// is none; it never replaces a game's own files.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "chocolate_game.h"
#include "game_run.h"

namespace {

using games_test::ChocolateGame;

games_test::Run make_game_dir(const std::vector<std::string>& args,
                               const games_test::Env& env = {}) {
    std::vector<std::string> argv = {MAKE_GAME_DIR};
    argv.insert(argv.end(), args.begin(), args.end());
    return games_test::run_bounded(argv, "/", env, std::chrono::seconds(30));
}

// The program that `pid` runs, and its arguments, from /proc.
std::vector<std::string> arguments_of(pid_t pid) {
    std::string raw =
        games_test::read_file("/proc/" + std::to_string(pid) + "/cmdline").value_or("");
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(raw.substr(start, end - start));
    }
    return args;
}

// The first child of `pid` that runs `program` (an absolute path), waited for.
std::optional<pid_t> child_running(pid_t pid, const std::string& program) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::string children = "/proc/" + std::to_string(pid) + "/task/" +
                                 std::to_string(pid) + "/children";
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(children);
        for (pid_t child; in >> child;) {
            std::vector<std::string> args = arguments_of(child);
            if (!args.empty() && args[0] == program) return child;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Each port the command offers, and the program it runs for it.
struct PortCase {
    const char* port;
    const char* program;
    bool takes_devparm;
};

const PortCase port_cases[] = {
    {"chocolate-doom", "chocolate-doom", true},
    {"crispy-doom", "crispy-doom", true},
    // On Debian 12 prboom-plus is dsda-doom, which crashes on -devparm.
    {"prboom-plus", "dsda-doom", false},
    {"dsda-doom", "dsda-doom", false},
};

void PrintTo(const PortCase& c, std::ostream* os) {
    *os << c.port;
}

class MadeGameDirPort : public testing::TestWithParam<PortCase> {};

// DOOM.EXE given vorun's start-up line: the port runs with the IWAD, gets
// -DEVPARM only where it can take it, and when it is killed DOOM.EXE says so
// in one line after the port's output.
TEST_P(MadeGameDirPort, PortGetsItsIwadAndItsSignalIsNamed) {
    const PortCase& c = GetParam();
    std::optional<std::string> program = games_test::which(c.program);
    if (!program) GTEST_SKIP() << c.program << " is not installed";
    if (!std::filesystem::exists(ChocolateGame::freedoom)) GTEST_SKIP() << "no Freedoom";
    games_test::Scratch root;
    games_test::Run made = make_game_dir({c.port, ChocolateGame::freedoom, root / "GAME"});
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_NE(made.output.find(std::string("chose the IWAD ") + ChocolateGame::freedoom),
              std::string::npos)
        << made.output;

    const std::string out = root / "out.txt";
    games_test::Env env = games_test::headless({{"HOME", root / "home"}});
    pid_t pid = games_test::start({root / "GAME/DOOM.EXE", "-DEVPARM", "-NOSOUND"}, root / "GAME",
                                  env, out);
    std::optional<pid_t> port = child_running(pid, *program);
    if (!port) {
        games_test::Run run = games_test::finish(pid, out, std::chrono::seconds(1));
        FAIL() << c.program << " never ran:\n" << run.output;
    }
    std::vector<std::string> args = arguments_of(*port);
    kill(*port, SIGKILL);
    games_test::Run run = games_test::finish(pid, out);

    std::vector<std::string> expected = {*program, "-iwad", ChocolateGame::freedoom};
    if (c.takes_devparm) expected.push_back("-DEVPARM");
    expected.push_back("-NOSOUND");
    EXPECT_EQ(args, expected);
    EXPECT_EQ(run.output.find("-DEVPARM crashes") != std::string::npos, !c.takes_devparm)
        << run.output;
    EXPECT_EQ(run.status, 128 + SIGKILL) << run.output;
    const std::string line =
        std::string("DOOM.EXE: ") + c.program + " was ended by signal 9 (SIGKILL).\n";
    EXPECT_TRUE(run.output.ends_with(line)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Ports, MadeGameDirPort, testing::ValuesIn(port_cases),
                         [](const testing::TestParamInfo<PortCase>& param) {
                             std::string name = param.param.port;
                             std::erase(name, '-');
                             return name;
                         });

// A switch the port cannot take is left out with its value, whatever its
// case, and a status of the port's own gets no line.
TEST(MadeGameDirSwitches, LeftOutWithTheirValues) {
    if (!games_test::which("dsda-doom")) GTEST_SKIP() << "dsda-doom is not installed";
    games_test::Scratch root;
    ASSERT_EQ(make_game_dir({"dsda-doom", ChocolateGame::freedoom, root / "GAME"}).status, 0);
    // The port's place taken by a script that shows its arguments.
    std::string doom = games_test::read_file(root / "GAME/DOOM.EXE").value();
    const std::string port = "'" + games_test::which("dsda-doom").value() + "'";
    doom.replace(doom.find(port), port.size(),
                 "printf '[%s]' \"$@\" >&2; exit 3; :");
    root.file("GAME/DOOM.EXE", doom);
    chmod((root / "GAME/DOOM.EXE").c_str(), 0755);
    games_test::Run run = games_test::run_bounded(
        {root / "GAME/DOOM.EXE", "-WARP", "1", "3", "-devparm", "-LEFT", "-NET", "2", "-FAST",
         "-LOADGAME", "4", "-RIGHT"},
        root / "GAME", games_test::headless({}));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("[-WARP][1][3][-FAST]"), std::string::npos) << run.output;
    for (const char* gone : {"-DEVPARM crashes dsda-doom", "no -LEFT", "no -NET", "no -LOADGAME",
                             "no -RIGHT"}) {
        EXPECT_NE(run.output.find(gone), std::string::npos) << gone << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("signal"), std::string::npos) << run.output;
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
    EXPECT_NE(doom.find("\n'" + games_test::which(port).value() + "' -iwad '/"),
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

// Which IWAD is taken: DOOM's own before Freedoom wherever they lie, the
// places searched in the user's DOOMWADDIR and ~/.local/share/games/doom too,
// and DOOM II only by path, with a word on the warps.
struct IwadCase {
    const char* name;
    std::vector<std::string> wads;  // made under the scratch folder
    std::string given;              // "" for none; a path is under the scratch folder
    std::string chosen;             // under the scratch folder, or an absolute path
    bool doom2_line;
};

const IwadCase iwad_cases[] = {
    {"DoomWadBeforeDoom1", {"home/.local/share/games/doom/doom1.wad", "wads/doom.wad"}, "",
     "wads/doom.wad", false},
    {"Doom1InTheUsersFolderBeforeFreedoom", {"home/.local/share/games/doom/doom1.wad"}, "",
     "home/.local/share/games/doom/doom1.wad", false},
    {"CapitalNamesToo", {"wads/DOOM1.WAD"}, "", "wads/DOOM1.WAD", false},
    {"FreedoomWhenThereIsNoOther", {}, "", "/usr/share/games/doom/freedoom1.wad", false},
    {"ANameInTheUsersFolder", {"home/.local/share/games/doom/my.wad"}, "my.wad",
     "home/.local/share/games/doom/my.wad", false},
    {"DoomTwoByPath", {"My Games/doom2.wad"}, "/My Games/doom2.wad", "My Games/doom2.wad", true},
};

void PrintTo(const IwadCase& c, std::ostream* os) {
    *os << c.name;
}

class MadeGameDirIwad : public testing::TestWithParam<IwadCase> {};

TEST_P(MadeGameDirIwad, TakesTheIwadItShould) {
    const IwadCase& c = GetParam();
    if (!games_test::which("chocolate-doom")) GTEST_SKIP() << "chocolate-doom is not installed";
    if (!std::filesystem::exists(ChocolateGame::freedoom)) GTEST_SKIP() << "no Freedoom";
    for (const char* own : {"/usr/share/games/doom/doom.wad", "/usr/share/games/doom/doom1.wad"}) {
        if (std::filesystem::exists(own)) GTEST_SKIP() << own << " would be taken first";
    }
    games_test::Scratch root;
    root.dir("home");
    for (const std::string& wad : c.wads) root.file(wad, "IWAD");
    std::vector<std::string> args = {"chocolate-doom"};
    if (!c.given.empty()) args.push_back(c.given[0] == '/' ? root.path() + c.given : c.given);
    args.push_back(root / "GAME");
    games_test::Run made =
        make_game_dir(args, {{"HOME", root / "home"}, {"DOOMWADDIR", root / "wads"}});
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string chosen = c.chosen[0] == '/' ? c.chosen : root / c.chosen;
    EXPECT_NE(made.output.find("chose the IWAD " + chosen + "\n"), std::string::npos)
        << made.output;
    EXPECT_NE(games_test::read_file(root / "GAME/DOOM.EXE").value_or("").find(" -iwad '" + chosen +
                                                                              "' "),
              std::string::npos);
    EXPECT_EQ(made.output.find("the Map window's warps are DOOM 1's") != std::string::npos,
              c.doom2_line)
        << made.output;
}

INSTANTIATE_TEST_SUITE_P(Choices, MadeGameDirIwad, testing::ValuesIn(iwad_cases),
                         [](const testing::TestParamInfo<IwadCase>& param) {
                             return std::string(param.param.name);
                         });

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
    {"NoDirectory", {"chocolate-doom"}, 2, "usage: vorun-make-game-dir PORT [IWAD] DIR"},
    {"DoomTwoByName", {"chocolate-doom", "freedoom2.wad", "GAME"}, 1,
     "freedoom2.wad is a DOOM II IWAD, whose maps the Map window does not offer; give its path"},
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
