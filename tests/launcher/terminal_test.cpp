// SPDX-License-Identifier: GPL-2.0-or-later
// vorun and the user's terminal: nothing shown before the first frame, the
// mouse clicking on the release, 80 x 24, and nothing left for the shell.
#include <signal.h>

#include <chrono>
#include <string>

#include "session.h"

namespace launcher_test {
namespace {

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

constexpr Window whole_screen = {"", "", 0, 0, 25, 80};

std::string sgr_mouse(int row, int col, char end) {
    return "\033[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + end;
}

// The start-up test's two shell calls run before the first frame and leave
// the terminal alone: nothing is written until the terminal is taken for
// the About window, and then it is never left (the terminal's start enters
// and leaves the alternate screen once, in the same write, before the frame).
TEST(E2eTerminal, NoScreenSwitchBeforeTheFirstFrame) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.shown(about_window));
    v.t().wait_quiet();
    EXPECT_EQ(v.calls().size(), 2u);
    const std::string& out = v.t().output();
    EXPECT_EQ(out.find("\033[?1049h"), 0u) << "something was written before the terminal was taken";
    EXPECT_LE(count(out, "\033[?1049h"), 2u);
    EXPECT_LE(count(out, "\033[?1049l"), 1u);
    const auto last_enter = out.rfind("\033[?1049h");
    EXPECT_LT(last_enter, 200u) << "the screen was switched after the start";
    EXPECT_EQ(out.find("About"), out.find("About", last_enter));
}

// A press on "Run DOOM" released on "Exit" is no click of either; a press
// and release on one button is, and what the terminal sent after the last
// click never reaches the shell.
TEST(E2eTerminal, AClickIsAPressAndAReleaseOnOneButton) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    const auto run = v.wait_in(vorun_window, "Run DOOM");
    const auto exit = v.wait_in(vorun_window, "Exit");
    ASSERT_GE(run.first, 0) << v.screen();
    ASSERT_GE(exit.first, 0) << v.screen();
    v.t().send(sgr_mouse(run.first, run.second + 2, 'M') + sgr_mouse(exit.first, exit.second, 'm'));
    EXPECT_FALSE(v.t().wait_exit(500ms)) << "the press ran DOOM";
    EXPECT_FALSE(v.t().contains("! EXIT Vorun?")) << v.screen();
    EXPECT_TRUE(v.later_calls().empty());

    ASSERT_TRUE(v.click(vorun_window, "Exit"));
    ASSERT_TRUE(v.t().wait_for_text("! EXIT Vorun?")) << v.screen();
    const auto [ok_row, ok_col] = v.wait_in(whole_screen, " OK ");
    ASSERT_GE(ok_row, 0) << v.screen();
    // Press, release and more keys in one write: the release ends the
    // program, and the keys after it are discarded, not left for the shell.
    v.t().send(sgr_mouse(ok_row, ok_col, 'M') + sgr_mouse(ok_row, ok_col, 'm') + "dir\r");
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(v.t().terminal_restored());
    EXPECT_EQ(v.t().unread_input(), 0);
    EXPECT_TRUE(v.later_calls().empty());
}

// 80 x 24: screen row 1 is the terminal's first line, and a click on a
// button lands at its shifted row.
TEST(E2eTerminal, TwentyFourRows) {
    GameTree tree;
    Vorun v(tree, {.rows = 24});
    ASSERT_TRUE(v.t().wait_for_text("Finished")) << v.screen();
    EXPECT_FALSE(v.t().contains("Vorun needs")) << v.screen();
    // The About window's title bar stands on screen row 2.
    EXPECT_NE(v.t().row(about_window.row - 1).find("About"), std::string::npos) << v.screen();
    // The button, not the label "Press Finished to begin." above it.
    const auto [row, col] = v.find(whole_screen, "Finished  ");
    ASSERT_GE(row, 0) << v.screen();
    EXPECT_EQ(row, 20);  // screen row 21
    v.t().click(row, col);
    ASSERT_TRUE(v.t().wait_for_text("Startup Module")) << v.screen();
    EXPECT_NE(v.t().row(vorun_window.row - 1).find("Vorun"), std::string::npos) << v.screen();
}


