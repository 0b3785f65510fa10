// SPDX-License-Identifier: GPL-2.0-or-later
// The whole chain through the windows: vorun in a terminal, keys and clicks
// choose, "Run DOOM" and "Run Setup" start the real peers, and what the game
// or the DOS program received is read back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "chocolate_game.h"
#include "game_run.h"
#include "harness/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using games_test::ChocolateGame;
using harness::Key;
using harness::PtyTerminal;

// Where a window stands on the screen, as its form gives it.
struct Window {
    // The title text as it stands on the window's top border; it is both the text that shown()
    // looks for and the name given in failure messages.
    const char* caption;
    // Screen cells counted from 0, border included: {3, 13, 18, 55} covers rows 3 to 20 and
    // columns 13 to 67. A window that moves in the program must be moved here too, or find()
    // searches the wrong cells.
    int row, col, height, width;
};
constexpr Window vorun_window = {"Vorun", 3, 13, 18, 55};
constexpr Window options_window = {"Options", 7, 31, 17, 41};
constexpr Window map_window = {"Map", 3, 22, 20, 40};
constexpr Window skill_window = {"Skill", 4, 20, 14, 32};
constexpr Window record_window = {"Record Demo", 3, 15, 19, 39};
constexpr Window playdemo_window = {"Select Demo to Play", 7, 39, 18, 41};
constexpr Window addfile_window = {"External WAD", 7, 35, 18, 45};
constexpr Window config_window = {"Alternate Configuration", 8, 40, 17, 40};

// vorun in a terminal, past the About window.
class Vorun {
  public:
    // The environment is taken by value and moved into the terminal's options, so a caller can
    // pass the same one to several runs.
    Vorun(const std::string& cwd, games_test::Env env)
        : t_({.argv = {VORUN_BIN}, .env = std::move(env), .cwd = cwd}) {}

    PtyTerminal& t() { return t_; }

    // The About window's one button, then the main window.
    testing::AssertionResult start() {
        // Each step waits for text that belongs to the next window, so Enter is not sent before
        // the About window is drawn. Call this once, before any click.
        if (!t_.wait_for_text("Finished")) return fail("no About window");
        t_.key(Key::Enter);
        if (!t_.wait_for_text("Run DOOM")) return fail("no main window");
        t_.wait_quiet(100ms);
        return testing::AssertionSuccess();
    }

    // A directory list's entry: highlighted by a click, opened by Enter.
    testing::AssertionResult open(const Window& w, std::string_view text) {
        // A failed click is handed up with its own message, and Enter is not sent to whatever else
        // has the focus.
        if (auto clicked = click(w, text); !clicked) return clicked;
        t_.key(Key::Enter);
        t_.wait_quiet(100ms);
        return testing::AssertionSuccess();
    }

    // Clicks the middle of `text` where it stands inside the window.
    testing::AssertionResult click(const Window& w, std::string_view text) {
        // Polls until the text turns up, so a caller may click right after an action that opens a
        // window or refills a list.
        if (!t_.wait_until([&] { return find(w, text).first >= 0; })) {
            return fail("'" + std::string(text) + "' is not in the window " + w.caption);
        }
        // The predicate above only yields a bool, so the position is looked up again here.
        auto [r, c] = find(w, text);
        // Aims at the middle rather than the edge: "Run DOOM" has 8 characters, so when found at
        // column 20 it is clicked at column 24.
        int col = c + static_cast<int>(text.size()) / 2;
        t_.click(r, col);
        t_.wait_quiet(100ms);
        return testing::AssertionSuccess();
    }

    testing::AssertionResult shown(const Window& w) {
        // The caption has to be on the window's top row. The same word elsewhere, such as an
        // "Options" button lower down in another window, gives a different row and does not count.
        if (!t_.wait_until([&] { return find(w, w.caption).first == w.row; })) {
            return fail(std::string("the window ") + w.caption + " is not shown");
        }
        return testing::AssertionSuccess();
    }

