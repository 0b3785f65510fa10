// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/seqfile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/drives.h"
#include "dos/error.h"
#include "error_of.h"
#include "scratch.h"

namespace {

using dos::ErrorCode;
using dos_test::error_of;

// Files in a scratch directory that is the current directory of the DOS view.
class SeqFileTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so dir exists before drives takes its
    // path, and start is saved before the body changes directory.
    SeqFileTest() : drives("", dir.path()), start(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
        dos::Drives::install(&drives);
    }
    // This body runs before the members are destroyed, so the installed pointer is cleared while
    // drives still exists. Closing the files frees their numbers for the next test.
    ~SeqFileTest() override {
        dos::close_all();
        dos::Drives::install(nullptr);
        std::filesystem::current_path(start);
    }

    dos_test::ScratchDir dir;
    dos::Drives drives;
    std::filesystem::path start;
};

TEST_F(SeqFileTest, MissingFileIsFileNotFoundAndLeavesTheNumberFree) {
    EXPECT_EQ(error_of([] { dos::open_input("184vrls.tmp", 1); }), ErrorCode::FileNotFound);
    // A failed open must not claim its number. The later opens of 1 rely on this too, since a
    // number still held would raise FileAlreadyOpen.
    EXPECT_EQ(error_of([] { dos::eof(1); }), ErrorCode::BadFileNumber);
    dir.dir("sub");
    // On POSIX a directory can be opened read-only, so a successful open call alone does not prove
    // there is a file to read.
    EXPECT_EQ(error_of([] { dos::open_input("sub", 1); }), ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { dos::open_input("", 1); }), ErrorCode::FileNotFound);
    // A FIFO with no writer would wait for one: it is refused at once instead.
    ASSERT_EQ(mkfifo((dir.path() + "/fifo").c_str(), 0644), 0);
    EXPECT_EQ(error_of([] { dos::open_input("FIFO", 1); }), ErrorCode::FileNotFound);
    // A dot-file is hidden from DOS, so it is not there for it either.
    dir.file(".secret", "x");
    EXPECT_EQ(error_of([] { dos::open_input(".secret", 1); }), ErrorCode::FileNotFound);
    dir.file("184vrls.tmp", "x");
    dos::open_input("184vrls.tmp", 1);
    EXPECT_FALSE(dos::eof(1));
}

TEST_F(SeqFileTest, EmptyFileIsAtItsEnd) {
    dir.file("184vrls.tmp");
    dos::open_input("184vrls.tmp", 1);
    EXPECT_TRUE(dos::eof(1));
    // Asking for more than is left raises an error instead of returning a short string.
    EXPECT_EQ(error_of([] { dos::input(8, 1); }), ErrorCode::InputPastEndOfFile);
}

TEST_F(SeqFileTest, ShortFileRaisesAndReadsNothing) {
    const std::string text = "DOOM.EX";
    // The lengths run from 1 to 7, each short of the 8 bytes asked for; length 0 is the empty file
    // tested above.
    for (std::size_t n = 1; n <= 7; ++n) {
        dir.file("184vrls.tmp", text.substr(0, n));
        dos::open_input("184vrls.tmp", 1);
        EXPECT_FALSE(dos::eof(1)) << n;
        EXPECT_EQ(error_of([] { dos::input(8, 1); }), ErrorCode::InputPastEndOfFile) << n;
        // Nothing was taken: what is there can still be read.
        EXPECT_EQ(dos::input(static_cast<int>(n), 1), text.substr(0, n));
        EXPECT_TRUE(dos::eof(1)) << n;
        // Without this the next round's open of number 1 would raise FileAlreadyOpen.
        dos::close_all();
    }
}