// The program leads its session here (as under xterm -e). A byte that is no
// character costs only itself: the Ctrl+C in the same write still ends the
// program, and the terminal's own Ctrl+\ ends it too, by its own status.
TEST(E2eTerminal, EveryByteAfterABadOneCountsAndTheSignalKeysAct) {
    struct Case {
        const char* lang;
        const char* term;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"C.UTF-8", "xterm-256color", "\xe9\x03", 130},
        {"C", "xterm-256color", "\xd8" "7abcdefghijklmnop\x03", 130},
        {"C.UTF-8", "xterm-256color", "\x1c", 131},
        // A cut-off X10 report where terminfo's kmous is ESC [ M.
        {"C.UTF-8", "screen", "\033[M", 130},
    };
    for (const auto& c : cases) {
        GameTree tree;
        Vorun v(tree, {.env = {{"LANG", c.lang}, {"TERM", c.term}}});
        ASSERT_TRUE(v.t().wait_for_text("Finished")) << c.term << v.screen();
        v.t().send(c.bytes);
        if (c.bytes == "\033[M") {
            v.t().pump(20ms);
            v.t().send("\x03");  // one Ctrl+C is enough
        }
        const auto status = v.t().wait_exit(5s);
        ASSERT_TRUE(status) << c.term << " " << c.lang << v.screen();
        EXPECT_EQ(status->code, c.status) << c.term << " " << c.lang;
        EXPECT_TRUE(v.t().terminal_restored()) << c.term << " " << c.lang;
    }
}

// Where the program leads its session, its process group is orphaned and the
// kernel discards Ctrl+Z: nothing changes on the screen.
TEST(E2eTerminal, CtrlZChangesNothingWhereTheProgramLeadsItsSession) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.t().wait_for_text("Finished")) << v.screen();
    v.t().wait_quiet();
    const auto written = v.t().output().size();
    v.t().send("\x1a");
    v.t().wait_quiet(300ms);
    EXPECT_EQ(v.t().output().size(), written);
    EXPECT_TRUE(v.t().alt_screen());
    ASSERT_TRUE(v.past_about());
}

// A SETUP.EXE that says who it is and waits; the terminal is closed while it
// runs: the hang-up reaches it, and the program ends after it, by SIGHUP's
// status, within two seconds.
TEST(E2eTerminal, AHangUpDuringRunSetupEndsProgramAndChild) {
    GameTree tree;
    tree.file("DOOM/SETUP.EXE", "#!/bin/sh\necho $$ > ../setup.pid\nexec sleep 30\n", 0755);
    Vorun v(tree, {.recording = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "runsetup");
    ASSERT_TRUE(v.t().wait_until([&] { return tree.read("setup.pid").value_or("").size() > 1; }));
    const pid_t setup = std::stoi(*tree.read("setup.pid"));
    const auto start = std::chrono::steady_clock::now();
    v.t().hang_up();
    const auto status = v.t().wait_exit(2s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGHUP);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_NE(kill(setup, 0), 0) << "SETUP.EXE runs on";
}

// The same under a shell that ignores the hang-up (the kernel signals only the
// session's leader): the terminal's end itself is the hang-up.
TEST(E2eTerminal, TheTerminalsEndDuringRunSetupIsAHangUpUnderAShell) {
    GameTree tree;
    tree.file("DOOM/SETUP.EXE", "#!/bin/sh\necho $$ > ../setup.pid\nexec sleep 30\n", 0755);
    Vorun v(tree, {.recording = false, .job_control = true});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "runsetup");
    ASSERT_TRUE(v.t().wait_until([&] { return tree.read("setup.pid").value_or("").size() > 1; }));
    const pid_t setup = std::stoi(*tree.read("setup.pid"));
    v.t().hang_up();
    const auto status = v.t().wait_exit(2s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGHUP);
    EXPECT_NE(kill(setup, 0), 0) << "SETUP.EXE runs on";
}

