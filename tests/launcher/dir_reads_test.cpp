// SPDX-License-Identifier: GPL-2.0-or-later
// How often vorun reads the game directory, counted by a library preloaded
// into it (tests/tools/dir_reads.cpp): once at start-up, whatever the
// game-presence test looks up, and once more for the first opening of the
// External WAD window, whose file list and directory list share it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "session.h"

namespace launcher_test {
namespace {

class E2eDirectoryReads : public testing::Test {
  protected:
    E2eDirectoryReads() {
        // Enough entries of every kind that a look-up has more than one to
        // pass over: files, WADs, a directory, a name in another case.
        for (const char* name : {"DOOM/DOOM1.WAD", "DOOM/doom2.wad", "DOOM/README.TXT",
                                 "DOOM/Setup.exe", "DOOM/maps/E1M1.WAD"}) {
            tree.file(name);
        }
    }

    Launch launch() const {
        std::string asan = "verify_asan_link_order=0";
        if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
        return {.recording = false,
                .env = {{"LD_PRELOAD", DIR_READS_LIB},
                        {"DIR_READS_WATCH", tree.game_dir()},
                        {"DIR_READS_LOG", log},
                        {"ASAN_OPTIONS", asan}}};
    }

    // The reads logged so far.
    int reads() const {
        std::ifstream in(log);
        int lines = 0;
        for (std::string line; std::getline(in, line);) lines += line == "read";
        return lines;
    }

    GameTree tree;
    const std::string log = (std::filesystem::path(tree.drive_c()).parent_path() / "reads.log");
};

TEST_F(E2eDirectoryReads, StartUpReadsTheGameDirectoryOnce) {
    Vorun v(tree, launch());
    ASSERT_TRUE(v.t().wait_for_text("Welcome to Vorun")) << v.screen();
    EXPECT_FALSE(tree.exists("DOOM/184vrls.tmp"));
    EXPECT_EQ(reads(), 1);
}

TEST_F(E2eDirectoryReads, FirstOpeningOfExternalWadReadsItOnce) {
    Vorun v(tree, launch());
    ASSERT_TRUE(v.past_about());
    const int at_start = reads();
    ASSERT_GE(at_start, 1) << "the hook logged no read of the game directory at start-up";
    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    // Both lists are on the screen: a WAD of the file list, a subdirectory of
    // the directory list.
    EXPECT_GE(v.wait_in(addfile_window, "DOOM1.WAD").first, 0) << v.screen();
    EXPECT_GE(v.wait_in(addfile_window, "maps").first, 0) << v.screen();
    EXPECT_EQ(reads() - at_start, 1);
}

}  // namespace
}  // namespace launcher_test