  private:
    // Returns the screen position of the first match from the top, or {-1, -1} when there is none.
    // Text that is cut by the window's right edge or runs over two rows is not found.
    std::pair<int, int> find(const Window& w, std::string_view text) const {
        for (int r = w.row; r < w.row + w.height && r < t_.rows(); ++r) {
            // The code page 850 row has one byte for each cell, so a byte offset is also a column.
            // In UTF-8 a border character takes three bytes and would shift what follows it.
            // substr() throws if the window starts beyond the row's end.
            std::string line = t_.row_cp850(r).substr(static_cast<std::size_t>(w.col),
                                                      static_cast<std::size_t>(w.width));
            std::size_t at = line.find(text);
            if (at != std::string::npos) return {r, w.col + static_cast<int>(at)};
        }
        return {-1, -1};
    }
    testing::AssertionResult fail(const std::string& what) {
        // The whole screen goes into the message, since it shows which window was open when the
        // step failed.
        return testing::AssertionFailure() << what << "\n" << t_.text();
    }

    PtyTerminal t_;
};

// A control's cells inside a window (border and title bar take one cell).
constexpr Window part(const Window& w, int row, int col, int height, int width) {
    // Keeps the parent's caption, so a failed click names the window. For that reason shown() is
    // of no use on a part, whose top row is not the title row.
    return {w.caption, w.row + 1 + row, w.col + 1 + col, height, width};
}
// Row 7 + 1 + 2 = 10 and column 35 + 1 + 22 = 58, so rows 10 to 20 and columns 58 to 76. Searching
// only the list keeps a click on "C:\" from landing on the same text elsewhere in the window.
constexpr Window addfile_dirs = part(addfile_window, 2, 22, 11, 19);

std::string file_text(const std::string& path) {
    // A missing file reads differently from an empty one, so comparing with "" also proves that
    // the file was written.
    return games_test::read_file(path).value_or("(missing)");
}

// A run of vorun that ends with "Run DOOM": the program ends by itself once
// the game has.
testing::AssertionResult run_doom(Vorun& v) {
    if (auto clicked = v.click(vorun_window, "Run DOOM"); !clicked) return clicked;
    // No value means that the minute ran out with vorun still running; an end by a signal and a
    // nonzero code are told apart from that below.
    std::optional<harness::ExitStatus> status = v.t().wait_exit(60s);
    if (!status) return testing::AssertionFailure() << "vorun did not end\n" << v.t().text();
    if (!status->exited || status->code != 0) {
        return testing::AssertionFailure() << "vorun ended badly\n" << v.t().text();
    }
    return testing::AssertionSuccess();
}

class WindowsGame : public testing::Test {
  protected:
    void SetUp() override {
        // A skip here keeps the test body from running. The game member is constructed before
        // SetUp(), so it exists even when the port is missing.
        if (auto missing = ChocolateGame::missing()) GTEST_SKIP() << *missing;
    }
    // A fresh one for each test, as GoogleTest builds a new fixture every time; demos and logs do
    // not carry over between tests.
    ChocolateGame game;
};

