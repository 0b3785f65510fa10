// SPDX-License-Identifier: GPL-2.0-or-later
// The one home for starting programs: what the child gets (signals at their
// defaults, output captured), the deadline, and a signal passed on.
#include "dos/child.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace {

using namespace std::chrono_literals;

dos::ChildStart sh(const std::string& script) {
    dos::ChildStart how;
    how.path = "/bin/sh";
    how.argv = {"sh", "-c", script};
    how.capture = true;
    return how;
}

TEST(Child, OutputStatusAndEnvironment) {
    auto how = sh("echo \"$VORUN_CHILD_TEST\"; echo oops >&2; exit 3");
    how.env = {"VORUN_CHILD_TEST=given"};
    int error = 0;
    const auto end = dos::run_child(how, {}, error);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->output, "given\n");  // standard error is not captured
    ASSERT_TRUE(WIFEXITED(end->status));
    EXPECT_EQ(WEXITSTATUS(end->status), 3);

    how.path = "/nonexistent/program";
    EXPECT_FALSE(dos::run_child(how, {}, error));
    EXPECT_EQ(error, ENOENT);
}

TEST(Child, ADeadlineKillsIt) {
    dos::ChildWait wait;
    wait.deadline = 200ms;
    int error = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = dos::run_child(sh("echo started; exec sleep 30"), wait, error);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->timed_out);
    EXPECT_EQ(end->output, "started\n");
    EXPECT_TRUE(WIFSIGNALED(end->status) && WTERMSIG(end->status) == SIGKILL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// The parent ignores Ctrl+C and Ctrl+\ while a child runs; the child gets
// them at their defaults, as from a shell.
TEST(Child, InterruptsAreTheChildsAtTheirDefaults) {
    dos::IgnoreInterrupts ignore;
    int error = 0;
    const auto end = dos::run_child(sh("kill -QUIT $$; echo survived"), {}, error);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->output, "");
    EXPECT_TRUE(WIFSIGNALED(end->status) && WTERMSIG(end->status) == SIGQUIT);
}

// A hang-up of the waiting program reaches the child, and the waiter learns
// of it instead of dying of it.
TEST(Child, APassedSignalReachesTheChild) {
    struct sigaction ignore = {}, saved = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &saved);
    dos::ChildWait wait;
    wait.passed = {SIGHUP};
    wait.deadline = 10s;
    int error = 0;
    const auto end = dos::run_child(sh("kill -HUP $PPID; exec sleep 30"), wait, error);
    sigaction(SIGHUP, &saved, nullptr);
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->timed_out);
    EXPECT_EQ(end->signal, SIGHUP);
    EXPECT_TRUE(WIFSIGNALED(end->status) && WTERMSIG(end->status) == SIGHUP);
}

}  // namespace
