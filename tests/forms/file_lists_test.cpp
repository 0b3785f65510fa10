// SPDX-License-Identifier: GPL-2.0-or-later
// Drive, directory and file lists on a scratch tree of drives: what they
// show, what setting them does, and how the user moves in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../dos/scratch.h"
#include "dos/drives.h"
#include "dos/error_of.h"
#include "forms/app.h"
#include "forms/clock.h"
#include "forms/dir_list.h"
#include "forms/drive_list.h"
#include "forms/file_list.h"
#include "forms/form.h"
#include "forms/list_view.h"
#include "forms/queue_backend.h"
#include "toolkit.h"

namespace {

using dos_test::error_of;
using forms::ErrorCode;
using forms::Input;
using forms::Key;
using forms::Kind;

// C: holds the working directory \home\ann\doom; D: is mapped to a folder
// that does not exist (a drive without a disk); E: is a second disk.
dos::Drives make_drives(const dos_test::ScratchDir& tree) {
    tree.dir("c/home/ann/doom/wads");
    tree.dir("c/home/ann/doom/Zeta");
    tree.dir("c/home/ann/doom/alpha");
    tree.dir("c/home/bob");
    tree.file("c/home/ann/doom/DOOM.WAD");
    tree.file("c/home/ann/doom/e1.wad");
    tree.file("c/home/ann/doom/notes.txt");
    tree.file("c/home/ann/doom/demo1.LMP");
    tree.file("c/home/ann/doom/.hidden.wad");
    tree.dir("e/games");
    tree.file("e/x.wad");
    return dos::Drives("C=" + (tree / "c") + ";D=" + (tree / "missing") + ";E=" + (tree / "e"),
                       tree / "c/home/ann/doom");
}

// A file-picker window as the pickers lay it out: a file list, a drive list
// and a directory list, with the handlers given.
forms::FormDef picker(const std::string& name, forms::Handler drive_change,
                      forms::Handler dir_change) {
    // clang-format off
    return {
        .name = name, .height = 18, .width = 45, .caption = name,
        .controls = {
            {.kind = Kind::FileList,  .name = "file",  .row = 2, .col = 3,  .height = 11, .width = 18, .tab_index = 0, .pattern = "*.WAD"},
            {.kind = Kind::DriveList, .name = "drive", .row = 1, .col = 22, .height = 1,  .width = 19, .tab_index = 1, .change = std::move(drive_change)},
            {.kind = Kind::DirList,   .name = "dir",   .row = 2, .col = 22, .height = 11, .width = 19, .tab_index = 2, .change = std::move(dir_change)},
        }};
    // clang-format on
}

class ListsTest : public testing::Test {
  protected:
    ListsTest() {
        dos::Drives::install(&drives);
        app.define(picker(
            "P", [this] { log.push_back("drive " + c("drive").drive()); },
            [this] {
                log.push_back("dir " + c("dir").path() + " " +
                              std::to_string(c("dir").list_count()));
            }));
    }
    ~ListsTest() override { dos::Drives::install(nullptr); }

    forms::Control& c(const char* name) { return forms::control("P", name); }
    forms::DriveList& drive_list() { return static_cast<forms::DriveList&>(c("drive")); }
    std::vector<std::string> entries(const char* name) {
        std::vector<std::string> out;
        for (int i = 0; i < c(name).list_count(); ++i) out.push_back(c(name).list(i));
        return out;
    }
    forms::Screen drawn(const char* name, bool focused) {
        forms::Screen s;
        forms::Canvas canvas(s, 0, 0, c(name).height(), c(name).width());
        c(name).draw(canvas, focused);
        return s;
    }
    // Screen coordinates of a cell of a control of the shown form.
    Input click_on(const char* name, int row, int col, int clicks = 1) {
        forms::Form& f = forms::form("P");
        return Input::click_at(f.inner_top() + c(name).top() + row,
                               f.inner_left() + c(name).left() + col, clicks);
    }
    void press(Key k) { app.dispatch(Input::key_of(k)); }

