// SPDX-License-Identifier: GPL-2.0-or-later
// An exclusive lock on a host directory for as long as one lives: programs
// that take it on the same directory take turns.
#pragma once

#include <string>

namespace dos {

class DirectoryLock {
  public:
    // Waits for the lock: flock on the directory itself, so that nothing is
    // written there, opened close-on-exec, so that no program started
    // meanwhile holds it on. A directory that cannot be opened or locked is
    // not locked, and the holder goes on without.
    explicit DirectoryLock(const std::string& host_dir);
    ~DirectoryLock();  // releases it
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace dos
