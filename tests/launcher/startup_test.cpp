// The start of vorun: the game-presence test, the About window, the main
// window's Exit and Run Setup, and the launch of the game at the start values.
#include <csignal>
#include <functional>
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
    bool lower_case_file = false;  // a host file doom.exe in the game directory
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
    if (c.lower_case_file) tree.file("DOOM/doom.exe", "", 0755);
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
        NoGameCase{"LowerCaseListing",
                   {.game = false, .env = {{"RECORD_COMSPEC_DIR_OUTPUT", "doom.exe\r\n"}}}},
        // The bundled interpreter lists the host's own names: doom.exe stays
        // lower case and fails the exact comparison.
        NoGameCase{"BundledLowerCaseFile", {.recording = false, .game = false}, true},
        NoGameCase{"BundledEmptyDirectory", {.recording = false, .game = false}}),
    [](const testing::TestParamInfo<NoGameCase>& i) { return std::string(i.param.name); });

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
