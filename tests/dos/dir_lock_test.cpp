// SPDX-License-Identifier: GPL-2.0-or-later
// The directory lock that makes start-up tests in one directory take turns.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "dos/dir_lock.h"
#include "dos/scratch.h"

namespace {

using namespace std::chrono_literals;

// One holder at a time: a second waits for the first to let go.
TEST(DirectoryLock, OneHolderAtATime) {
    dos_test::ScratchDir dir;
    const int other = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    {
        dos::DirectoryLock lock(dir.path());
        EXPECT_TRUE(lock.held());
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);

    std::atomic<bool> taken = false;
    std::thread second([&] {
        dos::DirectoryLock lock(dir.path());
        taken = lock.held();
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(taken) << "the second holder did not wait";
    flock(other, LOCK_UN);
    second.join();
    EXPECT_TRUE(taken);
    close(other);
}

// A holder killed while a program it started still runs leaves the lock
// free: the program never had it.
TEST(DirectoryLock, AProgramStartedMeanwhileDoesNotKeepIt) {
    dos_test::ScratchDir dir;
    int to_parent[2];
    ASSERT_EQ(pipe(to_parent), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        dos::DirectoryLock lock(dir.path());
        pid_t program = -1;
        char name[] = "sleep", seconds[] = "30";
        char* argv[] = {name, seconds, nullptr};
        if (!lock.held() || posix_spawnp(&program, "sleep", nullptr, nullptr, argv, environ) != 0) {
            _exit(1);
        }
        if (write(to_parent[1], &program, sizeof program) != sizeof program) _exit(1);
        _exit(0);  // as if killed: the lock is never let go
    }
    close(to_parent[1]);
    pid_t program = -1;
    ASSERT_EQ(read(to_parent[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
    close(to_parent[0]);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(status, 0);
    const int other = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the program started meanwhile holds it";
    close(other);
    kill(program, SIGKILL);
    // The program is the holder's child, adopted elsewhere once the holder
    // has gone: nothing to wait for here.
}

// Where the directory cannot be opened, the holder goes on unlocked.
TEST(DirectoryLock, AMissingDirectoryIsNotLocked) {
    dos_test::ScratchDir dir;
    EXPECT_FALSE(dos::DirectoryLock(dir / "missing").held());
    dir.file("plain");
    EXPECT_FALSE(dos::DirectoryLock(dir / "plain").held());
}

}  // namespace
