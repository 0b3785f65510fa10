// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "command/builtins.h"
#include "command/files.h"
#include "command/line.h"
#include "command/program.h"
#include "command/refusal.h"
#include "dos/cp850.h"
#include "dos/drives.h"

namespace command {

namespace {

// The file of a redirection, open for writing; closed with every write
// checked, and on a failed write of a file made for the line, removed, so
// that nobody takes what was written for the whole output. A device's name
// is the device: NUL takes everything, CON is `console` (the terminal the
// interpreter writes to), the others are refused.
class OutputFile {
  public:
    OutputFile(const Redirect& redirect, int console) : name_(redirect.name) {
        if (std::optional<Device> device = device_of(redirect.name)) {
            fd_ = open_device(*device, console);
            console_ = *device == Device::Console;
            return;
        }
        host_ = host_file(redirect.name);
        fd_ = redirect.append ? open_append() : open_replacing();
        made_ = !redirect.append;
    }
    ~OutputFile() {
        if (fd_ >= 0) close(fd_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    bool console() const { return console_; }

    // Closes the file; a close that fails loses what was written.
    void close_checked() {
        int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0 && errno != EINTR) {
            int error = errno;
            throw Refusal(write_failure(error, name_), 1, write_fault(error));
        }
    }
    void discard() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        if (made_ && unlink(host_.c_str()) == 0) dos::note_removed(host_);
    }

  private:
    [[noreturn]] void denied() const {
        // The name still holds whatever it held before the line: its reader
        // must not take that for this line's output.
        throw Refusal("Access denied - " + name_, 1, dos::ErrorCode::PermissionDenied);
    }

    // A file made for the line is never read-only, whatever the umask: DEL
    // must be able to remove it, as the start-up's listing.
    static void owner_writable(int fd) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && read_only(st)) fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
    }

    int open_device(Device device, int console) const {
        int fd = -1;
        if (device == Device::Null) fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (device == Device::Console) fd = fcntl(console, F_DUPFD_CLOEXEC, 0);
        // Nothing is left of a file: the refusal is all there is to say.
        if (device == Device::Other) throw Refusal("Access denied - " + name_);
        if (fd < 0) throw Refusal("File creation error - " + name_);
        return fd;
    }

    // ">" replaces the name's file with a new one, so that a second link to
    // the old file (a hard link, a symbolic link) never gets the output.
    int open_replacing() const {
        struct stat st {};
        if (lstat(host_.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) throw Refusal("File creation error - " + name_);
            if (!S_ISREG(st.st_mode) || read_only(st)) denied();
            if (unlink(host_.c_str()) != 0 && errno != ENOENT) denied();
        }
        int fd = open(host_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) denied();
        if (fd < 0) throw Refusal("File creation error - " + name_);
        owner_writable(fd);
        dos::note_created(host_);
        return fd;
    }

    // ">>" appends to the file itself, as DOS does, made when it is missing.
    // Only a regular file is written: a symbolic link is not followed (its
    // target stays untouched) and a FIFO or device is refused rather than
    // waited on.
    int open_append() const {
        const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = open(host_.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            fd = open(host_.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) {
                owner_writable(fd);
            } else if (errno == EEXIST) {
                // Made by someone else in between: appended to as it is.
                fd = open(host_.c_str(), flags);
            }
        }
        if (fd < 0 && (errno == ELOOP || errno == ENXIO)) denied();
        if (fd < 0) throw Refusal("File creation error - " + name_);
        dos::note_created(host_);
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || read_only(st)) {
            close(fd);
            denied();
        }
        if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            close(fd);
            throw Refusal("File creation error - " + name_);
        }
        return fd;
    }

    std::string name_;
    std::string host_;
    int fd_ = -1;
    bool made_ = false;
    bool console_ = false;
};

// The built-in of a parsed line with its output file: the file is made
// first, so that it exists even when the command then fails, and closed
// last, so that a close that fails is reported too.
int run_builtin(const Builtin& builtin, const Command& command, const Line& parsed,
                const Streams& io) {
    Context context{io, ""};
    std::optional<OutputFile> file;
    if (parsed.output) {
        file.emplace(*parsed.output, io.out);
        context.io.out = file->fd();
        // The terminal shows names in its own encoding.
        if (!file->console()) context.output_name = file->name();
    }
    try {
        int status = builtin.run(context, command.tail);
        if (file) file->close_checked();
        return status;
    } catch (const Refusal& refusal) {
        if (file && refusal.fault()) {
            file->discard();
        } else if (file) {
            file->close_checked();
        }
        throw;
    }
}

// Standard output to the redirection's file, for a program that inherits it.
void redirect_standard_output(const Redirect& redirect) {
    OutputFile file(redirect, STDOUT_FILENO);
    if (dup2(file.fd(), STDOUT_FILENO) < 0) throw Refusal("File creation error - " + redirect.name);
}

// The refusal's line on the error stream; the status to end with.
Outcome refused(const Refusal& refusal, const Streams& io) {
    try {
        write_all(io.err, dos::cp850_to_utf8(refusal.what()) + "\n");
    } catch (const Refusal&) {
        // Nowhere left to say it: the status still says it.
    }
    return {refusal.status(), refusal.fault()};
}

}  // namespace

std::optional<Outcome> run_own_line(std::string_view line, const Streams& io) {
    try {
        Line parsed = parse_line(line);
        Command command = split_command(parsed.text);
        if (command.word.empty()) {
            // A line of nothing but a redirection still makes its file.
            if (parsed.output) OutputFile(*parsed.output, io.out).close_checked();
            return Outcome{};
        }
        const Builtin* builtin = find_builtin(command.word);
        if (builtin == nullptr) return std::nullopt;
        return Outcome{run_builtin(*builtin, command, parsed, io), std::nullopt};
    } catch (const Refusal& refusal) {
        return refused(refusal, io);
    } catch (const std::bad_alloc&) {
        return refused(Refusal("Out of memory", 1, dos::ErrorCode::OutOfMemory), io);
    } catch (const std::exception& error) {
        // Nothing should get here; if it does, it still ends in one clear line.
        return refused(Refusal(std::string("vorun-command: ") + error.what()), io);
    }
}

int run_line(std::string_view line) {
    const Streams standard;
    if (std::optional<Outcome> outcome = run_own_line(line, standard)) return outcome->status;
    try {
        Line parsed = parse_line(line);
        Command command = split_command(parsed.text);
        // As in DOS, the output file is made before the program is looked for.
        if (parsed.output) redirect_standard_output(*parsed.output);
        std::optional<Program> program = find_program(command.word);
        if (!program) throw Refusal("Bad command or file name");
        return run_program(*program, command.tail);
    } catch (const Refusal& refusal) {
        std::fflush(stdout);
        return refused(refusal, standard).status;
    } catch (const std::exception& error) {
        // Nothing should get here; if it does, it still ends in one clear line.
        std::fflush(stdout);
        std::fprintf(stderr, "vorun-command: %s\n", error.what());
        return 1;
    }
}

int run_interpreter(int argc, char** argv) {
    if (argc < 2 || !dos::equal_nocase(argv[1], "/C")) {
        std::fputs("usage: vorun-command /C LINE\n", stderr);
        return 2;
    }
    std::string line;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) line += ' ';
        line += argv[i];
    }
    return run_line(dos::utf8_to_cp850(line).value_or(line));
}

bool run_in_process(const std::string& line) {
    std::optional<Outcome> outcome = run_own_line(line, Streams{});
    if (!outcome) return false;
    if (outcome->fault) throw dos::RuntimeError(*outcome->fault);
    return true;
}

}  // namespace command
