// SPDX-License-Identifier: GPL-2.0-or-later
// The interpreter's own commands give the same result whether they run in
// the calling program or in vorun-command: files, messages and status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "command/interpreter.h"
#include "command/support.h"

namespace {

using command_test::read_file;
using command_test::run_command;
using command_test::Scratch;

namespace fs = std::filesystem;

// Every entry below the tree: a file's contents and mode, a link's target, a
// directory's mark.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Keyed by path relative to the root and sorted by the map, so two trees in different places
    // compare equal whatever order their directories are read in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(entry.path(), root).string();
        struct stat st {};
        // lstat describes a link itself, not its target; with stat the link branch below would
        // never be taken.
        lstat(entry.path().c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            entries[rel] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            entries[rel] = "dir";
        } else {
            // The mode is printed in decimal: a file of mode 0444 with one name and contents "x"
            // becomes "292 1 x". The link count tells a file rewritten in place from one replaced
            // under the same name, even where the contents agree.
            entries[rel] = std::to_string(st.st_mode & 07777) + " " +
                           std::to_string(st.st_nlink) + " " +
                           read_file(entry.path()).value_or("<unreadable>");
        }
    }
    return entries;
}

// When the line is not taken, handled is false and status stays -1.
struct InProcess {
    int status = -1;
    bool handled = false;
    std::string out, err;
};

// The line carried out by this process in `cwd`, its streams in files.
InProcess run_here(const std::string& cwd, const std::string& line,
                   const std::string& stdout_path = "") {
    // The streams' files live in a scratch directory of their own, so they never turn up in a
    // snapshot of the tree under test.
    Scratch io;
    std::string out = stdout_path.empty() ? io / "out" : stdout_path;
    int in_fd = open("/dev/null", O_RDONLY);
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fs::path old = fs::current_path();
    // The working directory belongs to the whole process, so it is changed only for the call and
    // then put back. The streams are already open by now, so a relative stdout_path is resolved
    // against the caller's directory, not cwd.
    fs::current_path(cwd);
    auto outcome = command::run_own_line(line, {in_fd, out_fd, err_fd});
    fs::current_path(old);
    close(in_fd);
    close(out_fd);
    close(err_fd);
    InProcess result;
    result.handled = outcome.has_value();
    if (outcome) result.status = outcome->status;
    // A path given by the caller is not read back: /dev/full, for one, yields zero bytes without
    // end.
    if (stdout_path.empty()) result.out = read_file(out).value_or("");
    result.err = read_file(io / "err").value_or("");
    return result;
}

// The tree function runs twice for a row, once for each side, so it must build the same tree each
// time.
struct Row {
    const char* line;
    std::function<void(const Scratch&)> tree;
    const char* stdout_path = "";
};

void game(const Scratch& t) {
    t.file("DOOM.EXE", "MZ");
    t.file("DOOM.WAD", "IWAD");
    t.file("b.wad");
    t.file("Long Name.wad");
    t.file("caf\xc3\xa9.wad");
    t.file("readme.txt", "hello");
    // A directory whose name matches *.wad, and which one row also names as the target of a
    // redirection.
    t.dir("maps.wad");
}

TEST(BothWays, SameFilesMessagesAndStatus) {
    const Row rows[] = {
        {"dir doom.exe /b > 184vrls.tmp", game},
        {"dir doom.exe /b > 184vrls.tmp", [](const Scratch& t) { t.file("doom.exe"); }},
        {"dir doom.exe /b > 184vrls.tmp", [](const Scratch&) {}},
        {"dir doom.exe /b > 184vrls.tmp",
         [](const Scratch& t) { t.file("184vrls.tmp", "DOOM.EXE\r\n", 0444); }},
        {"dir doom.exe /b > 184vrls.tmp",
         [](const Scratch& t) {
             t.file("other", "keep me");
             // Both names share one file, so a write through 184vrls.tmp would show in "other"
             // too, while a replacement would leave "other" alone and lower its link count from 2
             // to 1.
             fs::create_hard_link(t / "other", t / "184vrls.tmp");
         }},
        {"dir doom.exe /b > 184vrls.tmp",
         [](const Scratch& t) {
             t.file("other", "keep me");
             // The target is relative, so it resolves inside either tree and reads "-> other" in
             // both snapshots; an absolute one would differ between them.
             fs::create_symlink("other", t / "184vrls.tmp");
         }},
        {"dir *.wad /b", game},
        {"DIR *.WAD/B >> list", [](const Scratch& t) { t.file("list", "old\r\n"); game(t); }},
        {"dir /b > 184vrls.tmp", game},
        {"dir *.wad /b", game, "/dev/full"},
        {"del 184vrls.tmp", [](const Scratch& t) { t.file("184vrls.tmp", "x"); }},
        {"del 184vrls.tmp", [](const Scratch&) {}},
        {"del *.wad", game},
        {"del *.*", game},
        {"del ????????.???", game},
        {"del", game},
        {"del a b", game},
        {"dir a b", game},
        {"dir /x", game},
        {"dir > ", game},
        {"dir | more", game},
        {"dir < in", game},
        {"del sub\\x", game},
        {" > made", game},
        {"dir *.txt > maps.wad", game},
        {"del 184vrls.tmp", [](const Scratch& t) { t.file("184vrls.tmp", "x", 0444); }},
        {"del *.tmp",
         [](const Scratch& t) {
             // One read-only match among writable ones: whether the command stops there or goes on
             // shows in the files that are left.
             t.file("184VRLS.TMP", "x", 0444);
             t.file("184vrls.tmp");
             t.file("other.tmp");
         }},
        {"del 184vrls.tmp",
         [](const Scratch& t) {
             t.file("184VRLS.TMP");
             t.file("184vrls.tmp");
         }},
        {"dir doom.exe /b > nul", game},
        {"dir doom.exe /b >> Nul.Txt", game},
        {"dir *.wad /b > CON", game},
        {"dir doom.exe /b > lpt2", game},
        {"del con", [](const Scratch& t) { t.file("con"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.line) + (*row.stdout_path ? " on " : "") + row.stdout_path);
        // A command may change its tree, so each side gets a fresh one.
        Scratch here, there;
        row.tree(here);
        row.tree(there);
        InProcess in = run_here(here.path(), row.line, row.stdout_path);
        command_test::Run child = run_command(there.path(), row.line, {}, row.stdout_path);
        // Ends the whole test, later rows included, since without an outcome there is nothing to
        // compare.
        ASSERT_TRUE(in.handled);
        EXPECT_EQ(in.status, child.status);
        EXPECT_EQ(in.out, child.out);
        // Compared byte for byte although the two trees have different paths, so a message that
        // held the full path would fail here.
        EXPECT_EQ(in.err, child.err);
        EXPECT_EQ(snapshot(here.path()), snapshot(there.path()));
    }
}

// A line that names a program is left alone: nothing is made or said.
TEST(BothWays, AProgramIsLeftToTheInterpreter) {
    Scratch tree;
    // An executable script, so that only the first line names a program that is there; the other
    // two must be declined as well.
    tree.file("DOOM.EXE", "#!/bin/sh\nexit 0\n", 0755);
    for (const char* line : {"DOOM -DEVPARM > out", "SETUP.EXE", "nothing-such"}) {
        InProcess in = run_here(tree.path(), line);
        EXPECT_FALSE(in.handled) << line;
        EXPECT_EQ(in.err, "") << line;
    }
    // The redirection in the first line must not be opened before the line is declined, or an
    // empty "out" would be left behind.
    EXPECT_FALSE(fs::exists(tree / "out"));
}

}  // namespace
