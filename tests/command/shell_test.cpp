// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/shell.h"

#include <signal.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "command/interpreter.h"
#include "command/support.h"
#include "dos/error.h"
#include "dos/error_of.h"
#include "dos/terminal.h"
#include "tools/recorded_calls.h"

namespace {

using command_test::read_file;
using command_test::Scratch;
using test_tools::read_recorded_calls;
using test_tools::RecordedCall;

class CountingTerminal : public dos::Terminal {
  public:
    void release() override { ++released; }
    void reclaim() override { ++reclaimed; }
    void beep() override {}
    int released = 0;
    int reclaimed = 0;
};

class ShellCall : public ::testing::Test {
  protected:
    void SetUp() override {
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(tree.path());
        setenv("COMSPEC", RECORDING_COMSPEC, 1);
        setenv("RECORD_COMSPEC_LOG", log.c_str(), 1);
        dos::install_terminal(&terminal);
    }
    void TearDown() override {
        dos::install_terminal(nullptr);
        unsetenv("COMSPEC");
        unsetenv("RECORD_COMSPEC_LOG");
        std::filesystem::current_path(old_cwd_);
    }
    void expect_error(const std::string& line, dos::ErrorCode code) {
        EXPECT_EQ(dos_test::error_of([&] { dos::shell(line); }), code)
            << "a call of " << dos::interpreter_path();
    }

    Scratch tree;
    Scratch logs;
    std::string log = logs / "comspec.log";
    CountingTerminal terminal;
    std::filesystem::path old_cwd_;
};

// Every blank kept; the line in the host's encoding, as every host argument.
TEST_F(ShellCall, GivesTheInterpreterSlashCAndTheLineInTheHostsEncoding) {
    const std::pair<std::string, std::string> lines[] = {
        {"dir doom.exe /b > 184vrls.tmp", "dir doom.exe /b > 184vrls.tmp"},
        {"DOOM -FILE C:\\WADS\\MYLEVEL.WAD -WARP 2 3 -SKILL 4  -DEVPARM -FAST -TURBO  120 ",
         "DOOM -FILE C:\\WADS\\MYLEVEL.WAD -WARP 2 3 -SKILL 4  -DEVPARM -FAST -TURBO  120 "},
        {"  DOOM  ", "  DOOM  "},
        // A record name typed as "\u00e9t\u00e9\u00f1", capitalised in code page 850.
        {"DOOM  -DEVPARM -RECORD \x90T\x90\xa5 ", "DOOM  -DEVPARM -RECORD \u00c9T\u00c9\u00d1 "},
        {"DOOM -RECORD \x82T\xe9 \t \r%PATH% $HOME \"q\"",
         "DOOM -RECORD \u00e9T\u00da \t \r%PATH% $HOME \"q\""},
        {"", ""},
        {std::string(124, 'x'), std::string(124, 'x')},
    };
    for (const auto& line : lines) dos::shell(line.first);
    std::vector<RecordedCall> calls = read_recorded_calls(log);
    ASSERT_EQ(calls.size(), std::size(lines));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i], (RecordedCall{"/C", lines[i].second}));
    }
    EXPECT_EQ(terminal.released, 7);
    EXPECT_EQ(terminal.reclaimed, 7);
}

TEST_F(ShellCall, ALineOverTheLimitRunsNothing) {
    expect_error(std::string(125, 'x'), dos::ErrorCode::IllegalFunctionCall);
    // A NUL could not reach the interpreter; a shorter line is not run instead.
    expect_error(std::string("DOOM\0-X", 7), dos::ErrorCode::IllegalFunctionCall);
    EXPECT_FALSE(read_file(log));
    EXPECT_EQ(terminal.released, 0);
}

TEST_F(ShellCall, AnInterpreterThatCannotStartIsAnIllegalFunctionCall) {
    tree.file("plain.txt", "not a program\n", 0644);
    tree.file("noshebang", "echo hello\n", 0755);
    tree.dir("folder");
    for (std::string comspec : {"missing", "plain.txt", "noshebang", "folder"}) {
        setenv("COMSPEC", (tree / comspec).c_str(), 1);
        expect_error("DOOM", dos::ErrorCode::IllegalFunctionCall);
    }
    // The terminal comes back after every failed start.
    EXPECT_EQ(terminal.released, terminal.reclaimed);
}

TEST_F(ShellCall, NoRoomForTheEnvironmentIsOutOfMemory) {
    // A single environment string beyond the kernel's limit for one string.
    setenv("VORUN_HUGE", std::string(256 * 1024, 'x').c_str(), 1);
    expect_error("DOOM", dos::ErrorCode::OutOfMemory);
    unsetenv("VORUN_HUGE");
    EXPECT_FALSE(read_file(log));
}

volatile sig_atomic_t interrupts = 0;
void count_interrupt(int) {
    interrupts = interrupts + 1;
}

