// SPDX-License-Identifier: GPL-2.0-or-later
// The programs as `cmake --install` leaves them in a scratch prefix: vorun
// starts from there and finds the interpreter installed beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "launcher/session.h"

namespace {

namespace fs = std::filesystem;
using launcher_test::GameTree;
using launcher_test::Vorun;

std::string installed(const std::string& dir, const std::string& name) {
    return std::string(INSTALL_PREFIX) + "/" + dir + "/" + name;
}

TEST(Installed, ProgramsAndManualPagesInTheirDirectories) {
    for (const char* program : {"vorun", "vorun-command", "vorun-make-game-dir"}) {
        std::string path = installed(INSTALL_BINDIR, program);
        EXPECT_EQ(access(path.c_str(), X_OK), 0) << path << " is not an installed program";
    }
    for (const char* page : {"vorun.6", "vorun-command.6", "vorun-make-game-dir.6"}) {
        std::string path = installed(std::string(INSTALL_MANDIR) + "/man6", page);
        EXPECT_TRUE(fs::is_regular_file(path) || fs::is_regular_file(path + ".gz"))
            << path << "(.gz) is not installed";
    }
}

// With COMSPEC unset every command line goes to the vorun-command beside the
// running program: the start-up test finds the game, and Run Setup reaches
// SETUP.EXE through it.
TEST(Installed, VorunRunsSetupThroughTheInterpreterBesideIt) {
    GameTree tree;
    tree.file("DOOM/SETUP.EXE", "#!/bin/sh\necho ran > SETUP.RAN\n", 0755);
    Vorun v(tree, {.recording = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "runsetup");
    EXPECT_TRUE(v.t().wait_until([&] { return tree.exists("DOOM/SETUP.RAN"); })) << v.screen();
    EXPECT_TRUE(v.t().wait_for_text("Startup Module")) << v.screen();
}

}  // namespace
