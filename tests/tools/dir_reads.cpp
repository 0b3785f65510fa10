// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into a program under test (LD_PRELOAD), this counts how often the
// program reads one directory: each directory stream opened on it (opendir,
// fdopendir) that is then read at least once (readdir) appends a line to a
// log. A stream opened and closed unread (a probe that the directory can be
// opened) is no read.
//
//   DIR_READS_WATCH  the directory to watch (matched by device and inode, so
//                    any path or link to it counts)
//   DIR_READS_LOG    the log, one line per read: "read"
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The streams on the watched directory not read yet. A few at a time at most.
constexpr int slots = 64;
DIR* unread[slots];

int watched(DIR* dir) {
    const char* path = getenv("DIR_READS_WATCH");
    struct stat want, got;
    if (!dir || !path || stat(path, &want) != 0 || fstat(dirfd(dir), &got) != 0) return 0;
    return want.st_dev == got.st_dev && want.st_ino == got.st_ino;
}

void note(DIR* dir) {
    if (!watched(dir)) return;
    for (int i = 0; i < slots; ++i) {
        if (!unread[i]) {
            unread[i] = dir;
            return;
        }
    }
}

// Whether `dir` was waiting for its first read; it is no longer.
int first_read(DIR* dir) {
    for (int i = 0; i < slots; ++i) {
        if (unread[i] == dir) {
            unread[i] = nullptr;
            return 1;
        }
    }
    return 0;
}

void log_read(void) {
    const char* log = getenv("DIR_READS_LOG");
    if (!log) return;
    int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, "read\n", 5);
    (void)ignored;
    close(fd);
}

}  // namespace

// The functions the program calls instead of the C library's.
extern "C" {

DIR* opendir(const char* name) {
    static DIR* (*real)(const char*);
    if (!real) real = reinterpret_cast<DIR* (*)(const char*)>(dlsym(RTLD_NEXT, "opendir"));
    DIR* dir = real(name);
    note(dir);
    return dir;
}

DIR* fdopendir(int fd) {
    static DIR* (*real)(int);
    if (!real) real = reinterpret_cast<DIR* (*)(int)>(dlsym(RTLD_NEXT, "fdopendir"));
    DIR* dir = real(fd);
    note(dir);
    return dir;
}

dirent* readdir(DIR* dir) {
    static dirent* (*real)(DIR*);
    if (!real) real = reinterpret_cast<dirent* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir"));
    if (first_read(dir)) log_read();
    return real(dir);
}

dirent64* readdir64(DIR* dir) {
    static dirent64* (*real)(DIR*);
    if (!real) real = reinterpret_cast<dirent64* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir64"));
    if (first_read(dir)) log_read();
    return real(dir);
}

int closedir(DIR* dir) {
    static int (*real)(DIR*);
    if (!real) real = reinterpret_cast<int (*)(DIR*)>(dlsym(RTLD_NEXT, "closedir"));
    first_read(dir);
    return real(dir);
}

}  // extern "C"
