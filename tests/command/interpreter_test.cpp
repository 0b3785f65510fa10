// vorun-command itself, run on scratch trees.
#include <unistd.h>

#include <gtest/gtest.h>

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