    dos_test::ScratchDir tree;
    dos::Drives drives = make_drives(tree);
    std::vector<std::string> log;
    forms::QueueBackend backend;
    forms::App app{backend};
};

// --- drive list

TEST_F(ListsTest, DriveListShowsTheMappedDrivesAndStartsOnTheCurrentOne) {
    EXPECT_EQ(entries("drive"), (std::vector<std::string>{"c:", "d:", "e:"}));
    EXPECT_EQ(c("drive").drive(), "c:");
    const forms::Screen s = drawn("drive", false);
    EXPECT_EQ(s.text_at(0, 0, 2), "c:");
    EXPECT_EQ(s.at(0, 18).ch, forms::glyph::line_arrow_down);
}

TEST_F(ListsTest, SettingTheDriveTakesTheLetterAndRaisesChangeWhenItDiffers) {
    struct Case {
        const char* set;
        const char* drive;
        ErrorCode error;
        size_t changes;
    };
    const Case cases[] = {
        {"E:\\games\\x", "e:", {}, 1},
        {"e", "e:", {}, 1},   // the same drive: nothing raised
        {"D:", "d:", {}, 2},  // mapped, though not ready: the directory list finds out
        {"q:", "d:", ErrorCode::DiskNotReady, 2},
        {"", "d:", ErrorCode::DiskNotReady, 2},
        {"c", "c:", {}, 3},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(error_of([&] { c("drive").set_drive(k.set); }), k.error) << k.set;
        EXPECT_EQ(c("drive").drive(), k.drive) << k.set;
        EXPECT_EQ(log.size(), k.changes) << k.set;
    }
    EXPECT_EQ(log.back(), "drive c:");  // the handler saw the new drive
}

TEST_F(ListsTest, UpAndDownChooseTheNeighbouringDrive) {
    c("drive").key(Input::key_of(Key::Down));
    c("drive").key(Input::key_of(Key::Down));
    c("drive").key(Input::key_of(Key::Down));  // no drive after e:
    c("drive").key(Input::key_of(Key::Up));
    EXPECT_EQ(log, (std::vector<std::string>{"drive d:", "drive e:", "drive d:"}));
}

TEST_F(ListsTest, TheDropDownOpensOverTheFormAndChoosesADrive) {
    forms::form("P").show();
    c("drive").set_focus();
    press(Key::Enter);
    ASSERT_TRUE(drive_list().dropped_down());
    app.present();
    // The drives in a frame below the row, over the directory list.
    forms::Form& f = forms::form("P");
    const int top = f.inner_top() + 2, left = f.inner_left() + 22;
    EXPECT_EQ(backend.last.at(top, left).ch, forms::glyph::double_tl);
    EXPECT_EQ(backend.last.text_at(top + 1, left + 1, 2), "c:");
    EXPECT_EQ(backend.last.at(top + 1, left + 1).bg, 2);  // the current drive marked
    EXPECT_EQ(backend.last.text_at(top + 3, left + 1, 2), "e:");
    press(Key::Down);
    EXPECT_TRUE(log.empty());  // moving in the drop-down chooses nothing yet
    press(Key::Enter);
    EXPECT_FALSE(drive_list().dropped_down());
    EXPECT_EQ(log, std::vector<std::string>{"drive d:"});

    press(Key::Enter);
    press(Key::Down);
    press(Key::Escape);
    EXPECT_FALSE(drive_list().dropped_down());
    EXPECT_EQ(c("drive").drive(), "d:");
    EXPECT_EQ(log.size(), 1u);

    app.dispatch(click_on("drive", 0, 5));
    ASSERT_TRUE(drive_list().dropped_down());
    app.dispatch(click_on("drive", 0, 5));  // a second click on the row closes it
    EXPECT_FALSE(drive_list().dropped_down());
    app.dispatch(click_on("drive", 0, 5));
    app.dispatch(click_on("drive", 4, 3));  // the third drive of the drop-down
    EXPECT_FALSE(drive_list().dropped_down());
    EXPECT_EQ(c("drive").drive(), "e:");
    EXPECT_EQ(log.back(), "drive e:");
}

// The drop-down is one target for the mouse: a press on one of its drives
// and the release on another choose the one under the release; a release
// off it does nothing and leaves it open.
TEST_F(ListsTest, PressAndReleaseOnTheDropDown) {
    forms::form("P").show();
    const auto press = [](Input in) {
        in.type = Input::Type::Press;
        return in;
    };
    const auto release = [](Input in) {
        in.type = Input::Type::Release;
        return in;
    };
    app.dispatch(press(click_on("drive", 0, 5)));
    app.dispatch(release(click_on("drive", 0, 5)));
    ASSERT_TRUE(drive_list().dropped_down());
    app.dispatch(press(click_on("drive", 2, 3)));   // c:
    app.dispatch(release(click_on("file", 3, 3)));  // off it
    EXPECT_TRUE(drive_list().dropped_down());
    EXPECT_TRUE(log.empty());
    app.dispatch(press(click_on("drive", 2, 3)));
    app.dispatch(release(click_on("drive", 4, 3)));  // e:
    EXPECT_FALSE(drive_list().dropped_down());
    EXPECT_EQ(log, std::vector<std::string>{"drive e:"});
}

// --- directory list

TEST_F(ListsTest, DirListShowsTheWayDownAndTheSubdirectories) {
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann\\doom");
    EXPECT_EQ(entries("dir"),
              (std::vector<std::string>{"C:\\", "C:\\home", "C:\\home\\ann", "C:\\home\\ann\\doom",
                                        "C:\\home\\ann\\doom\\alpha", "C:\\home\\ann\\doom\\wads",
                                        "C:\\home\\ann\\doom\\Zeta"}));
    const auto* dir = static_cast<forms::DirList*>(&c("dir"));
    EXPECT_EQ(c("dir").list_index(), dir->path_row());
    const forms::Screen s = drawn("dir", true);
    const std::string open(1, static_cast<char>(forms::glyph::arrow_down));
    const std::string shut(1, static_cast<char>(forms::glyph::arrow_right));
    EXPECT_EQ(s.text_at(1, 1, 4), open + "C:\\");
    EXPECT_EQ(s.text_at(2, 1, 6), " " + open + "home");
    EXPECT_EQ(s.text_at(3, 1, 6), "  " + open + "ann");
    EXPECT_EQ(s.text_at(4, 1, 8), "   " + open + "doom");
    // Deeper than three levels, the indent holds and the level is written.
    EXPECT_EQ(s.text_at(5, 1, 9), "  4" + shut + "alpha");
    EXPECT_EQ(s.text_at(7, 1, 8), "  4" + shut + "Zeta");
    EXPECT_EQ(s.at(4, 1).bg, 2);  // the highlight on the path itself
    EXPECT_EQ(s.at(5, 1).bg, 7);
}

TEST_F(ListsTest, SettingThePath) {
    struct Case {
        const char* set;
        const char* path;  // afterwards
        ErrorCode error;
    };
    const Case cases[] = {
        {"C:\\HOME", "C:\\home", {}},       // the names as the disk holds them
        {"c:", "C:\\home\\ann\\doom", {}},  // a drive alone: its current directory
        {"C:\\home\\nothing", "C:\\home\\ann\\doom", ErrorCode::PathNotFound},
        {"C:\\home\\ann\\doom\\notes.txt", "C:\\home\\ann\\doom", ErrorCode::PathNotFound},
        {"D:", "C:\\home\\ann\\doom", ErrorCode::DiskNotReady},
        {"Q:\\", "C:\\home\\ann\\doom", ErrorCode::DiskNotReady},
        {"e:", "E:\\", {}},
        {"E:\\", "E:\\", {}},  // the same path: no change
        {"C:\\home\\ann\\doom\\wads\\..\\..", "C:\\home\\ann", {}},
    };
    for (const Case& k : cases) {
        const auto before = entries("dir");
        EXPECT_EQ(error_of([&] { c("dir").set_path(k.set); }), k.error) << k.set;
        EXPECT_EQ(c("dir").path(), k.path) << k.set;
        if (k.error != ErrorCode{}) {
            EXPECT_EQ(entries("dir"), before) << k.set;
        }
    }
    // Each different path raised change once, after the list was refreshed.
    EXPECT_EQ(log, (std::vector<std::string>{"dir C:\\home 4", "dir C:\\home\\ann\\doom 7",
                                             "dir E:\\ 2", "dir C:\\home\\ann 4"}));
}

TEST_F(ListsTest, EnterOpensTheHighlightedDirectoryWithoutMovingTheCurrentOne) {
    c("dir").key(Input::key_of(Key::Up));  // ann
    EXPECT_TRUE(log.empty());              // moving the highlight changes nothing
    c("dir").key(Input::key_of(Key::Enter));
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann");
    EXPECT_EQ(log, std::vector<std::string>{"dir C:\\home\\ann 4"});
    c("dir").key(Input::key_of(Key::End));  // doom, now a subdirectory
    c("dir").key(Input::key_of(Key::Enter));
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann\\doom");
    c("dir").key(Input::key_of(Key::Home));
    c("dir").key(Input::key_of(Key::Enter));
    EXPECT_EQ(c("dir").path(), "C:\\");
    c("dir").key(Input::key_of(Key::Enter));  // the path itself: nothing changes
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(drives.current_dir('C'), "C:\\home\\ann\\doom");
}

TEST_F(ListsTest, ADoubleClickOpensASingleClickHighlights) {
    forms::form("P").show();
    app.dispatch(click_on("dir", 1 + 5, 6));  // wads
    EXPECT_EQ(c("dir").list_index(), 5);
    EXPECT_TRUE(log.empty());
    app.dispatch(click_on("dir", 1 + 5, 6, 2));
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann\\doom\\wads");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ListsTest, OpeningADirectoryThatWentAwayBeepsAndKeepsTheList) {
    ASSERT_EQ(c("dir").list(4), "C:\\home\\ann\\doom\\alpha");  // listed, then gone
    std::filesystem::remove(tree / "c/home/ann/doom/alpha");
    const int beeps = backend.beeps;
    c("dir").key(Input::key_of(Key::Down));  // alpha
    c("dir").key(Input::key_of(Key::Enter));
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann\\doom");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(backend.beeps, beeps + 1);
}

// When the list's own directory has gone as well, it moves up to the nearest
// directory that can still be read, and says so with its change event.
TEST_F(ListsTest, OpeningWhereTheListItselfHasGoneMovesUp) {
    std::filesystem::remove_all(tree / "c/home/ann");
    const int beeps = backend.beeps;
    c("dir").key(Input::key_of(Key::Down));  // alpha
    c("dir").key(Input::key_of(Key::Enter));
    EXPECT_EQ(backend.beeps, beeps + 1);
    EXPECT_EQ(c("dir").path(), "C:\\home");
    EXPECT_EQ(entries("dir"), (std::vector<std::string>{"C:\\", "C:\\home", "C:\\home\\bob"}));
    EXPECT_EQ(log, std::vector<std::string>{"dir C:\\home 3"});
}

TEST_F(ListsTest, ADeepPathScrollsToItsRowAndClipsLongNames) {
    std::string host = "c/home", dos = "C:\\home";
    for (int i = 0; i < 12; ++i) {
        host += "/level" + std::to_string(i) + "-with-a-long-name";
        dos += "\\level" + std::to_string(i) + "-with-a-long-name";
    }
    tree.dir(host);
    c("dir").set_path(dos);
    EXPECT_EQ(c("dir").path(), dos);
    const forms::Screen s = drawn("dir", true);
    // 9 rows inside the frame: the path's row (the 14th) is the last one shown.
    EXPECT_EQ(c("dir").list_index(), 13);
    EXPECT_EQ(s.at(9, 1).bg, 2);
    // Nothing spills over the frame or the scroll bar on the right.
    for (int r = 1; r < 10; ++r) {
        EXPECT_TRUE(s.at(r, 18).ch == forms::glyph::line_arrow_up ||
                    s.at(r, 18).ch == forms::glyph::line_arrow_down ||
                    s.at(r, 18).ch == forms::glyph::light_shade ||
                    s.at(r, 18).ch == forms::glyph::full_block)
            << r;
    }
}

// Fifteen levels down, in the width of every picker's directory list: each
// row shows its whole name, and rows of different levels differ in what
// stands before the name.
TEST_F(ListsTest, DeepTreesStayReadableInEveryPickersWidth) {
    std::string host = "c", dos = "C:";
    for (int i = 1; i <= 14; ++i) {
        const std::string name = (i < 10 ? "sub0" : "sub") + std::to_string(i);
        host += "/" + name;
        dos += "\\" + name;
    }
    tree.dir(host + "/sub15");
    for (const int width : {16, 17, 19}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const std::string name = "D" + std::to_string(width);
        app.define(
            {.name = name,
             .height = 13,
             .width = width + 2,
             .controls = {{.kind = Kind::DirList, .name = "dir", .height = 11, .width = width}}});
        forms::Control& dir = forms::control(name, "dir");
        dir.set_path(dos);
        ASSERT_EQ(dir.list_count(), 16);
        dir.key(Input::key_of(Key::Home));
        std::vector<std::string> marks;  // what stands before each name
        for (int row = 0; row < dir.list_count(); ++row) {
            forms::Screen s;
            forms::Canvas canvas(s, 0, 0, dir.height(), dir.width());
            dir.draw(canvas, true);
            int shown = -1;  // the highlighted screen row
            for (int r = 1; r < dir.height() - 1; ++r) {
                if (s.at(r, 1).bg == 2) shown = r;
            }
            ASSERT_GE(shown, 0) << row;
            const std::string text = s.text_at(shown, 1, width - 2);
            const std::string want = row == 0   ? "C:\\"
                                     : row < 10 ? "sub0" + std::to_string(row)
                                                : "sub" + std::to_string(row);
            const size_t at = text.find(want);
            ASSERT_NE(at, std::string::npos) << "row " << row << ": '" << text << "'";
            EXPECT_EQ(text.find_first_not_of(' ', at + want.size()), std::string::npos) << text;
            marks.push_back(text.substr(0, at));
            dir.key(Input::key_of(Key::Down));
        }
        // The open directories, one per level, and the subdirectory below.
        std::sort(marks.begin(), marks.end());
        EXPECT_EQ(std::unique(marks.begin(), marks.end()), marks.end());
    }
}

// --- file list

TEST_F(ListsTest, FileListShowsTheMatchingFilesOfTheCurrentDirectory) {
    EXPECT_EQ(c("file").path(), "C:\\home\\ann\\doom");
    EXPECT_EQ(c("file").pattern(), "*.WAD");
    EXPECT_EQ(entries("file"), (std::vector<std::string>{"DOOM.WAD", "e1.wad"}));
    EXPECT_EQ(c("file").filename(), "");
    c("file").set_pattern("*.*");
    EXPECT_EQ(entries("file"),
              (std::vector<std::string>{"demo1.LMP", "DOOM.WAD", "e1.wad", "notes.txt"}));
}

TEST_F(ListsTest, SettingPathOrPatternRefreshesAndDropsTheSelection) {
    c("file").key(Input::key_of(Key::Down));
    EXPECT_EQ(c("file").filename(), "DOOM.WAD");
    c("file").set_pattern("*.lmp");
    EXPECT_EQ(c("file").filename(), "");
    EXPECT_EQ(entries("file"), std::vector<std::string>{"demo1.LMP"});
    c("file").key(Input::key_of(Key::End));
    EXPECT_EQ(c("file").filename(), "demo1.LMP");
    c("file").set_pattern("*.WAD");
    c("file").set_path("e:");
    EXPECT_EQ(c("file").path(), "E:\\");
    EXPECT_EQ(entries("file"), std::vector<std::string>{"x.wad"});
    EXPECT_EQ(c("file").filename(), "");
}

TEST_F(ListsTest, AFileListPathThatCannotBeReadLeavesItAsItWas) {
    c("file").set_list_index(1);
    EXPECT_EQ(error_of([&] { c("file").set_path("D:"); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(error_of([&] { c("file").set_path("C:\\nowhere"); }), ErrorCode::PathNotFound);
    EXPECT_EQ(c("file").path(), "C:\\home\\ann\\doom");
    EXPECT_EQ(c("file").filename(), "e1.wad");
}

TEST_F(ListsTest, ANewPatternForAVanishedDirectoryListsNothing) {
    c("file").set_path("E:\\games");
    std::filesystem::remove_all(tree / "e/games");
    c("file").set_pattern("*.CFG");  // raises nothing
    EXPECT_EQ(c("file").pattern(), "*.CFG");
    EXPECT_EQ(c("file").list_count(), 0);
    EXPECT_EQ(c("file").path(), "E:\\games");
    EXPECT_EQ(error_of([&] { c("file").set_path("E:\\games"); }), ErrorCode::PathNotFound);
}

// The lists read their directory when they are first needed, and a file
// list a new pattern when it is next needed, so that setting a window up
// (and giving it its pattern) reads nothing: what they show is the directory
// as it is then.
TEST_F(ListsTest, ListsReadTheirDirectoryWhenFirstNeeded) {
    forms::control("P", "file");  // the form is loaded: nothing read yet
    tree.file("c/home/ann/doom/late.wad");
    tree.dir("c/home/ann/doom/later");
    EXPECT_EQ(entries("file"), (std::vector<std::string>{"DOOM.WAD", "e1.wad", "late.wad"}));
    EXPECT_EQ(c("dir").list(5), "C:\\home\\ann\\doom\\later");
    c("file").set_pattern("*.LMP");
    tree.file("c/home/ann/doom/demo2.lmp");
    EXPECT_EQ(c("file").filename(), "");
    EXPECT_EQ(entries("file"), (std::vector<std::string>{"demo1.LMP", "demo2.lmp"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(ListsTest, AClickSelectsAFile) {
    forms::form("P").show();
    app.dispatch(click_on("file", 2, 4));
    EXPECT_EQ(c("file").filename(), "e1.wad");
    const forms::Screen s = drawn("file", false);
    EXPECT_EQ(s.text_at(2, 1, 6), "e1.wad");
    EXPECT_EQ(s.at(2, 1).bg, 3);
}

// Typing in the pickers' lists: the file list and the directory list move
// their highlight to the name typed (a directory by its own name, not its
// indent or mark, and without opening it); the drive list chooses the drive,
// and in its open drop-down moves the highlight until Enter chooses it.
TEST_F(ListsTest, TypedLettersFindEntriesInEveryList) {
    forms::ManualClock clock;
    app.install_clock(clock);
    forms::form("P").show();
    const auto type = [&](const char* name, const char* letters) {
        c(name).set_focus();
        clock.advance(std::chrono::seconds(2));
        for (const char* l = letters; *l; ++l) {
            app.dispatch(Input::char_of(static_cast<unsigned char>(*l)));
            clock.advance(std::chrono::milliseconds(100));
        }
    };
    type("file", "E");
    EXPECT_EQ(c("file").filename(), "e1.wad");
    type("dir", "z");
    EXPECT_EQ(c("dir").list_index(), 6);  // Zeta
    type("dir", "an");
    EXPECT_EQ(c("dir").list_index(), 2);  // ann
    type("dir", "c");
    EXPECT_EQ(c("dir").list_index(), 0);  // C:\ itself
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann\\doom");
    const int beeps = backend.beeps;
    type("drive", "q");
    EXPECT_EQ(backend.beeps, beeps + 1);
    type("drive", "e");
    EXPECT_EQ(log, std::vector<std::string>{"drive e:"});
    press(Key::Enter);
    ASSERT_TRUE(drive_list().dropped_down());
    type("drive", "c");
    EXPECT_TRUE(drive_list().dropped_down());
    EXPECT_EQ(log.size(), 1u);
    press(Key::Enter);
    EXPECT_EQ(log.back(), "drive c:");
    EXPECT_TRUE(log.size() == 2 && !drive_list().dropped_down());
}

// The wheel scrolls the list under the pointer; a drive list's choice never
// changes by it, open or shut.
TEST_F(ListsTest, TheWheelScrollsListsButNeverChoosesADrive) {
    for (int i = 0; i < 20; ++i) tree.file("c/home/ann/doom/f" + std::to_string(i + 10) + ".wad");
    forms::Form& f = forms::form("P");
    f.show();
    const auto wheel = [&](const char* name, int row, int steps) {
        const Input at = click_on(name, row, 3);
        app.dispatch(Input::wheel_at(at.row, at.col, steps));
    };
    wheel("file", 2, 1);
    EXPECT_EQ(drawn("file", false).text_at(1, 1, 7), "f11.wad");  // after DOOM.WAD, e1.wad, f10
    wheel("file", 2, 1);
    EXPECT_EQ(drawn("file", false).text_at(1, 1, 7), "f14.wad");
    EXPECT_EQ(c("file").filename(), "");
    wheel("drive", 0, 1);
    EXPECT_EQ(c("drive").drive(), "c:");
    app.dispatch(click_on("drive", 0, 5));
    ASSERT_TRUE(drive_list().dropped_down());
    wheel("drive", 2, 1);
    EXPECT_TRUE(drive_list().dropped_down());
    EXPECT_EQ(c("drive").drive(), "c:");
    wheel("file", 2, 1);  // elsewhere: the drop-down closes
    EXPECT_FALSE(drive_list().dropped_down());
    EXPECT_TRUE(log.empty());
}

// --- together, as a file-picker window wires them

TEST_F(ListsTest, ADriveChangeMovesTheDirectoryListAndItsFileListAtOnce) {
    app.define(picker(
        "W", [] { forms::control("W", "dir").set_path(forms::control("W", "drive").drive()); },
        [] { forms::control("W", "file").set_path(forms::control("W", "dir").path()); }));
    forms::control("W", "drive").set_drive("E:");
    EXPECT_EQ(forms::control("W", "dir").path(), "E:\\");
    EXPECT_EQ(forms::control("W", "file").list(0), "x.wad");
}

TEST_F(ListsTest, DisabledListsAreGreyAndIgnoreTheUser) {
    for (const char* name : {"file", "drive", "dir"}) {
        c(name).set_enabled(false);
        for (Key k : {Key::Down, Key::Up, Key::Enter, Key::End}) {
            EXPECT_FALSE(c(name).key(Input::key_of(k))) << name;
        }
        c(name).click(1, 2, 2);
        EXPECT_EQ(app.layer(), nullptr) << name;
        const forms::Screen s = drawn(name, false);
        EXPECT_EQ(s.at(0, 0).fg, 8) << name;
        EXPECT_EQ(s.at(0, c(name).width() - 1).fg, 8) << name;
    }
    EXPECT_EQ(c("drive").drive(), "c:");
    EXPECT_EQ(c("dir").path(), "C:\\home\\ann\\doom");
    EXPECT_EQ(c("file").filename(), "");
    EXPECT_TRUE(log.empty());
}

}  // namespace
