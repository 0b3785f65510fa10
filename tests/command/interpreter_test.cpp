// SPDX-License-Identifier: GPL-2.0-or-later
// vorun-command itself, run on scratch trees.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "command/interpreter.h"
#include "command/support.h"
#include "tools/recorded_calls.h"

namespace {

using command_test::Env;
using command_test::read_file;
using command_test::run_command;
using command_test::Scratch;
using test_tools::read_recorded_calls;
using test_tools::RecordedCall;

// A one-line refusal on the terminal and a failing status.
void expect_refusal(const command_test::Run& run, const std::string& words) {
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(words), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A host program that says which file it is, and exits with 3.
std::string naming_script(const std::string& name) {
    return "#!/bin/sh\necho " + name + "\nexit 3\n";
}

TEST(Dir, BareListingOfTheGameShowsItAsDosDoes) {
    struct {
        std::vector<std::string> files;  // a trailing "/" makes a directory
        std::string listing;
    } cases[] = {
        {{"DOOM.EXE"}, "DOOM.EXE\r\n"},
        {{"doom.exe", "DOOM.WAD"}, "DOOM.EXE\r\n"},
        {{"Doom.Exe"}, "DOOM.EXE\r\n"},
        {{}, ""},
        {{"DOOM.EXE/", "DOOM.EXE.BAK", "xdoom.exe", ".doom.exe"}, ""},
    };
    for (const auto& c : cases) {
        Scratch tree;
        for (const std::string& f : c.files) {
            if (f.ends_with('/')) {
                tree.dir(f);
            } else {
                tree.file(f);
            }
        }
        auto run = run_command(tree.path(), "dir doom.exe /b > 184vrls.tmp");
        EXPECT_EQ(read_file(tree / "184vrls.tmp"), c.listing) << c.files.size();
        if (c.listing.empty()) {
            expect_refusal(run, "File not found");
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
        }
    }
}

// DOS lists a valid 8.3 name in upper case and a longer one as it is spelt.
TEST(Dir, ShortNamesInUpperCaseLongOnesAsSpelt) {
    const std::pair<const char*, const char*> cases[] = {
        {"doom.exe", "DOOM.EXE"},
        {"Setup.Exe", "SETUP.EXE"},
        {"noext", "NOEXT"},
        {"abcdefgh.wad", "ABCDEFGH.WAD"},
        {"caf\xc3\xa9.wad", "CAF\xc3\x89.WAD"},
        {"abcdefghi.wad", "abcdefghi.wad"},
        {"LongLevelName.wad", "LongLevelName.wad"},
        {"demo.lmpx", "demo.lmpx"},
        {"a.b.c", "a.b.c"},
    };
    for (const auto& [host, listed] : cases) {
        Scratch tree;
        tree.file(host);
        auto run = run_command(tree.path(), "dir /b");
        EXPECT_EQ(run.status, 0) << host;
        EXPECT_EQ(run.out, std::string(listed) + "\r\n") << host;
    }
}

TEST(Dir, ListsOnlyNamesDosCouldHoldInNameOrder) {
    Scratch tree;
    for (const char* name : {"b.wad", "A.WAD", "c.txt", ".hidden.wad", "two words.wad", "x+y.wad",
                             "caf\xc3\xa9.wad", "\xe4\xb8\xad.wad"}) {
        tree.file(name);
    }
    tree.dir("maps.wad");
    std::filesystem::create_symlink(tree / "A.WAD", tree / "link.wad");

    EXPECT_EQ(run_command(tree.path(), "DIR *.WAD/B >list").status, 0);
    // The file gets code page 850 (0x90 is E acute); the terminal gets UTF-8.
    EXPECT_EQ(read_file(tree / "list"), "A.WAD\r\nB.WAD\r\nCAF\x90.WAD\r\nLINK.WAD\r\n");
    EXPECT_EQ(run_command(tree.path(), "dir *.wad /b").out,
              "A.WAD\r\nB.WAD\r\nCAF\xc3\x89.WAD\r\nLINK.WAD\r\n");

    run_command(tree.path(), "dir c /b >> list");
    EXPECT_EQ(read_file(tree / "list"), "A.WAD\r\nB.WAD\r\nCAF\x90.WAD\r\nLINK.WAD\r\nC.TXT\r\n");
}

TEST(Dir, RefusesWhatItDoesNotDo) {
    Scratch tree;
    tree.file("DOOM.EXE");
    expect_refusal(run_command(tree.path(), "dir /w"), "Invalid switch - /w");
    expect_refusal(run_command(tree.path(), "dir a b"), "Too many parameters");
    expect_refusal(run_command(tree.path(), "dir C:\\ /b"), "current directory");
}

TEST(Redirect, WritesOnlyARegularFileAndNeverThroughALink) {
    Scratch outside;
    outside.file("precious", "keep");
    Scratch tree;
    tree.file("DOOM.EXE");
    std::filesystem::create_symlink(outside / "precious", tree / "184vrls.tmp");
    std::filesystem::create_symlink(outside / "absent", tree / "dangling");
    ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0644), 0);

