// SPDX-License-Identifier: GPL-2.0-or-later
// The start of vorun: the game-presence test, the About window, the main
// window's Exit and Run Setup, and the launch of the game at the start values.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "session.h"

namespace launcher_test {
namespace {

const RecordedCall dir_call = {"/C", "dir doom.exe /b > 184vrls.tmp"};
const RecordedCall del_call = {"/C", "del 184vrls.tmp"};

struct NoGameCase {
    const char* name;
    Launch launch;
};
// Named in test listings by its name alone.
void PrintTo(const NoGameCase& c, std::ostream* os) {
    *os << c.name;
}

class E2eNoGame : public testing::TestWithParam<NoGameCase> {};

// Without "DOOM.EXE" as the listing's first eight characters: a beep, the
// message, and an end with status 0 once it is answered; nothing else runs.
TEST_P(E2eNoGame, BeepsSaysSoAndEnds) {
    GameTree tree;
    const NoGameCase& c = GetParam();
    Vorun v(tree, c.launch);
    ASSERT_TRUE(v.t().wait_for_text("! DOOM.EXE not found in current directory")) << v.screen();
    EXPECT_TRUE(v.t().contains("No DOOM!")) << v.screen();
    EXPECT_TRUE(v.t().contains("OK")) << v.screen();
    EXPECT_GE(v.t().bells(), 1);
    EXPECT_FALSE(v.t().contains("About")) << "no window of the program before the message";
    v.t().key(Key::Enter);
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(v.t().terminal_restored());
    EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
    if (c.launch.recording) {
        EXPECT_EQ(v.calls(), (std::vector<RecordedCall>{dir_call, del_call}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, E2eNoGame,
    testing::Values(
        NoGameCase{"EmptyListing", {.game = false, .env = {{"RECORD_COMSPEC_DIR_OUTPUT", ""}}}},
        // An interpreter that lists the name in lower case fails the exact
        // comparison (the bundled one lists a short name in upper case).
        NoGameCase{"LowerCaseListing",
                   {.game = false, .env = {{"RECORD_COMSPEC_DIR_OUTPUT", "doom.exe\r\n"}}}},
        NoGameCase{"BundledEmptyDirectory", {.recording = false, .game = false}}),
    [](const testing::TestParamInfo<NoGameCase>& i) { return std::string(i.param.name); });

// The start-up's two lines run inside vorun without COMSPEC, and through a
// spawned vorun-command with COMSPEC naming it: the user meets the same end
// either way, and the temporary file never stays behind.
enum class End { About, NoDoom, Report };

struct StartCase {
    const char* name;
    std::function<void(const GameTree&)> tree;
    std::string shell = "";     // run before vorun by /bin/sh ("umask 777;")
    std::string runner = "";    // the command that starts vorun, if any
    bool other_user = false;    // as a user that permissions bind (root is not)
    End end;
    const char* report = "";    // the run-time error in process, if it ends so
    const char* spawned_report = "";  // ... and with the spawned interpreter
    bool spawned_too = true;
    bool needs_mount = false;  // a file system of its own, in a mount namespace
    bool temp_kept = false;    // a read-only 184vrls.tmp found there stays, as DEL keeps it
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

struct Seen {
    End end = End::About;
    std::string report;
    int status = -1;
    bool temp_left = true;
};

// Runs vorun in a fresh game directory; `spawned` puts vorun-command in COMSPEC.
Seen start_up(const StartCase& c, bool spawned) {
    GameTree tree;
    c.tree(tree);
    harness::Options o = options_for(tree, {.recording = false, .game = false});
    std::string vorun = VORUN_BIN, interpreter = VORUN_COMMAND;
    std::string prefix = c.shell + " exec";
    if (c.other_user && geteuid() == 0) {
        // The programs are copied where that user can reach them: the build
        // tree may lie in a home directory closed to others.
        namespace fs = std::filesystem;
        const fs::perms open_dir = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
        const fs::path base = fs::path(tree.drive_c()).parent_path();
        fs::permissions(base, open_dir);
        fs::create_directories(base / "bin");
        vorun = (base / "bin/vorun").string();
        interpreter = (base / "bin/vorun-command").string();
        fs::copy_file(VORUN_BIN, vorun);
        fs::copy_file(VORUN_COMMAND, interpreter);
        prefix += " setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    if (spawned) o.env["COMSPEC"] = interpreter;
    o.argv = {"/bin/sh", "-c", prefix + " " + c.runner + " \"$0\"", vorun};
    PtyTerminal t(o);
    Seen seen;
    const bool ended = t.wait_until([&] {
        return t.contains("Finished") || t.contains("! DOOM.EXE not found") ||
               t.contains("Press any key to return to system");
    });
    if (!ended) {
        ADD_FAILURE() << "no end of the start-up\nscreen:\n" << t.text();
        return seen;
    }
    t.wait_quiet();
    if (t.contains("Finished")) {
        seen.end = End::About;
        t.ctrl('c');
    } else if (t.contains("! DOOM.EXE not found")) {
        seen.end = End::NoDoom;
        t.key(Key::Enter);
    } else {
        seen.end = End::Report;
        // The report's line: "<error> in Vorun.Form_Load", centred or not.
        for (int r = 0; r < t.rows(); ++r) {
            std::string row = t.row(r);
            std::size_t at = row.find(" in Vorun.Form_Load");
            if (at == std::string::npos) continue;
            std::size_t from = row.find_first_not_of(' ');
            seen.report = row.substr(from, at - from);
        }
        t.key(Key::Enter);
    }
    auto status = t.wait_exit();
    if (status && status->exited) seen.status = status->code;
    seen.temp_left = tree.exists("DOOM/184vrls.tmp");
    if (c.name == std::string("HardLinkedTemporaryFile")) {
        EXPECT_EQ(tree.read("other"), "keep") << "the other name's file was written";
    }
    return seen;
}

class E2eStartupBothWays : public testing::TestWithParam<StartCase> {};

TEST_P(E2eStartupBothWays, SameEndInProcessAndSpawned) {
    const StartCase& c = GetParam();
    if (c.needs_mount &&
        std::system("unshare -m sh -c 'mount -t tmpfs tmpfs /mnt' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no mount namespace here for a full file system";
    }
    for (bool spawned : {false, true}) {
        if (spawned && !c.spawned_too) continue;
        SCOPED_TRACE(spawned ? "spawned vorun-command" : "in process");
        Seen seen = start_up(c, spawned);
        EXPECT_EQ(seen.end, c.end);
        EXPECT_EQ(seen.status, c.end == End::Report ? 1 : c.end == End::NoDoom ? 0 : 130);
        EXPECT_EQ(seen.temp_left, c.temp_kept);
        if (c.end == End::Report) {
            EXPECT_EQ(seen.report, spawned && *c.spawned_report ? c.spawned_report : c.report);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, E2eStartupBothWays,
    testing::Values(
        StartCase{"GamePresent", [](const GameTree& g) { g.file("DOOM/DOOM.EXE"); }, "", "", false,
                  End::About},
        StartCase{"GameMissing", [](const GameTree&) {}, "", "", false, End::NoDoom},
        StartCase{"LowerCaseName", [](const GameTree& g) { g.file("DOOM/doom.exe"); }, "", "", false,
                  End::About},
        // The listing is cut after four bytes: what is written is no listing
        // and the program does not claim the game is missing.
        StartCase{"ListingTooShort", [](const GameTree& g) { g.file("DOOM/DOOM.EXE"); },
                  "trap '' XFSZ;", "prlimit --fsize=4 --", false, End::Report, "Disk full",
                  "File not found"},
        // The game directory on a full file system.
        StartCase{"DiskFull", [](const GameTree&) {}, "",
                  "unshare -m sh -c 'd=$(pwd -P) && mount -t tmpfs -o size=8k tmpfs \"$d\" && "
                  "cd \"$d\" && : > DOOM.EXE && (head -c 1M /dev/zero > fill) 2>/dev/null; "
                  "exec \"$0\"'",
                  false, End::Report, "Disk full", "File not found", true, true},
        StartCase{"UnwritableDirectory",
                  [](const GameTree& g) {
                      g.file("DOOM/DOOM.EXE");
                      chmod(g.game_dir().c_str(), 0555);
                  },
                  "", "", true, End::Report, "File not found"},
        StartCase{"UnreadableListing",
                  [](const GameTree& g) {
                      g.file("DOOM/DOOM.EXE");
                      chmod(g.game_dir().c_str(), 0777);
                  },
                  "umask 777;", "", true, End::Report, "File not found"},
        // The listing is made writable for its owner whatever the umask, so
        // that DEL removes it.
        StartCase{"UmaskWithoutWriteBits",
                  [](const GameTree& g) {
                      g.file("DOOM/DOOM.EXE");
                      chmod(g.game_dir().c_str(), 0777);
                  },
                  "umask 222;", "", true, End::About},
        StartCase{"HardLinkedTemporaryFile",
                  [](const GameTree& g) {
                      g.file("DOOM/DOOM.EXE");
                      g.file("other", "keep");
                      link(g.host("other").c_str(), g.host("DOOM/184vrls.tmp").c_str());
                  },
                  "", "", false, End::About},
        // A stale listing the interpreter may not replace is not read as this
        // run's. (An interpreter named by COMSPEC has only its exit status to
        // say so, and that is ignored.) Being read-only, DEL keeps it.
        StartCase{"StaleReadOnlyTemporaryFile",
                  [](const GameTree& g) { g.file("DOOM/184vrls.tmp", "DOOM.EXE\r\n", 0444); }, "",
                  "", false, End::Report, "Permission denied", "", false, false, true}),
    [](const testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

// Programs started at once in one game directory take turns at the start-up
// test, so that none reads or deletes another's listing. Each is held by a
// shell that waits on a FIFO and then becomes vorun; closing the FIFO's one
// writer lets them all go together. Every one reaches the About window and
// no listing is left, in process and with COMSPEC naming the interpreter.
TEST(E2eStartup, ManyAtOnceInOneDirectory) {
    constexpr int programs = 8, rounds = 20;
    GameTree tree;
    tree.file("DOOM/DOOM.EXE");
    const std::string barrier = tree.host("barrier");
    int reached = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool spawned = round % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round) + (spawned ? ", spawned" : ", in process"));
        ASSERT_EQ(mkfifo(barrier.c_str(), 0600), 0);
        // Read and write: opening it never waits, and the readers wait on
        // it until it is closed.
        const int hold = open(barrier.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(hold, 0);
        std::vector<std::unique_ptr<PtyTerminal>> started;
        for (int i = 0; i < programs; ++i) {
            harness::Options o = options_for(tree, {.recording = false, .game = false});
            if (spawned) o.env["COMSPEC"] = VORUN_COMMAND;
            o.argv = {"/bin/sh", "-c",
                      "exec 3<\"$1\" && echo held && read -r go <&3; exec 3<&-; exec \"$0\"",
                      VORUN_BIN, barrier};
            started.push_back(std::make_unique<PtyTerminal>(o));
        }
        for (auto& t : started) ASSERT_TRUE(t->wait_for_text("held")) << t->text();
        close(hold);
        unlink(barrier.c_str());
        for (auto& t : started) {
            t->wait_until([&] {
                return t->contains("Finished") || t->contains("! DOOM.EXE not found") ||
                       t->contains("Press any key to return to system");
            });
            if (t->contains("Finished")) {
                ++reached;
            } else {
                ADD_FAILURE() << "no About window\n" << t->text();
            }
        }
        EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
    }
    EXPECT_EQ(reached, programs * rounds);
}

// A run-time error's report, here a COMSPEC that writes no listing, shows
// its message and the key's line on every terminal size the program takes:
// 80 x 24 does not show the screen's row 0.
TEST(E2eReport, MessageAndKeyLineOnEverySize) {
    const std::pair<int, int> sizes[] = {{24, 80}, {25, 80}, {30, 100}};
    for (const auto& [rows, cols] : sizes) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        GameTree tree;
        harness::Options o =
            options_for(tree, {.env = {{"RECORD_COMSPEC_NO_LISTING", "1"}}, .rows = rows});
        o.cols = cols;
        PtyTerminal t(o);
        ASSERT_TRUE(t.wait_for_text("Press any key to return to system")) << t.text();
        t.wait_quiet();
        int message = -1, key_line = -1;
        for (int r = 0; r < t.rows(); ++r) {
            const std::string row = t.row(r);
            if (row.find("File not found in Vorun.Form_Load") != std::string::npos) message = r;
            if (row.find("Press any key") != std::string::npos) key_line = r;
        }
        EXPECT_GE(message, 0) << t.text();
        EXPECT_GT(key_line, message) << t.text();
        t.key(Key::Enter);
        auto status = t.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
    }
}

// vorun copied without vorun-command starts (its start-up needs no child)
// but cannot run the game: the run-time error's report, and on the screen
// left behind, the path of the interpreter that is missing.
TEST(E2eLaunch, AMissingInterpreterIsNamed) {
    namespace fs = std::filesystem;
    GameTree tree;
    const std::string alone = tree.host("BIN/vorun");
    fs::create_directories(tree.host("BIN"));
    fs::copy_file(VORUN_BIN, alone);
    harness::Options o = options_for(tree, {.recording = false});
    o.argv = {alone};
    PtyTerminal t(o);
    ASSERT_TRUE(t.wait_for_text("Finished")) << t.text();
    t.key(Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Run DOOM")) << t.text();
    t.key(Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Illegal function call in Vorun.Command1_Click")) << t.text();
    t.key(Key::Enter);
    auto status = t.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 1);
    t.wait_quiet();
    // The message may wrap at the terminal's edge.
    std::string flat = t.text();
    std::erase(flat, '\n');
    EXPECT_NE(flat.find("cannot start the command interpreter " + tree.host("BIN/vorun-command")),
              std::string::npos)
        << t.text();
    EXPECT_TRUE(t.contains("Illegal function call in Vorun.Command1_Click")) << t.text();
}

// The About window alone over a desktop of red light shade on black, its red
// band of yellow text at the top; the temporary file is gone.
TEST(E2eStartup, AboutAloneOverTheDesktop) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.shown(about_window));
    ASSERT_TRUE(v.t().wait_for_text("Finished"));
    v.t().wait_quiet();
    EXPECT_EQ(v.t().bells(), 0);
    EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
    EXPECT_EQ(v.calls(), (std::vector<RecordedCall>{dir_call, del_call}));

    const Window& w = about_window;
    int wrong = 0;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            if (r >= w.row && r < w.row + w.height && c >= w.col && c < w.col + w.width) continue;
            // The toolkit's drop shadow darkens the shade right of and below
            // the window, keeping the glyph.
            const bool shadow =
                (r > w.row && r <= w.row + w.height && c >= w.col + w.width &&
                 c < w.col + w.width + 2) ||
                (r == w.row + w.height && c >= w.col + 2 && c < w.col + w.width + 2);
            auto cell = v.t().cell(r, c);
            if (cell.ch != U'\u2591' || cell.fg != (shadow ? 8 : 4) || cell.bg != 0) {
                if (++wrong <= 3) {
                    ADD_FAILURE() << "desktop cell " << r << "," << c << " is '" << cell.text
                                  << "' fg " << cell.fg << " bg " << cell.bg;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(v.t().contains("Run DOOM")) << v.screen();

    // The band: three label rows in the window's inside, yellow on red.
    auto [r, c] = v.find(w, "Vorun v2.1.z");
    ASSERT_EQ(r, w.row + 2) << v.screen();
    EXPECT_EQ(v.t().cell(r, c).fg, 14);
    EXPECT_EQ(v.t().cell(r, c).bg, 4);
    EXPECT_EQ(v.find(w, "The ultimate DOOM startup utility").first, w.row + 3);
    for (int band = w.row + 2; band <= w.row + 4; ++band) {
        EXPECT_EQ(v.t().cell(band, w.col + 3).bg, 4) << "band row " << band;
        EXPECT_EQ(v.t().cell(band, w.col + 3 + 38).bg, 4) << "band row " << band;
    }
}

// "Finished" hides the About window for good and brings up the main window
// with its seven buttons.
TEST(E2eStartup, FinishedShowsTheMainWindow) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(v.shown(vorun_window));
    for (const char* caption :
         {"Run DOOM", "Exit", "Options", "Map", "Run Setup", "Skill", "Add PWAD"}) {
        EXPECT_GE(v.wait_in(vorun_window, caption).first, 0) << caption << "\n" << v.screen();
    }
    EXPECT_FALSE(v.t().contains("The ultimate DOOM startup utility")) << v.screen();
    EXPECT_TRUE(v.later_calls().empty());
}

// Exit asks first: Escape answers Cancel and nothing happens; OK ends the
// program with status 0 and runs nothing.
TEST(E2eStartup, ExitAsksThenEnds) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command2");
    ASSERT_TRUE(v.t().wait_for_text("! EXIT Vorun?")) << v.screen();
    EXPECT_TRUE(v.t().contains("Termination"));
    EXPECT_TRUE(v.t().contains("Cancel"));
    v.t().key(Key::Escape);
    ASSERT_TRUE(v.t().wait_for_no_text("! EXIT Vorun?")) << v.screen();
    EXPECT_FALSE(v.t().wait_exit(300ms)) << "Cancel ended the program";
    EXPECT_TRUE(v.t().contains("Run DOOM"));

    v.t().key(Key::Enter);  // the focus stayed on Exit
    ASSERT_TRUE(v.t().wait_for_text("! EXIT Vorun?")) << v.screen();
    v.t().key(Key::Enter);  // OK has the focus
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(v.t().terminal_restored());
    EXPECT_TRUE(v.later_calls().empty());
}

// Run Setup runs "SETUP.EXE" and brings the windows back as they stood, with
// the choices in them kept.
TEST(E2eStartup, RunSetupAndBack) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command3");
    ASSERT_TRUE(v.shown(options_window));
    v.toggle("Form1", "Fast");
    ASSERT_GE(v.wait_in(options_window, "[X] -Fast").first, 0) << v.screen();
    v.t().key(Key::ShiftF6);  // the main window to the front again
    v.focus("Vorun", "runsetup");
    v.t().wait_quiet();
    const std::string before = v.t().text();
    v.t().key(Key::Enter);
    ASSERT_TRUE(v.t().wait_until([&] { return v.calls().size() >= 3; })) << v.screen();
    EXPECT_EQ(v.later_calls(), (std::vector<RecordedCall>{{"/C", "SETUP.EXE"}}));
    ASSERT_TRUE(v.shown(vorun_window));
    v.t().wait_quiet();
    EXPECT_EQ(v.t().text(), before) << "the windows did not come back as they were";

    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    ASSERT_EQ(v.later_calls().size(), 2u);
    EXPECT_EQ(v.later_calls()[1], (RecordedCall{"/C", "DOOM  -DEVPARM -FAST "}));
}

// With every window at its start values the line is 'DOOM  -DEVPARM '; the
// screen is black while it runs and the program ends with status 0.
TEST(E2eLaunch, StartValues) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(quoted(v.game_line()), quoted("DOOM  -DEVPARM "));
    EXPECT_TRUE(v.t().terminal_restored());
}

// Without COMSPEC the bundled interpreter runs: it finds DOOM.EXE, deletes
// the listing, and starts the host program with the line's words.
TEST(E2eLaunch, ThroughTheBundledInterpreter) {
    GameTree tree;
    tree.file("DOOM/DOOM.EXE",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\n", 0755);
    Vorun v(tree, {.recording = false, .game = false});
    ASSERT_TRUE(v.past_about());
    EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(tree.read("DOOM/args.txt"), "[-DEVPARM]\n");
    EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
}

// The bundled interpreter hands the terminal to SETUP.EXE: the windows are
// off the screen while it runs and back when it returns.
TEST(E2eLaunch, SetupHasTheTerminalWhileItRuns) {
    GameTree tree;
    tree.file("DOOM/DOOM.EXE", "#!/bin/sh\nexit 0\n", 0755);
    tree.file("DOOM/SETUP.EXE", "#!/bin/sh\necho setup-is-running\nread answer\n", 0755);
    Vorun v(tree, {.recording = false, .game = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "runsetup");
    ASSERT_TRUE(v.t().wait_for_text("setup-is-running")) << v.screen();
    EXPECT_FALSE(v.t().contains("Run DOOM")) << v.screen();
    v.t().send("\r");
    ASSERT_TRUE(v.shown(vorun_window));
    EXPECT_FALSE(v.t().contains("setup-is-running")) << v.screen();
    EXPECT_FALSE(v.t().wait_exit(200ms));
}

// The terminal changes size under the running program: too small, it asks
// for 80 x 24 and loses nothing; larger, it shows the same screen centred.
TEST(E2eStartup, TerminalSizeChanges) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command3");
    ASSERT_TRUE(v.shown(options_window));
    v.toggle("Form1", "Fast");
    ASSERT_GE(v.wait_in(options_window, "[X] -Fast").first, 0) << v.screen();
    v.t().wait_quiet();
    std::vector<std::string> before;
    for (int r = 0; r < 25; ++r) before.push_back(v.t().row(r));

    v.t().resize(20, 60);
    ASSERT_TRUE(v.t().wait_for_text("80 x 24")) << v.screen();
    v.t().resize(29, 100);  // two rows and ten columns on each side
    ASSERT_TRUE(v.t().wait_for_no_text("80 x 24")) << v.screen();
    ASSERT_TRUE(v.t().wait_for_text("[X] -Fast")) << v.screen();
    v.t().wait_quiet();
    for (int r = 0; r < 25; ++r) {
        std::string centred;
        for (int c = 10; c < 90; ++c) centred += v.t().cell(r + 2, c).text;
        EXPECT_EQ(centred, before[static_cast<std::size_t>(r)]) << "row " << r;
    }
    v.t().resize(25, 80);
    v.t().wait_quiet();
    for (int r = 0; r < 25; ++r) EXPECT_EQ(v.t().row(r), before[static_cast<std::size_t>(r)]);
    v.press("Form1", "Finishoption");
    ASSERT_TRUE(v.t().wait_for_no_text("-Nomonsters")) << v.screen();
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(quoted(v.game_line()), quoted("DOOM  -DEVPARM -FAST "));
}

// Ended from outside while a message box waits: the terminal is given back
// as it was found, and nothing is run.
TEST(E2eStartup, EndedFromOutside) {
    struct Case {
        const char* name;
        std::function<void(PtyTerminal&)> end;
    };
    const std::vector<Case> cases = {
        {"Ctrl+C", [](PtyTerminal& t) { t.ctrl('c'); }},
        {"SIGTERM", [](PtyTerminal& t) { t.signal(SIGTERM); }},
        {"SIGHUP", [](PtyTerminal& t) { t.signal(SIGHUP); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTree tree;
        Vorun v(tree);
        ASSERT_TRUE(v.past_about());
        v.press("Vorun", "Command2");
        ASSERT_TRUE(v.t().wait_for_text("! EXIT Vorun?")) << v.screen();
        c.end(v.t());
        auto status = v.t().wait_exit();
        ASSERT_TRUE(status) << v.screen();
        EXPECT_TRUE(v.t().terminal_restored());
        EXPECT_TRUE(v.later_calls().empty());
    }
}

}  // namespace
}  // namespace launcher_test