// Under a job-control shell: Ctrl+Z leaves the terminal as it was found and
// stops the program; fg takes it again and redraws.
TEST(E2eTerminal, CtrlZStopsUnderAShellAndFgRedraws) {
    GameTree tree;
    Vorun v(tree, {.job_control = true});
    ASSERT_TRUE(v.t().wait_for_text("Finished")) << v.screen();
    v.t().wait_quiet();
    v.t().send("\x1a");
    ASSERT_TRUE(v.t().wait_stopped()) << v.screen();
    v.t().pump(100ms);
    EXPECT_TRUE(v.t().modes_as_found());
    EXPECT_TRUE(v.t().terminal_restored());
    EXPECT_FALSE(v.t().private_mode(1)) << "keypad transmit left on";
    EXPECT_FALSE(v.t().contains("Finished"));
    v.t().fg();
    ASSERT_TRUE(v.t().wait_for_text("Finished")) << v.screen();
    EXPECT_TRUE(v.t().alt_screen());
    EXPECT_TRUE(v.t().private_mode(1)) << "no keypad transmit";
    ASSERT_TRUE(v.past_about());
    v.t().send("\x03");
    const auto status = v.t().wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 130);
    EXPECT_TRUE(v.t().terminal_restored());
}

// Ctrl+Z during Run Setup stops the child and the program together, as a
// shell's pipeline; after fg the child writes on, untouched, and the windows
// come back only when it has ended.
TEST(E2eTerminal, CtrlZDuringRunSetupStopsBothAndTheChildKeepsTheTerminal) {
    GameTree tree;
    tree.file("DOOM/SETUP.EXE",
              "#!/bin/sh\necho SETUP-BEGINS\nsleep 1\necho SETUP-GOES-ON\nsleep 0.5\n", 0755);
    Vorun v(tree, {.recording = false, .job_control = true});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "runsetup");
    ASSERT_TRUE(v.t().wait_for_text("SETUP-BEGINS")) << v.screen();
    v.t().send("\x1a");
    ASSERT_TRUE(v.t().wait_stopped()) << v.screen();
    v.t().pump(1500ms);
    EXPECT_FALSE(v.t().contains("SETUP-GOES-ON")) << "the child was not stopped";
    const auto written = v.t().output().size();
    v.t().fg();
    ASSERT_TRUE(v.t().wait_for_text("SETUP-GOES-ON")) << v.screen();
    EXPECT_FALSE(v.t().alt_screen());
    EXPECT_EQ(v.t().output().find("\033[?1049h", written), std::string::npos)
        << "the program took the terminal while the child had it";
    ASSERT_TRUE(v.t().wait_for_text("Startup Module")) << v.screen();
    EXPECT_TRUE(v.t().alt_screen());
}

}  // namespace
}  // namespace launcher_test

namespace launcher_test {
namespace {

// In the C locale on xterm, whose line-drawing set has no double lines, a
// double frame is drawn with the single lines in bold: the window's own
// frame and a focused text box stand apart from an unfocused one, and
// every frame is line-drawn.
TEST(E2eTerminal, TheFocusShowsWhereDoubleLinesAreSingle) {
    GameTree tree;
    Vorun v(tree, {.env = {{"LANG", "C"}, {"TERM", "xterm"}}, .utf8 = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command3");
    ASSERT_TRUE(v.shown(options_window));
    v.toggle("Form1", "rRecord");
    ASSERT_TRUE(v.shown(record_window));
    auto [row, col] = v.wait_in(record_window, "*.LMP");
    ASSERT_GE(row, 0) << v.screen();
    while (col > record_window.col && v.t().cell(row, col).text != "\u2502") --col;
    PtyTerminal& t = v.t();
    const auto corner = [&] { return t.cell(row - 1, col); };
    ASSERT_EQ(corner().text, "\u250c") << v.screen();
    EXPECT_TRUE(corner().bold) << "the focused text box's frame";
    EXPECT_TRUE(t.cell(record_window.row, record_window.col).bold) << "the window's frame";
    EXPECT_EQ(t.cell(record_window.row, record_window.col).text, "\u250c");

    v.focus("Record", "recordfinish");
    EXPECT_TRUE(t.wait_until([&] { return !corner().bold; })) << "the frame once the focus left";
    EXPECT_EQ(corner().text, "\u250c");
    EXPECT_TRUE(t.cell(row, col).text == "\u2502" && !t.cell(row, col).bold);
    EXPECT_TRUE(t.cell(record_window.row, record_window.col).bold);
}

}  // namespace
}  // namespace launcher_test
