// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "dos/cp850.h"
#include "dos/error.h"
#include "error_of.h"
#include "scratch.h"

namespace {

using dos::Drives;
using dos::ErrorCode;
using dos_test::error_of;
using Names = std::vector<std::string>;

const std::string long_name = std::string(251, 'x') + ".wad";  // 255 characters

// D: is a scratch tree with the working directory in D:\games\doom, A: a
// drive whose directory is missing.
class DrivesTest : public ::testing::Test {
  protected:
    DrivesTest() {
        tree.dir("games/doom/maps");
        tree.dir("games/doom/Zdir");
        tree.dir("games/doom/alpha");
        tree.dir("games/doom/.git");
        tree.dir("games/doom/bad name");
        tree.dir("games/doom/\u65e5\u672c");
        tree.dir("games/\u00e9t\u00e9");
        tree.dir("games/bad name/inner");
        for (const char* name : {"DOOM.WAD", "doom2.wad", "Plutonia.WAD", "readme.txt", "x.wadx",
                                 "NOEXT", ".hidden.wad", "a b.wad", "a<b.wad", "a>b.wad", "a|b.wad",
                                 "a\x01"
                                 "b.wad",
                                 "\u65e5\u672c.wad", "\u00e9.wad"}) {
            tree.file(std::string("games/doom/") + name);
        }
        tree.file("games/doom/" + long_name);
        std::filesystem::create_symlink("DOOM.WAD", tree / "games/doom/link.wad");
        std::filesystem::create_symlink("nowhere.wad", tree / "games/doom/gone.wad");
        std::filesystem::create_symlink("../..", tree / "games/doom/linkdir");
        std::filesystem::create_symlink("nowhere", tree / "games/doom/gonedir");
        // Neither a file nor a directory.
        mkfifo((tree / "games/doom/PIPE.WAD").c_str(), 0644);
    }

    Drives drives() const {
        return Drives("D=" + tree.path() + ";a=" + (tree / "missing"), tree / "games/doom");
    }