TEST_F(SeqFileTest, ExactCountsKeepLineEndsAsBytes) {
    dir.file("184vrls.tmp", "DOOM.EXE\r\n");
    dos::open_input("184vrls.tmp", 1);
    EXPECT_EQ(dos::input(8, 1), "DOOM.EXE");
    EXPECT_FALSE(dos::eof(1));
    EXPECT_EQ(dos::input(2, 1), "\r\n");
    EXPECT_TRUE(dos::eof(1));
    // At the end of the file a count of zero still succeeds, because it asks for nothing that is
    // missing.
    EXPECT_EQ(dos::input(0, 1), "");

    // The explicit length keeps the bytes after the embedded zero. Byte 0x1a, the DOS end-of-file
    // mark, must be read as plain data and not end the file early.
    std::string binary("a\0b\x1a\xff", 5);
    dir.file("bin.dat", binary);
    dos::open_input("bin.dat", 2);
    EXPECT_EQ(dos::input(5, 2), binary);
    EXPECT_TRUE(dos::eof(2));
}

TEST_F(SeqFileTest, NamesAreFoundWhateverTheirCase) {
    dir.file("184vrls.tmp", "DOOM.EXE");
    dir.dir("Wads");
    dir.file("Wads/My.Txt", "hello");
    dos::open_input("184VRLS.TMP", 1);
    EXPECT_EQ(dos::input(8, 1), "DOOM.EXE");
    dos::open_input("wads\\my.txt", 2);
    EXPECT_EQ(dos::input(5, 2), "hello");
    // The full DOS path, drive letter included, must lead back to the same host file. Number 3 is
    // used because 1 and 2 are still open.
    dos::open_input(*drives.dos_path(dir / "Wads/My.Txt"), 3);
    EXPECT_EQ(dos::input(5, 3), "hello");
}

TEST_F(SeqFileTest, NamesFollowTheProcesssDirectory) {
    dir.dir("Later");
    dir.file("Later/Game.Txt", "moved");
    // The process moves after drives was built, so the directory recorded there is out of date and
    // the open has to follow the real one.
    std::filesystem::current_path(dir / "Later");
    dos::open_input("GAME.TXT", 1);
    EXPECT_EQ(dos::input(5, 1), "moved");
    // Outside every drive the name is taken as it is.
    dos::Drives elsewhere("C=" + (dir / "Later"), dir / "Later");
    // This view maps C: to Later alone, so once the process returns to the parent directory it is
    // on no drive.
    dos::Drives::install(&elsewhere);
    std::filesystem::current_path(dir.path());
    dir.file("plain.txt", "as is");
    dos::open_input("plain.txt", 2);
    EXPECT_EQ(dos::input(5, 2), "as is");
    // Without a drive there is no search that ignores case, so only the exact spelling opens the
    // file.
    EXPECT_EQ(error_of([] { dos::open_input("PLAIN.TXT", 3); }), ErrorCode::FileNotFound);
    // The local elsewhere is destroyed before the fixture's destructor runs, so its pointer must
    // not stay installed.
    dos::Drives::install(&drives);
}

TEST_F(SeqFileTest, FileNumbers) {
    dir.file("a.txt", "a");
    // Valid numbers run from 1 to 255; 0 and 256 are the nearest values outside.
    for (int bad : {0, -1, 256}) {
        EXPECT_EQ(error_of([&] { dos::open_input("a.txt", bad); }), ErrorCode::BadFileNumber);
    }
    dos::open_input("a.txt", 255);
    // The conflict is over the number, not the file, as the next open shows.
    EXPECT_EQ(error_of([] { dos::open_input("a.txt", 255); }), ErrorCode::FileAlreadyOpen);
    dos::open_input("a.txt", 1);  // the same file under another number
    EXPECT_EQ(error_of([] { dos::input(1, 7); }), ErrorCode::BadFileNumber);
    EXPECT_EQ(error_of([] { dos::input(-1, 1); }), ErrorCode::IllegalFunctionCall);

    dos::close_all();
    EXPECT_EQ(error_of([] { dos::eof(255); }), ErrorCode::BadFileNumber);
    EXPECT_EQ(error_of([] { dos::eof(1); }), ErrorCode::BadFileNumber);
    dos::open_input("a.txt", 255);  // free again
    EXPECT_EQ(dos::input(1, 255), "a");
}

}  // namespace