TEST_F(WindowsGame, RecordWhatTheWindowsChoseThenPlayItBack) {
    {
        Vorun v(game.dir(), game.env());
        ASSERT_TRUE(v.start());
        ASSERT_TRUE(v.click(vorun_window, "Map"));
        ASSERT_TRUE(v.click(map_window, "The Shores of Hell"));
        ASSERT_TRUE(v.click(map_window, "E2M3: Refinery"));
        ASSERT_TRUE(v.click(map_window, "Finished"));
        ASSERT_TRUE(v.click(vorun_window, "Skill"));
        ASSERT_TRUE(v.click(skill_window, "ULTRA-VIOLENCE"));
        ASSERT_TRUE(v.click(skill_window, "Finished"));
        ASSERT_TRUE(v.click(vorun_window, "Options"));
        // -Record comes last because ticking it opens the Record Demo window, which the next step
        // expects.
        for (const char* box : {"-Altdeath", "-Fast", "-Nomonsters", "-Respawn", "-Record"}) {
            ASSERT_TRUE(v.click(options_window, box));
        }
        ASSERT_TRUE(v.shown(record_window));
        ASSERT_TRUE(v.click(record_window, "*.LMP"));
        // The field holds "*.LMP": End puts the cursor behind it and five Backspaces remove its
        // five characters before the new name is typed.
        v.t().key(Key::End);
        for (int i = 0; i < 5; ++i) v.t().key(Key::Backspace);
        v.t().type("demo1.lmp");
        ASSERT_TRUE(v.click(record_window, "Finished"));
        ASSERT_TRUE(v.click(options_window, "Finished"));
        ASSERT_TRUE(run_doom(v));
    }
    // The name was typed as demo1.lmp but the file is DEMO1.lmp, which matters on a file system
    // that tells case apart.
    std::optional<std::string> demo = games_test::read_file(game.dir() + "/DEMO1.lmp");
    ASSERT_TRUE(demo) << "no demo recorded\n" << file_text(game.dir() + "/GAME.LOG");
    // A DOOM demo header is 13 bytes long, and the check also keeps the reads of bytes 0 to 7
    // inside the string.
    ASSERT_GE(demo->size(), 13u);
    // Goes through unsigned char, since plain char may be signed and a large byte would then
    // compare as negative.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*demo)[i]); };
    EXPECT_EQ(byte(0), 109);  // version
    EXPECT_EQ(byte(1), 3);    // ULTRA-VIOLENCE is skill 4
    EXPECT_EQ(byte(2), 2);    // episode
    EXPECT_EQ(byte(3), 3);    // map
    EXPECT_EQ(byte(4), 2);    // -ALTDEATH
    EXPECT_NE(byte(5), 0);    // -RESPAWN
    EXPECT_NE(byte(6), 0);    // -FAST
    EXPECT_NE(byte(7), 0);    // -NOMONSTERS

    // The recording run left its own status here. With it gone, a playback that never ran gives
    // "(missing)" instead of an old "0".
    std::filesystem::remove(game.dir() + "/STATUS.TXT");
    {
        Vorun v(game.dir(), game.env());
        ASSERT_TRUE(v.start());
        ASSERT_TRUE(v.click(vorun_window, "Options"));
        ASSERT_TRUE(v.click(options_window, "-Playdemo"));
        ASSERT_TRUE(v.click(playdemo_window, "DEMO1.lmp"));
        ASSERT_TRUE(v.click(playdemo_window, "Finished"));
        ASSERT_TRUE(v.click(options_window, "Finished"));
        ASSERT_TRUE(run_doom(v));
    }
    std::string log = file_text(game.dir() + "/GAME.LOG");
    EXPECT_EQ(file_text(game.dir() + "/STATUS.TXT"), "0\n") << log;
    EXPECT_NE(log.find(" adding DEMO1.lmp\n"), std::string::npos) << log;
}