    for (const char* line : {"dir doom.exe /b > 184vrls.tmp", "dir doom.exe /b >> 184vrls.tmp",
                             "dir doom.exe /b > dangling", "dir doom.exe /b > fifo"}) {
        auto run = run_command(tree.path(), line);
        expect_refusal(run, "Access denied");
        EXPECT_EQ(run.out, "") << line;
    }
    EXPECT_EQ(read_file(outside / "precious"), "keep");
    EXPECT_FALSE(std::filesystem::exists(outside / "absent"));

    // With a reader waiting on the FIFO, still nothing is written to it.
    int reader = open((tree / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    expect_refusal(run_command(tree.path(), "dir doom.exe /b >> FIFO"), "Access denied");
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
}

// ">" replaces the file the name stands for, so a second link to that file
// keeps what it holds; ">>" appends to the file itself. A file the line
// cannot replace (DOS's read-only) stays as it was, and the line fails aloud.
TEST(Redirect, ReplacesTheNamesFileAndAppendsToTheFileItself) {
    struct Case {
        const char* line;
        mode_t mode;                  // of the existing 184vrls.tmp, a hard link of "other"
        const char* listing;          // in 184vrls.tmp afterwards
        const char* other;            // in "other" afterwards
        const char* refusal = "";
    } cases[] = {
        {"dir doom.exe /b > 184vrls.tmp", 0644, "DOOM.EXE\r\n", "old\r\n"},
        {"dir doom.exe /b >> 184vrls.tmp", 0644, "old\r\nDOOM.EXE\r\n", "old\r\nDOOM.EXE\r\n"},
        {"dir doom.exe /b > 184vrls.tmp", 0444, "old\r\n", "old\r\n", "Access denied - 184vrls.tmp"},
        {"dir doom.exe /b >> 184vrls.tmp", 0444, "old\r\n", "old\r\n", "Access denied - 184vrls.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " mode " + std::to_string(c.mode));
        Scratch tree;
        tree.file("DOOM.EXE");
        tree.file("other", "old\r\n", c.mode);
        std::filesystem::create_hard_link(tree / "other", tree / "184vrls.tmp");
        auto run = run_command(tree.path(), c.line);
        if (*c.refusal) {
            expect_refusal(run, c.refusal);
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
        }
        EXPECT_EQ(read_file(tree / "184vrls.tmp"), c.listing);
        EXPECT_EQ(read_file(tree / "other"), c.other);
    }
}

// Output that cannot be written is an error with its reason, not an empty
// listing: the status fails and nothing is left that looks like a listing.
TEST(Redirect, AFailedWriteIsReported) {
    Scratch tree;
    tree.file("DOOM.EXE");
    auto run = run_command(tree.path(), "dir doom.exe /b", {}, "/dev/full");
    expect_refusal(run, "Disk full");

    // A file of the line that cannot grow: the partial listing goes.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 4;
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    int err_pipe[2];
    ASSERT_EQ(pipe(err_pipe), 0);
    int in = open("/dev/null", O_RDONLY);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(tree.path());
    auto outcome = command::run_own_line("dir doom.exe /b > 184vrls.tmp", {in, in, err_pipe[1]});
    std::filesystem::current_path(old);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    close(err_pipe[1]);
    char said[200] = {};
    ssize_t got = read(err_pipe[0], said, sizeof said - 1);
    close(err_pipe[0]);
    close(in);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, 1);
    EXPECT_EQ(outcome->fault, dos::ErrorCode::DiskFull);
    EXPECT_EQ(std::string(said, got > 0 ? static_cast<std::size_t>(got) : 0),
              std::string(std::strerror(EFBIG)) + " - 184vrls.tmp\n");
    EXPECT_FALSE(std::filesystem::exists(tree / "184vrls.tmp"));
}

TEST(Redirect, RefusesAPathThroughANameDosCouldNotHold) {
    Scratch tree;
    tree.file("DOOM.EXE");
    tree.dir(".ssh");
    Env drives = {{"VORUN_DRIVES", "D=" + tree.path()}};
    for (const char* target : {"D:\\.dotout", "D:\\.ssh\\x", "\\.dotout"}) {
        auto run = run_command(tree.path(), std::string("dir doom.exe /b > ") + target, drives);
        expect_refusal(run, "Path not found");
        EXPECT_EQ(run.out, "") << target;
    }
    EXPECT_FALSE(std::filesystem::exists(tree / ".dotout"));
    EXPECT_FALSE(std::filesystem::exists(tree / ".ssh/x"));
}

TEST(Del, DeletesMatchingRegularFilesOfTheCurrentDirectoryOnly) {
    Scratch outside;
    outside.file("target.tmp", "keep");
    Scratch tree;
    tree.file("184vrls.tmp");
    tree.file("Other.TMP");
    tree.file("keep.txt");
    tree.dir("folder.tmp");
    tree.file("sub/inner.tmp");
    std::filesystem::create_symlink(outside / "target.tmp", tree / "link.tmp");

    EXPECT_EQ(run_command(tree.path(), "del 184VRLS.TMP").status, 0);
    EXPECT_FALSE(read_file(tree / "184vrls.tmp"));
    EXPECT_TRUE(read_file(tree / "Other.TMP"));

    EXPECT_EQ(run_command(tree.path(), "DEL *.tmp").status, 0);
    EXPECT_FALSE(read_file(tree / "Other.TMP"));
    EXPECT_FALSE(std::filesystem::is_symlink(tree / "link.tmp"));
    EXPECT_EQ(read_file(outside / "target.tmp"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(tree / "folder.tmp"));
    EXPECT_TRUE(read_file(tree / "sub/inner.tmp"));
    EXPECT_TRUE(read_file(tree / "keep.txt"));

    expect_refusal(run_command(tree.path(), "del 184vrls.tmp"), "File not found");
    expect_refusal(run_command(tree.path(), "del sub\\inner.tmp"), "current directory");
    expect_refusal(run_command(tree.path(), "del ..\\keep.txt"), "current directory");
    expect_refusal(run_command(tree.path(), "del"), "Required parameter missing");
    EXPECT_TRUE(read_file(tree / "sub/inner.tmp"));
}

TEST(Del, EverythingOnlyAfterAYes) {
    Scratch tree;
    tree.file("keep.txt");
    // No terminal input: no yes, nothing deleted.
    EXPECT_NE(run_command(tree.path(), "del *.*").status, 0);
    EXPECT_TRUE(read_file(tree / "keep.txt"));
}

// Every pattern that matches every name DOS could hold asks, as DOS asks;
// without a yes nothing goes. Any other pattern deletes what it matches.
TEST(Del, AsksForEveryPatternThatMatchesEveryName) {
    const std::pair<const char*, bool> cases[] = {
        {"*", true},           {"*.*", true},        {"????????.???", true}, {"?*", true},
        {"*?.*", true},        {"*.???", true},      {"??*.*", true},        {"*.wad", false},
        {"????????", false},   {"???????.???", false}, {"*.??", false},     {"?.*", false},
        {"a*.*", false},       {"*.*x", false},
    };
    for (const auto& [pattern, asks] : cases) {
        SCOPED_TRACE(pattern);
        Scratch tree;
        tree.file("a");
        tree.file("x.wad");
        auto run = run_command(tree.path(), std::string("del ") + pattern);
        EXPECT_EQ(run.err.find("All files in directory will be deleted!\nAre you sure (Y/N)? ") !=
                      std::string::npos,
                  asks)
            << run.err;
        if (asks) {
            EXPECT_NE(run.status, 0);
            EXPECT_TRUE(read_file(tree / "a"));
            EXPECT_TRUE(read_file(tree / "x.wad"));
        }
    }
}

// The answer is read from the interpreter's input: Y deletes, anything else
// does not.
TEST(Del, TheAnswerDecides) {
    for (const auto& [answer, deleted] :
         {std::pair<const char*, bool>{"y\n", true}, {"Y", true}, {"n\n", false}, {"\n", false}}) {
        Scratch tree;
        tree.file("a");
        tree.file("answer", answer);
        int in = open((tree / "answer").c_str(), O_RDONLY);
        int sink = open("/dev/null", O_WRONLY);
        std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(tree.path());
        auto outcome = command::run_own_line("del ????????.???", {in, sink, sink});
        std::filesystem::current_path(old);
        close(in);
        close(sink);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->status, deleted ? 0 : 1) << answer;
        EXPECT_EQ(!read_file(tree / "a"), deleted) << answer;
        EXPECT_EQ(!read_file(tree / "answer"), deleted) << answer;
    }
}

// The names in a directory, sorted byte by byte.
std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// DEL as DOS does it: a read-only file (no owner write bit) is kept with
// "Access denied", whoever runs the line; a name means one file, the one
// spelt so where several host files have that DOS name, else the first in
// name order; a pattern means every file it matches; a device is no file.
TEST(Del, ReadOnlyFilesStayAndANameIsOneFile) {
    struct Case {
        std::vector<std::pair<const char*, mode_t>> files;
        const char* line;
        std::set<std::string> left;
        const char* refusal = "";  // on standard error, with status 1
    } cases[] = {
        {{{"a.tmp", 0444}, {"b.tmp", 0644}},
         "del a.tmp",
         {"a.tmp", "b.tmp"},
         "Access denied - a.tmp"},
        {{{"a.tmp", 0444}, {"b.tmp", 0644}}, "del *.tmp", {"a.tmp"}, "Access denied - a.tmp"},
        {{{"a.tmp", 0644}, {"b.tmp", 0644}}, "del ?.TMP", {}},
        {{{"184VRLS.TMP", 0644}, {"184vrls.tmp", 0644}}, "del 184vrls.tmp", {"184VRLS.TMP"}},
        {{{"184VRLS.TMP", 0644}, {"184vrls.tmp", 0644}}, "del 184VRLS.TMP", {"184vrls.tmp"}},
        {{{"184VRLS.TMP", 0644}, {"184vrls.tmp", 0644}}, "del 184Vrls.Tmp", {"184vrls.tmp"}},
        {{{"184VRLS.TMP", 0644}, {"184vrls.tmp", 0644}}, "del 184vrls.*", {}},
        {{{"184VRLS.TMP", 0644}, {"184vrls.tmp", 0444}},
         "del 184vrls.tmp",
         {"184VRLS.TMP", "184vrls.tmp"},
         "Access denied - 184vrls.tmp"},
        {{{"nul", 0644}, {"con.txt", 0644}}, "del NUL", {"nul", "con.txt"}, "Access denied - NUL"},
        {{{"nul", 0644}, {"con.txt", 0644}}, "del con.txt", {"nul", "con.txt"}, "Access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Scratch tree;
        for (const auto& [name, mode] : c.files) tree.file(name, "x", mode);
        auto run = run_command(tree.path(), c.line);
        if (*c.refusal) {
            expect_refusal(run, c.refusal);
            EXPECT_EQ(run.status, 1);
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
        }
        EXPECT_EQ(names_in(tree.path()), c.left);
    }
}

// A file that ">" or ">>" makes has its owner's write bit whatever the
// umask, so that the start-up's DEL removes its listing.
TEST(Redirect, AMadeFileIsOwnerWritableUnderAnyUmask) {
    Scratch tree;
    tree.file("DOOM.EXE");
    const mode_t saved = umask(0222);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(tree.path());
    int in = open("/dev/null", O_RDONLY);
    const command::Streams io{in, in, in};
    std::vector<std::optional<command::Outcome>> outcomes;
    for (const char* line : {"dir doom.exe /b > 184vrls.tmp", "dir doom.exe /b >> new.lst"}) {
        outcomes.push_back(command::run_own_line(line, io));
    }
    struct stat made {}, appended {};
    stat("184vrls.tmp", &made);
    stat("new.lst", &appended);
    outcomes.push_back(command::run_own_line("del 184vrls.tmp", io));
    std::filesystem::current_path(old);
    umask(saved);
    close(in);
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->status, 0);
    }
    EXPECT_NE(made.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(made.st_mode & (S_IWGRP | S_IWOTH), 0u) << "the umask still holds for others";
    EXPECT_NE(appended.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(read_file(tree / "new.lst"), "DOOM.EXE\r\n");
    EXPECT_FALSE(read_file(tree / "184vrls.tmp"));
}

// The DOS devices, in any case, with any extension and in any directory, are
// never files: NUL takes the output, CON is the terminal, the others are
// refused. Files of the host with those names are left alone.
TEST(Redirect, DeviceNamesAreTheDevices) {
    struct Case {
        const char* line;
        const char* out;           // on the interpreter's own output
        const char* refusal = "";  // else
    } cases[] = {
        {"dir doom.exe /b > NUL", ""},
        {"dir doom.exe /b >> nul.txt", ""},
        {"dir doom.exe /b > D:\\NUL.TXT", ""},
        {"dir doom.exe /b > nul:", ""},
        {"> NUL", ""},
        {"dir doom.exe /b > CON", "DOOM.EXE\r\n"},
        {"dir doom.exe /b >> Con.Lst", "DOOM.EXE\r\n"},
        {"dir doom.exe /b > PRN", "", "Access denied - PRN"},
        {"dir doom.exe /b > aux", "", "Access denied - aux"},
        {"dir doom.exe /b >> com4.txt", "", "Access denied - com4.txt"},
        {"dir doom.exe /b > D:\\LPT1", "", "Access denied - D:\\LPT1"},
    };
    Scratch tree;
    tree.file("DOOM.EXE");
    tree.file("nul", "keep");
    tree.file("NUL.TXT", "keep");
    tree.file("con", "keep");
    const Env drives = {{"VORUN_DRIVES", "D=" + tree.path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto run = run_command(tree.path(), c.line, drives);
        if (*c.refusal) {
            expect_refusal(run, c.refusal);
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
        }
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(names_in(tree.path()), (std::set<std::string>{"DOOM.EXE", "NUL.TXT", "con", "nul"}));
    for (const char* name : {"nul", "NUL.TXT", "con"}) EXPECT_EQ(read_file(tree / name), "keep");
}

class Programs : public ::testing::Test {
  protected:
    // Each run gets only the scratch bin on PATH: no DOSBox, nothing of the host's.
    command_test::Run run(const std::string& line, Env env = {}) {
        env.emplace("PATH", tree / "bin");
        env.emplace("RECORD_COMSPEC_LOG", log);
        return run_command(tree / "game", line, env);
    }
    void recording_program(const std::string& rel) {
        tree.file(rel, read_file(RECORDING_COMSPEC).value(), 0755);
    }

    Scratch tree;
    Scratch logs;
    std::string log = logs / "args.log";
};

TEST_F(Programs, AHostProgramGetsTheLineSplitWithDosPathsMadeHostPaths) {
    recording_program("game/DOOM.EXE");
    tree.file("ddrive/wads/mylevel.wad");
    tree.dir("game");
    Env drives = {{"VORUN_DRIVES", "D=" + (tree / "ddrive")}};

    auto result = run(
        "DOOM -FILE D:\\WADS\\MYLEVEL.WAD -WARP 2 3 -SKILL 4  -DEVPARM -FAST -TURBO  120 ", drives);
    EXPECT_EQ(result.status, 0) << result.err;
    result =
        run("doom.exe -CONFIG D:\\WADS\\NEW.CFG -X E:\\NOT.WAD D:\\.ssh\\id $(touch pwned) "
            "\x82t\xe9",
            drives);
    EXPECT_EQ(result.status, 0) << result.err;

    std::vector<RecordedCall> calls = read_recorded_calls(log);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (RecordedCall{"-FILE", tree / "ddrive/wads/mylevel.wad", "-WARP", "2", "3",
                                      "-SKILL", "4", "-DEVPARM", "-FAST", "-TURBO", "120"}));
    // A name not there yet keeps its case; an unmapped drive's path, a path
    // through a name DOS could not hold and anything a host shell would act
    // on arrive as written.
    EXPECT_EQ(calls[1], (RecordedCall{"-CONFIG", tree / "ddrive/wads/NEW.CFG", "-X", "E:\\NOT.WAD",
                                      "D:\\.ssh\\id", "$(touch", "pwned)", "\xc3\xa9t\xc3\x9a"}));
    EXPECT_FALSE(read_file(tree / "game/pwned"));
}

TEST_F(Programs, AHostProgramsStatusAndOutputComeThrough) {
    tree.file("game/SETUP.EXE", naming_script("setup"), 0755);
    auto result = run("SETUP.EXE >setup.log");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(read_file(tree / "game/setup.log"), "setup\n");
    // To the devices: nothing, and the terminal.
    EXPECT_EQ(run("SETUP.EXE > NUL").out, "");
    EXPECT_EQ(run("SETUP.EXE > con").out, "setup\n");
    EXPECT_EQ(names_in(tree / "game"), (std::set<std::string>{"SETUP.EXE", "setup.log"}));
}

TEST_F(Programs, FoundAsDosFindsThem) {
    struct {
        std::vector<std::string> files;  // under the tree; game/ is the current directory
        std::string line;
        std::string ran;  // what the program says; empty: refused with `refusal`
        std::string refusal;
    } cases[] = {
        {{"game/GAME.COM", "game/GAME.EXE", "game/GAME.BAT"}, "game", "game/GAME.COM", ""},
        {{"game/Game.Exe", "game/GAME.BAT"}, "GAME", "game/Game.Exe", ""},
        {{"game/doom.exe"}, "DOOM.EXE -DEVPARM", "game/doom.exe", ""},
        {{"game/GAME.BAT", "bin/GAME.COM"}, "game", "", "Batch files"},
        {{"game/GAME.EXE", "bin/GAME.COM"}, "game", "game/GAME.EXE", ""},
        {{"bin/other/GAME.EXE", "bin/game.exe"}, "game -x", "bin/game.exe", ""},
        {{"game/GAME.COM", "game/GAME.EXE"}, "game.exe", "game/GAME.EXE", ""},
        {{"game/sub/GAME.EXE"}, "sub\\game", "game/sub/GAME.EXE", ""},
        {{"game/GAME.EXE"}, "game.com", "", "Bad command or file name"},
        {{"game/GAME"}, "game", "", "Bad command or file name"},
        {{"game/README.TXT"}, "readme.txt", "", "Bad command or file name"},
        {{"game/GAME.EXE/"}, "game", "", "Bad command or file name"},
    };
    for (const auto& c : cases) {
        tree.dir("game");
        tree.dir("bin");
        for (const std::string& f : c.files) {
            if (f.ends_with('/')) {
                tree.dir(f);
            } else {
                tree.file(f, naming_script(f), 0755);
            }
        }
        auto result = run(c.line);
        if (c.ran.empty()) {
            expect_refusal(result, c.refusal);
            EXPECT_EQ(result.out, "") << c.line;
        } else {
            EXPECT_EQ(result.out, c.ran + "\n") << c.line << result.err;
        }
        std::filesystem::remove_all(tree / "game");
        std::filesystem::remove_all(tree / "bin");
    }
}

TEST_F(Programs, ADosProgramWithoutDosboxIsReported) {
    tree.file("game/DOOM.EXE", std::string("MZ\x90\0\x03\0", 6) + std::string(100, '\0'));
    tree.file("game/SETUP.COM", "\xb4\x4c\xcd\x21");               // mov ah,4Ch; int 21h
    tree.file("game/WRAPPER.EXE", "#!/bin/sh\necho ran\n", 0644);  // no run bit
    expect_refusal(run("DOOM -WARP 1 1"), "DOSBox");
    expect_refusal(run("setup"), "DOSBox");
    auto wrapper = run("wrapper");
    expect_refusal(wrapper, "Access denied");
    EXPECT_EQ(wrapper.out, "");
}

TEST_F(Programs, PipesAndInputAreRefusedAndNothingRuns) {
    recording_program("game/DOOM.EXE");
    for (const char* line : {"DOOM -X | more", "DOOM < keys", "DOOM >"}) {
        auto result = run(line);
        EXPECT_NE(result.status, 0) << line;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    expect_refusal(run("DOOM; touch pwned"), "Bad command or file name");
    EXPECT_FALSE(read_file(log));
    EXPECT_FALSE(read_file(tree / "game/pwned"));
}

}  // namespace