    dos_test::ScratchDir tree;
};

TEST_F(DrivesTest, MappedDrivesAndTheirCurrentDirectories) {
    Drives d = drives();
    EXPECT_EQ(d.letters(), (std::vector<char>{'A', 'C', 'D'}));
    EXPECT_TRUE(d.mapped('d'));
    EXPECT_FALSE(d.mapped('E'));
    EXPECT_EQ(d.host_root('C'), "/");
    EXPECT_EQ(d.host_root('D'), tree.path());
    EXPECT_EQ(d.host_root('E'), "");

    EXPECT_TRUE(d.holds_cwd());
    EXPECT_EQ(d.current_drive(), 'D');
    EXPECT_EQ(d.current_dir('d'), "D:\\games\\doom");
    EXPECT_EQ(d.current_dir('C'), "C:\\");
    EXPECT_EQ(d.current_dir('A'), "A:\\");
    EXPECT_EQ(error_of([&] { d.current_dir('E'); }), ErrorCode::DiskNotReady);

    EXPECT_TRUE(d.ready('C'));
    EXPECT_TRUE(d.ready('D'));
    EXPECT_FALSE(d.ready('A'));
    EXPECT_FALSE(d.ready('E'));
}

TEST_F(DrivesTest, DrivesSettingAddsAndReplaces) {
    tree.dir("c");
    // Malformed entries are skipped; a relative directory is taken from the
    // working directory; C: can be replaced.
    Drives d("c=" + (tree / "c") + ";;junk;1=/x;=/y;e=games/", tree.path());
    // The working directory is on none of them now, and gets D: of its own.
    EXPECT_EQ(d.letters(), (std::vector<char>{'C', 'D', 'E'}));
    EXPECT_EQ(d.host_root('C'), tree / "c");
    EXPECT_EQ(d.host_root('D'), tree.path());
    EXPECT_EQ(d.host_root('E'), tree / "games");
    EXPECT_EQ(d.current_drive(), 'D');
    EXPECT_EQ(d.current_dir('E'), "E:\\");

    // Blanks around an entry or its letter do not lose it.
    tree.dir("x");
    tree.dir("y");
    Drives blanks("d=" + (tree / "x") + "; E =" + (tree / "y") + " ;\tf\t=games ", tree.path());
    EXPECT_EQ(blanks.letters(), (std::vector<char>{'C', 'D', 'E', 'F'}));
    EXPECT_EQ(blanks.host_root('D'), tree / "x");
    EXPECT_EQ(blanks.host_root('E'), tree / "y");
    EXPECT_EQ(blanks.host_root('F'), tree / "games");

    Drives plain("", tree / "games");
    EXPECT_EQ(plain.letters(), (std::vector<char>{'C'}));
    std::string expected = "C:" + tree.path() + "\\games";
    for (char& c : expected) c = c == '/' ? '\\' : c;
    EXPECT_EQ(plain.current_dir('C'), expected);
}

TEST_F(DrivesTest, WorkingDirectoryWithoutADosPathGetsADriveOfItsOwn) {
    // The first letter from D: up that no drive holds, whose root is the
    // working directory; A: and B: are left to floppies.
    struct Case {
        const char* dir;
        std::string drives;
        char letter;
    };
    const Case cases[] = {
        {"games/doom/bad name", "D=" + tree.path(), 'E'},
        {"games/bad name", "D=" + tree.path() + ";E=" + (tree / "games") + ";G=/g", 'F'},
        {"games/doom/\u65e5\u672c", "", 'D'},
    };
    for (const Case& c : cases) {
        Drives d(c.drives, tree / c.dir);
        EXPECT_TRUE(d.holds_cwd()) << c.dir;
        EXPECT_EQ(d.current_drive(), c.letter) << c.dir;
        EXPECT_EQ(d.host_root(c.letter), tree / c.dir) << c.dir;
        EXPECT_EQ(d.current_dir(c.letter), std::string(1, c.letter) + ":\\") << c.dir;
        EXPECT_EQ(d.current_dir('C'), "C:\\") << c.dir;
    }
    // What lies below it is reachable as on any drive.
    Drives d("D=" + tree.path(), tree / "games/bad name");
    EXPECT_EQ(d.subdirectories("E:\\"), Names{"inner"});
    EXPECT_EQ(d.host_path("INNER"), tree / "games/bad name/inner");
    EXPECT_EQ(d.dos_path(tree / "games/bad name/inner"), "E:\\inner");

    // A name in code page 850 is fine, and kept in code page 850.
    Drives cp850("D=" + tree.path(), tree / "games/\u00e9t\u00e9");
    EXPECT_TRUE(cp850.holds_cwd());
    EXPECT_EQ(cp850.current_dir('D'), "D:\\games\\\x82t\x82");
}

TEST_F(DrivesTest, WorkingDirectoryWithoutADosPathAndNoLetterLeftIsOnNoDrive) {
    std::string every_letter;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        every_letter += std::string(1, letter) + "=" + (tree / "games/doom") + ";";
    }
    Drives d(every_letter, tree / "games/doom/bad name");
    EXPECT_FALSE(d.holds_cwd());
    EXPECT_EQ(d.current_drive(), 'C');
}