TEST_F(WindowsGame, ChosenWadAndConfigReachTheGameAsHostPaths) {
    game.short_demo("SHORT.lmp", 35);  // so that the game ends by itself
    {
        Vorun v(game.dir(), game.env());
        ASSERT_TRUE(v.start());
        ASSERT_TRUE(v.click(vorun_window, "Add PWAD"));
        // The list is walked as a user would, up to the drive's root and then down; "longwads" is
        // enough to match the entry for longwadsdirectory.
        ASSERT_TRUE(v.open(addfile_dirs, "C:\\"));
        ASSERT_TRUE(v.open(addfile_dirs, "longwads"));
        ASSERT_TRUE(v.click(addfile_window, "MYLEVEL.WAD"));
        ASSERT_TRUE(v.click(addfile_window, "Finished"));
        ASSERT_TRUE(v.click(vorun_window, "Options"));
        ASSERT_TRUE(v.click(options_window, "-Config"));
        ASSERT_TRUE(v.click(config_window, "ALT.CFG"));
        ASSERT_TRUE(v.click(config_window, "Finished"));
        ASSERT_TRUE(v.click(options_window, "-Playdemo"));
        ASSERT_TRUE(v.click(playdemo_window, "SHORT.lmp"));
        ASSERT_TRUE(v.click(playdemo_window, "Finished"));
        ASSERT_TRUE(v.click(options_window, "Finished"));
        ASSERT_TRUE(run_doom(v));
    }
    std::string log = file_text(game.dir() + "/GAME.LOG");
    EXPECT_EQ(file_text(game.dir() + "/STATUS.TXT"), "0\n") << log;
    // The log must have the full host name of the directory, though only DOS-style entries were
    // clicked.
    EXPECT_NE(log.find(" adding " + game.root() + "/longwadsdirectory/MYLEVEL.WAD\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("saving config in " + game.dir() + "/ALT.CFG\n"), std::string::npos) << log;
}

// DOS programs in DOSBox: the setup program from "Run Setup", then the game
// from "Run DOOM" with a WAD in a directory whose name DOS could not show.
TEST(WindowsDosbox, SetupComesBackAndTheGameGetsTheLinesTail) {
    if (!games_test::which("dosbox")) GTEST_SKIP() << "dosbox is not installed";
    std::optional<std::string> nasm = games_test::which("nasm");
    if (!nasm) GTEST_SKIP() << "nasm is not installed (it builds the test's DOS program)";
    games_test::Scratch root;
    root.dir("GAME");
    root.dir("tmp");
    // The path comes back relative to the scratch folder and starts with "home/", the five
    // characters that substr(5) drops in the last checks.
    std::optional<std::string> user_conf = games_test::dosbox_home(root, "home");
    if (!user_conf) GTEST_SKIP() << "DOSBox does not tell its version (dosbox -version)";
    // The flat binary needs no linker; DOS goes by a file's contents, not its .EXE name, in
    // deciding how to load it.
    games_test::Run built = games_test::run_bounded(
        {*nasm, "-f", "bin", "-o", root / "GAME/DOOM.EXE", TAIL_STUB_ASM}, root.path(), {});
    ASSERT_EQ(built.status, 0) << built.output;
    std::filesystem::copy_file(root / "GAME/DOOM.EXE", root / "GAME/SETUP.EXE");
    const std::string level = "level data\r\n";
    root.file("longwadsdirectory/MYLEVEL.WAD", level);
    games_test::Env env = games_test::dosbox_env(root);
    const std::string tail = root / "GAME/TAIL.TXT";

    Vorun v(root / "GAME", env);
    ASSERT_TRUE(v.start());
    ASSERT_TRUE(v.click(vorun_window, "Run Setup"));
    // The file is waited for first, because "Run DOOM" may still be on the screen from before the
    // click and would prove nothing alone.
    ASSERT_TRUE(v.t().wait_until([&] { return std::filesystem::exists(tail); }, 30s))
        << "SETUP.EXE did not run\n"
        << v.t().text();
    ASSERT_TRUE(v.t().wait_for_text("Run DOOM", 30s)) << "the windows did not come back";
    EXPECT_TRUE(v.shown(vorun_window));
    // Setup is started without arguments, so the tail is empty, but the file has to exist.
    EXPECT_EQ(file_text(tail), "");
    // Removed so that the text read after the second run can only come from DOOM.EXE.
    std::filesystem::remove(tail);

    ASSERT_TRUE(v.click(vorun_window, "Add PWAD"));
    ASSERT_TRUE(v.open(addfile_dirs, "C:\\"));
    ASSERT_TRUE(v.open(addfile_dirs, "longwads"));
    ASSERT_TRUE(v.click(addfile_window, "MYLEVEL.WAD"));
    ASSERT_TRUE(v.click(addfile_window, "Finished"));
    ASSERT_TRUE(run_doom(v));
    // The line was "DOOM -FILE C:\longwadsdirectory\MYLEVEL.WAD  -DEVPARM ".
    std::string received = file_text(tail);
    // 7 characters of " -FILE ", one drive letter and 23 for the rest make 31. The directory
    // arrives as a drive of its own, with any letter from D to Y, and the line's last space is
    // gone. The size is tested first, so the indexing after it stays in range.
    EXPECT_TRUE(received.size() == 31 && received.compare(0, 7, " -FILE ") == 0 &&
                received[7] >= 'D' && received[7] <= 'Y' &&
                received.compare(8, 23, ":\\MYLEVEL.WAD  -DEVPARM") == 0)
        << "received '" << received << "'";
    // Equal contents show that the path given to the program could really be opened from inside
    // DOSBox.
    EXPECT_EQ(file_text(root / "GAME/FILE.TXT"), level);
    // DOSBox read the home's configuration and wrote nothing there; its
    // scratch folders are gone.
    EXPECT_EQ(games_test::entries_under(root / "home"),
              (std::vector<std::string>{".dosbox/", user_conf->substr(5)}));
    EXPECT_EQ(games_test::entries_under(root / "tmp"),
              std::vector<std::string>{games_test::dosbox_scratch_folder()});
}

}  // namespace