TEST_F(ShellCall, KeyboardSignalsGoToTheChildAloneWhileItRuns) {
    // The child reports which signals it ignores, then interrupts its parent.
    tree.file(
        "interrupting",
        "#!/bin/sh\ngrep SigIgn /proc/$$/status > sigign\nkill -INT $PPID\nkill -QUIT $PPID\n",
        0755);
    setenv("COMSPEC", (tree / "interrupting").c_str(), 1);
    struct sigaction count {
    }, ignore{}, saved_int{}, saved_quit{};
    count.sa_handler = count_interrupt;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &count, &saved_int);
    // An ignored signal would stay ignored across exec: the child gets it back.
    sigaction(SIGQUIT, &ignore, &saved_quit);
    interrupts = 0;

    dos::shell("DOOM");
    EXPECT_EQ(interrupts, 0);
    raise(SIGINT);
    EXPECT_EQ(interrupts, 1) << "the parent's handler is restored";
    struct sigaction quit {};
    sigaction(SIGQUIT, nullptr, &quit);
    EXPECT_EQ(quit.sa_handler, SIG_IGN);
    sigaction(SIGINT, &saved_int, nullptr);
    sigaction(SIGQUIT, &saved_quit, nullptr);

    std::string sigign = read_file(tree / "sigign").value_or("");
    ASSERT_NE(sigign.find("SigIgn:"), std::string::npos);
    unsigned long long ignored = std::stoull(sigign.substr(sigign.find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & ((1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1))), 0u);
}

TEST_F(ShellCall, WithoutComspecTheBundledInterpreterBesideTheProgramRuns) {
    // Tests are built into the same folder as the programs.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string beside = self.substr(0, self.rfind('/')) + "/vorun-command";
    for (const char* empty_or_unset : {"", static_cast<const char*>(nullptr)}) {
        if (empty_or_unset) {
            setenv("COMSPEC", empty_or_unset, 1);
        } else {
            unsetenv("COMSPEC");
        }
        EXPECT_EQ(dos::interpreter_path(), beside);
    }
    EXPECT_EQ(std::filesystem::canonical(beside), std::filesystem::canonical(VORUN_COMMAND));

    tree.file("DOOM.EXE", "");
    dos::shell("dir doom.exe /b > 184vrls.tmp");
    EXPECT_EQ(read_file(tree / "184vrls.tmp"), "DOOM.EXE\r\n");
    dos::shell("del 184vrls.tmp");
    EXPECT_FALSE(read_file(tree / "184vrls.tmp"));
}

// What a call writes on standard error, caught in a file.
template <typename F>
std::string standard_error_of(const Scratch& tree, F&& call) {
    std::fflush(stderr);
    int saved = dup(2);
    int file = open((tree / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 2);
    close(file);
    try {
        call();
    } catch (...) {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        throw;
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return read_file(tree / "stderr").value_or("");
}

// The user learns which interpreter could not be started.
TEST_F(ShellCall, AnInterpreterThatCannotStartIsNamed) {
    const std::string missing = tree / "bin/vorun-command";
    setenv("COMSPEC", missing.c_str(), 1);
    std::string said = standard_error_of(tree, [&] {
        expect_error("DOOM", dos::ErrorCode::IllegalFunctionCall);
    });
    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(ENOENT)), std::string::npos) << said;
}

// Without COMSPEC the interpreter's own commands run in this process when a
// runner is installed: no child, the terminal left alone. Programs and every
// line under COMSPEC still go to a child.
class InProcessShell : public ShellCall {
  protected:
    void SetUp() override {
        ShellCall::SetUp();
        unsetenv("COMSPEC");
        dos::install_in_process_runner(command::run_in_process);
    }
    void TearDown() override {
        dos::install_in_process_runner(nullptr);
        ShellCall::TearDown();
    }
};

TEST_F(InProcessShell, TheStartUpRunsHereWithoutTheTerminal) {
    tree.file("doom.exe");
    dos::shell("dir doom.exe /b > 184vrls.tmp");
    EXPECT_EQ(read_file(tree / "184vrls.tmp"), "DOOM.EXE\r\n");
    dos::shell("del 184vrls.tmp");
    EXPECT_FALSE(read_file(tree / "184vrls.tmp"));
    EXPECT_EQ(terminal.released, 0);
    EXPECT_EQ(terminal.reclaimed, 0);

    // A program goes to vorun-command, which gets the terminal; the line's
    // code page 850 reaches the program as UTF-8, once.
    tree.file("SETUP.EXE", "#!/bin/sh\nprintf '%s\\n' \"$1\" > ran.txt\n", 0755);
    dos::shell("SETUP.EXE \x90T\x90\xa5");
    EXPECT_EQ(read_file(tree / "ran.txt"), "\u00c9T\u00c9\u00d1\n");
    EXPECT_EQ(terminal.released, 1);

    // Under COMSPEC the runner is not asked.
    setenv("COMSPEC", RECORDING_COMSPEC, 1);
    dos::shell("del 184vrls.tmp");
    EXPECT_EQ(read_recorded_calls(log), (std::vector<RecordedCall>{{"/C", "del 184vrls.tmp"}}));
}

// A listing that could not be written, or a stale file the line could not
// replace, is a run-time error: the caller must not read what the file holds.
TEST_F(InProcessShell, OutputThatWentWrongIsARunTimeError) {
    tree.file("DOOM.EXE");
    tree.file("184vrls.tmp", "DOOM.EXE\r\n", 0444);
    std::string said = standard_error_of(tree, [&] {
        expect_error("dir doom.exe /b > 184vrls.tmp", dos::ErrorCode::PermissionDenied);
    });
    EXPECT_EQ(said, "Access denied - 184vrls.tmp\n");

    // A refusal that leaves nothing wrong behind is only the interpreter's
    // message, as from a child.
    said = standard_error_of(tree, [&] { dos::shell("del nothing.tmp"); });
    EXPECT_EQ(said, "File not found\n");
    EXPECT_EQ(terminal.released, 0);
}

}  // namespace