TEST_F(DrivesTest, FullPaths) {
    Drives d = drives();
    const std::pair<const char*, const char*> cases[] = {
        {"c:", "C:\\"},
        {"C:\\", "C:\\"},
        {"d:", "D:\\games\\doom"},
        {"D:\\A\\..\\B", "D:\\B"},
        {"D:\\x\\.\\y\\", "D:\\x\\y"},
        {"d:maps", "D:\\games\\doom\\maps"},
        {"d:..\\heretic", "D:\\games\\heretic"},
        {"\\abs", "D:\\abs"},
        {"rel", "D:\\games\\doom\\rel"},
        {"..\\..\\..\\..", "D:\\"},
        {"C:\\..\\..", "C:\\"},
        {"a:wads", "A:\\wads"},
        {"d:/x/y", "D:\\x\\y"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(d.full_path(in), out) << in;
    EXPECT_EQ(error_of([&] { d.full_path("E:\\"); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(error_of([&] { d.full_path("e:"); }), ErrorCode::DiskNotReady);
}

TEST_F(DrivesTest, FileListsShowRegularFilesWithDosNamesInNameOrder) {
    Drives d = drives();
    const Names wads = {"DOOM.WAD", "doom2.wad", "link.wad", "Plutonia.WAD", long_name, "\x82.wad"};
    Names all = {"DOOM.WAD",   "doom2.wad", "link.wad", "NOEXT",   "Plutonia.WAD",
                 "readme.txt", "x.wadx",    long_name,  "\x82.wad"};
    const std::pair<const char*, Names> cases[] = {
        {"*.WAD", wads},
        {"*.wad", wads},
        {"*.*", all},
        {"*", all},
        {"DOOM?.WAD", {"DOOM.WAD", "doom2.wad"}},
        {"*.wadx", {"x.wadx"}},
        {"noext.*", {"NOEXT"}},
        {"doom2.WAD", {"doom2.wad"}},
        {"\x90.wad", {"\x82.wad"}},
        {"*.CFG", {}},
    };
    for (auto& [pattern, expected] : cases) {
        EXPECT_EQ(d.files("D:\\games\\doom", pattern), expected) << pattern;
    }
    // The shapes that are settled without the pattern table list what the
    // table matches.
    for (const char* pattern : {"*", "*.*", "*.WAD", "*.wad", "*AD", "*.wadx", "doom2.wad", "NOEXT",
                                "noext.", "*.", "x.wad", "\x90.WAD", "*\x82.wad", "*T"}) {
        Names expected;
        for (const std::string& name : all) {
            if (dos::matches(pattern, name)) expected.push_back(name);
        }
        EXPECT_EQ(d.files("D:\\games\\doom", pattern), expected) << pattern;
    }
    // The same through a relative path, a path in another case, and the
    // drive alone (its current directory).
    EXPECT_EQ(d.files("d:", "*.WAD"), wads);
    EXPECT_EQ(d.files("\\GAMES\\DOOM", "*.WAD"), wads);
    EXPECT_EQ(d.files("..\\doom", "*.WAD"), wads);
}

TEST_F(DrivesTest, DirectoryListsShowDirectoriesAndLinksToThem) {
    Drives d = drives();
    EXPECT_EQ(d.subdirectories("D:\\games\\doom"), (Names{"alpha", "linkdir", "maps", "Zdir"}));
    EXPECT_EQ(d.subdirectories("D:\\"), (Names{"games"}));
    EXPECT_EQ(d.subdirectories("d:\\GAMES"), (Names{"doom", "\x82t\x82"}));
    EXPECT_EQ(d.subdirectories("D:\\games\\doom\\maps"), Names{});
}

// Within a listing scope a directory is read once for the lists of both
// kinds, which then show exactly what they show outside one; a directory
// that has changed or gone since is not answered from what was kept.
TEST_F(DrivesTest, AListingScopeReadsADirectoryOnceAndNoticesChanges) {
    Drives d = drives();
    const std::string doom = "D:\\games\\doom";
    const Names dirs = d.subdirectories(doom);
    const Names wads = d.files(doom, "*.WAD");
    const Names all = d.files(doom, "*.*");
    {
        dos::ListingScope scope;
        EXPECT_EQ(d.subdirectories(doom), dirs);
        EXPECT_EQ(d.files(doom, "*.WAD"), wads);
        EXPECT_EQ(d.files(doom, "*.*"), all);
    }
    // Read for a file list first, then the directory list and the file list
    // again: a link kept as a possible directory is still no file of the
    // pattern.
    {
        dos::ListingScope scope;
        EXPECT_EQ(d.files(doom, "*.TXT"), Names{"readme.txt"});
        EXPECT_EQ(d.subdirectories(doom), dirs);
        EXPECT_EQ(d.files(doom, "*.TXT"), Names{"readme.txt"});
        EXPECT_EQ(d.files(doom, "*.WAD"), wads);
    }
    {
        dos::ListingScope scope;
        tree.file("games/doom/maps/NEW.WAD");
        EXPECT_EQ(d.files("D:\\games\\doom\\maps", "*.*"), Names{"NEW.WAD"});
        tree.file("games/doom/maps/NEWER.WAD");
        // A change that the directory's times show (set here, so that the
        // test does not hang on the clock's grain).
        const timespec later[2] = {{0, UTIME_OMIT}, {1, 0}};
        utimensat(AT_FDCWD, (tree / "games/doom/maps").c_str(), later, 0);
        EXPECT_EQ(d.files("D:\\games\\doom\\maps", "*.*"), (Names{"NEW.WAD", "NEWER.WAD"}));
        std::filesystem::remove_all(tree / "games/doom/maps");
        EXPECT_EQ(error_of([&] { d.files("D:\\games\\doom\\maps", "*.*"); }),
                  ErrorCode::PathNotFound);
    }
}

// A name comes before the longer names it begins, in the sort of a big
// directory too (where the first eight characters mostly decide), and case
// never decides before the letters do.
TEST(NameOrder, APrefixComesFirst) {
    const std::pair<const char*, const char*> before[] = {
        {"doom", "doom2"},
        {"DOOM", "doom2"},
        {"doom", "DOOM2"},
        {"DOOM.WAD", "doom2.wad"},
        {"ABCDEFGH", "abcdefgh2"},
        {"abcdefgh2", "ABCDEFGHIJ"},
        {"a", "B"},
        {"Z", "\x82"},
        {"DOOM", "doom"},
    };
    for (auto [a, b] : before) {
        EXPECT_TRUE(dos::name_order(a, b)) << a << " before " << b;
        EXPECT_FALSE(dos::name_order(b, a)) << b << " after " << a;
    }
    dos_test::ScratchDir tree;
    // More than a handful, so that the long way of sorting is taken.
    Names expected;
    for (int i = 0; i < 100; ++i) expected.push_back("F" + std::to_string(1000 + i));
    for (const char* name : {"doom", "DOOM2", "doom22", "abcdefgh", "ABCDEFGH2", "abcdefgh10"}) {
        expected.push_back(name);
    }
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) tree.file(*it);
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return dos::less_nocase(a, b); });
    EXPECT_EQ(expected[0], "abcdefgh");
    const Drives d("D=" + tree.path(), tree.path());
    EXPECT_EQ(d.files("D:\\", "*"), expected);
    EXPECT_EQ((Names{"DOOM2", "doom22"}), d.files("D:\\", "doom2*"));
    dos::ListingScope scope;
    EXPECT_EQ(d.subdirectories("D:\\"), Names{});
    EXPECT_EQ(d.files("D:\\", "*.*"), expected);
}

// Within a look-up scope the look-ups share one read of the directory,
// which follows what this program creates and removes there and is read
// again after any other change; what they find is what they find outside.
TEST_F(DrivesTest, ALookupScopeFollowsTheChangesItIsTold) {
    const std::string doom = tree / "games/doom";
    const auto names = [&](std::string_view pattern) {
        Names out;
        for (const dos::HostFile& f : dos::matching_host_files(doom, pattern)) {
            out.push_back(f.host_name + "=" + f.dos_name);
        }
        return out;
    };
    tree.file("games/doom/Case.txt");
    tree.file("games/doom/CASE.TXT");
    const Names wads = names("*.WAD"), texts = names("*.TXT"), all = names("*.*");
    dos::LookupScope scope;
    EXPECT_EQ(names("*.WAD"), wads);
    EXPECT_EQ(names("*.*"), all);
    EXPECT_EQ(texts, (Names{"CASE.TXT=CASE.TXT", "Case.txt=Case.txt", "readme.txt=readme.txt"}));
    EXPECT_EQ(names("doom2.WAD"), Names{"doom2.wad=doom2.wad"});
    EXPECT_EQ(names("\x90.WAD"), Names{"\u00e9.wad=\x82.wad"});
    EXPECT_EQ(dos::host_name_in(doom, "case.txt"), "CASE.TXT");
    EXPECT_EQ(dos::host_name_in(doom, "plutonia.wad"), "Plutonia.WAD");
    EXPECT_EQ(dos::host_name_in(doom, "new.tmp"), "new.tmp");

    tree.file("games/doom/new.tmp");
    dos::note_created(doom + "/new.tmp");
    EXPECT_EQ(names("NEW.TMP"), Names{"new.tmp=new.tmp"});
    std::filesystem::remove(tree / "games/doom/new.tmp");
    dos::note_removed(doom + "/new.tmp");
    EXPECT_EQ(names("NEW.TMP"), Names{});

    // Changed by someone else: the directory's times say so (set here, so
    // that the test does not hang on the clock's grain).
    tree.file("games/doom/OTHER.TMP");
    const timespec later[2] = {{0, UTIME_OMIT}, {1, 0}};
    utimensat(AT_FDCWD, doom.c_str(), later, 0);
    EXPECT_EQ(names("other.tmp"), Names{"OTHER.TMP=OTHER.TMP"});
    EXPECT_EQ(dos::host_name_in(doom, "other.TMP"), "OTHER.TMP");
}

TEST_F(DrivesTest, MissingDirectoryIsPathNotFound) {
    Drives d = drives();
    for (const char* path :
         {"D:\\nosuch", "D:\\games\\doom\\DOOM.WAD", "D:\\games\\doom\\gonedir"}) {
        EXPECT_EQ(error_of([&] { d.subdirectories(path); }), ErrorCode::PathNotFound) << path;
        EXPECT_EQ(error_of([&] { d.files(path, "*.*"); }), ErrorCode::PathNotFound) << path;
    }
}

TEST_F(DrivesTest, DriveThatIsNotReadyFailsOnEveryUse) {
    Drives d = drives();
    EXPECT_EQ(error_of([&] { d.subdirectories("A:"); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(error_of([&] { d.files("A:\\", "*.*"); }), ErrorCode::DiskNotReady);
    EXPECT_EQ(error_of([&] { d.subdirectories("E:\\"); }), ErrorCode::DiskNotReady);

    // Once the directory is there, the drive is ready.
    tree.dir("missing/sub");
    EXPECT_TRUE(d.ready('A'));
    EXPECT_EQ(d.subdirectories("A:"), Names{"sub"});
}

TEST_F(DrivesTest, UnreadableDirectory) {
    tree.dir("locked/inner");
    chmod((tree / "locked").c_str(), 0);
    if (DIR* probe = opendir((tree / "locked").c_str())) {
        closedir(probe);
        GTEST_SKIP() << "running with permission to read any directory (root), so an unreadable "
                        "directory cannot be made";
    }
    Drives d("D=" + tree.path() + ";B=" + (tree / "locked"), tree.path());
    EXPECT_EQ(error_of([&] { d.subdirectories("D:\\locked"); }), ErrorCode::PathNotFound);
    EXPECT_EQ(error_of([&] { d.files("D:\\locked", "*.*"); }), ErrorCode::PathNotFound);
    EXPECT_FALSE(d.ready('B'));
    EXPECT_EQ(error_of([&] { d.subdirectories("B:\\"); }), ErrorCode::DiskNotReady);
}

TEST_F(DrivesTest, HostPathsFindNamesWhateverTheirCase) {
    Drives d = drives();
    const std::string doom = tree / "games/doom";
    EXPECT_EQ(d.host_path("D:\\GAMES\\DOOM\\plutonia.wad"), doom + "/Plutonia.WAD");
    EXPECT_EQ(d.host_path("plutonia.wad"), doom + "/Plutonia.WAD");
    EXPECT_EQ(d.host_path("d:"), doom);
    EXPECT_EQ(d.host_path("D:\\"), tree.path());
    EXPECT_EQ(d.host_path("C:\\"), "/");
    EXPECT_EQ(d.host_path("\x90.WAD"), doom + "/\u00e9.wad");
    // A name that is not there is kept as written, in UTF-8 on the host.
    EXPECT_EQ(d.host_path("D:\\Games\\NEW\\x.lmp"), tree / "games/NEW/x.lmp");
    EXPECT_EQ(d.host_path("\x82t\x82\\x"), doom + "/\u00e9t\u00e9/x");
    EXPECT_EQ(error_of([&] { d.host_path("E:\\x"); }), ErrorCode::DiskNotReady);
    // A name DOS could not hold is not looked up, nor kept, there or not.
    tree.file("games/doom/.ssh/id");
    tree.file("games/doom/bad name");
    for (const char* path :
         {"D:\\games\\doom\\.ssh\\id", ".ssh", ".dotout", "D:\\.x\\y", "bad name", "maps\\a b"}) {
        EXPECT_EQ(error_of([&] { d.host_path(path); }), ErrorCode::PathNotFound) << path;
    }

    // Names that differ only in case: the exact spelling wins, else the
    // first in name order.
    tree.file("games/doom/maps/Case.txt");
    tree.file("games/doom/maps/CASE.TXT");
    EXPECT_EQ(d.host_path("maps\\Case.txt"), doom + "/maps/Case.txt");
    EXPECT_EQ(d.host_path("maps\\CASE.TXT"), doom + "/maps/CASE.TXT");
    EXPECT_EQ(d.host_path("maps\\case.txt"), doom + "/maps/CASE.TXT");
}

TEST_F(DrivesTest, DosPathsOfHostPaths) {
    Drives d = drives();
    EXPECT_EQ(d.dos_path(tree / "games/doom"), "D:\\games\\doom");
    EXPECT_EQ(d.dos_path(tree.path()), "D:\\");
    EXPECT_EQ(d.dos_path(tree / "games/./doom/../doom/"), "D:\\games\\doom");
    EXPECT_EQ(d.dos_path("/"), "C:\\");
    EXPECT_EQ(d.dos_path("/usr/bin"), "C:\\usr\\bin");
    EXPECT_EQ(d.dos_path(tree / "games/\u00e9t\u00e9"), "D:\\games\\\x82t\x82");
    EXPECT_EQ(d.dos_path(tree / "games/doom/a b.wad"), std::nullopt);
    EXPECT_EQ(d.dos_path(tree / "games/doom/\u65e5\u672c.wad"), std::nullopt);
    EXPECT_EQ(d.dos_path("relative/path"), std::nullopt);
}

TEST(DosNames, WhatDosCouldHold) {
    const std::pair<std::string, bool> cases[] = {
        {"DOOM.WAD", true},
        {"doom2.wad", true},
        {"\x82t\x82", true},
        {"x.", true},
        {std::string(255, 'x'), true},
        {std::string(256, 'x'), false},
        {"", false},
        {".hidden", false},
        {"..", false},
        {"a b", false},
        {"a\tb", false},
        {"a\x7f", false},
        {"a\x1b", false},
    };
    for (auto& [name, valid] : cases) EXPECT_EQ(dos::valid_dos_name(name), valid) << name;
    for (char c : std::string("\"*+,/:;<=>?[\\]|")) {
        EXPECT_FALSE(dos::valid_dos_name(std::string("a") + c + "b")) << c;
    }
    EXPECT_EQ(dos::dos_name("\u00e9.wad"), "\x82.wad");
    EXPECT_EQ(dos::dos_name("\u65e5\u672c.wad"), std::nullopt);
    EXPECT_EQ(dos::dos_name("a|b"), std::nullopt);
}

TEST(DosPatterns, Matching) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "DOOM.WAD", true},
        {"*.*", "NOEXT", true},
        {"*", "NOEXT", true},
        {"*", "doom.wad", true},
        {"*.WAD", "x.wad", true},
        {"*.WAD", "X.WAD", true},
        {"*.WAD", "x.wadx", false},
        {"*.WAD", "xwad", false},
        {"*.wad", "my.map.wad", true},
        {"DOOM?.EXE", "DOOM.EXE", true},
        {"DOOM?.EXE", "doom2.exe", true},
        {"DOOM?.EXE", "DOOM22.EXE", false},
        {"d??m.*", "DOOM", true},
        {"d??m.*", "DM.X", false},
        {"d???.*", "DM.X", true},
        {"doom.*", "DOOMS", false},
        {"*.", "NOEXT", true},
        {"*.", "DOOM.WAD", false},
        {"doom.exe", "DOOM.EXE", true},
        {"\x82*", "\x90t\x90", true},
        {"?", "ab", false},
        {"", "a", false},
        // A '*' gives back what it took when the rest needs it.
        {"*aab", "aaab", true},
        {"*.wad", "x.wad.wad", true},
        {"*.wad", "x.wad.txt", false},
        {"*?.wad", "x.y.wad", true},
        {"*m.*", "doom", true},
        {"DOOM.*.", "DOOM", false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(dos::matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

}  // namespace
