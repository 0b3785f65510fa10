// SPDX-License-Identifier: GPL-2.0-or-later
// What the user sees of the line that runs, and a game directory that has no
// DOS path of its own.
#include <gtest/gtest.h>

#include <string>

#include "launcher/session.h"

namespace {

using namespace launcher_test;

// How many times `text` stands on the screen.
int count_on_screen(const PtyTerminal& t, const std::string& text) {
    const std::string all = t.text();
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
        ++n;
    }
    return n;
}

// The row where `text` begins, -1 if none.
int row_of(const PtyTerminal& t, const std::string& text) {
    for (int r = 0; r < t.rows(); ++r) {
        if (t.row(r).find(text) != std::string::npos) return r;
    }
    return -1;
}

// Run DOOM writes the line on the normal screen as a prompt shows it, before
// the game writes anything; the start-up test's two calls write nothing, so
// the line is the only prompt there.
TEST(E2eLaunchLine, RunDoomShowsTheLineBeforeTheGame) {
    GameTree tree;
    tree.file("DOOM/DOOM.EXE", "#!/bin/sh\necho game-is-running\nread answer\n", 0755);
    Vorun v(tree, {.recording = false, .game = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command1");
    ASSERT_TRUE(v.t().wait_for_text("game-is-running")) << v.screen();
    const int prompt = row_of(v.t(), "C:\\DOOM>DOOM  -DEVPARM ");
    EXPECT_GE(prompt, 0) << v.screen();
    EXPECT_EQ(row_of(v.t(), "game-is-running"), prompt + 1) << v.screen();
    EXPECT_EQ(count_on_screen(v.t(), ">"), 1) << v.screen();
    v.t().send("\r");
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
}

// Through an interpreter that COMSPEC names, the start-up test's calls are
// children too, and still write nothing; the game's line does.
TEST(E2eLaunchLine, StartupCallsWriteNothing) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_EQ(v.calls().size(), 2u);
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(count_on_screen(v.t(), "C:\\DOOM>"), 1) << v.screen();
    EXPECT_GE(row_of(v.t(), "C:\\DOOM>DOOM  -DEVPARM "), 0) << v.screen();
    EXPECT_FALSE(v.t().contains("184vrls")) << v.screen();
}

// Run Setup shows its line too, and the windows come back over it.
TEST(E2eLaunchLine, RunSetupShowsTheLine) {
    GameTree tree;
    tree.file("DOOM/DOOM.EXE", "#!/bin/sh\nexit 0\n", 0755);
    tree.file("DOOM/SETUP.EXE", "#!/bin/sh\necho setup-is-running\nread answer\n", 0755);
    Vorun v(tree, {.recording = false, .game = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "runsetup");
    ASSERT_TRUE(v.t().wait_for_text("setup-is-running")) << v.screen();
    const int prompt = row_of(v.t(), "C:\\DOOM>SETUP.EXE");
    EXPECT_GE(prompt, 0) << v.screen();
    EXPECT_EQ(row_of(v.t(), "setup-is-running"), prompt + 1) << v.screen();
    v.t().send("\r");
    ASSERT_TRUE(v.shown(vorun_window));
}

// The line is written in the locale's encoding: a game directory named in
// code page 850 shows as the terminal's characters, in UTF-8 and in Latin-1.
TEST(E2eLaunchLine, InTheLocalesEncoding) {
    for (bool utf8 : {true, false}) {
        GameTree tree;
        Launch launch{.dir = "D\u00c9MO", .utf8 = utf8};
        if (!utf8) launch.env = {{"LC_ALL", "C"}};
        Vorun v(tree, launch);
        ASSERT_TRUE(v.past_about()) << utf8;
        auto status = v.run_doom();
        ASSERT_TRUE(status) << v.screen();
        // In the C locale the letter has no byte: it is shown as "?".
        const std::string dir = utf8 ? "C:\\D\u00c9MO>" : "C:\\D?MO>";
        EXPECT_GE(row_of(v.t(), dir + "DOOM  -DEVPARM "), 0) << utf8 << "\n" << v.screen();
    }
}

// A game directory under a folder with a blank gets a drive of its own: the
// program starts there, and the WAD picked in it reaches the game by its
// host path, blank and all.
TEST(E2eLaunchLine, GameDirectoryUnderAFolderWithABlank) {
    GameTree tree;
    const std::string dir = "My Games/doom";
    tree.file(dir + "/DOOM.EXE",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\n", 0755);
    tree.file(dir + "/MINE.WAD", "PWAD");
    Vorun v(tree, {.recording = false, .game = false, .dir = dir});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    ASSERT_GE(v.wait_in(addfile_window, "MINE.WAD").first, 0) << v.screen();
    EXPECT_GE(v.wait_in(addfile_window, "D:\\").first, 0) << v.screen();
    v.t().key(Key::Down);
    v.t().key(Key::ShiftF6);
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_GE(row_of(v.t(), "D:\\>DOOM -FILE D:\\MINE.WAD  -DEVPARM "), 0) << v.screen();
    EXPECT_EQ(tree.read(dir + "/args.txt"),
              "[-FILE]\n[" + tree.host(dir) + "/MINE.WAD]\n[-DEVPARM]\n");
}

}  // namespace
