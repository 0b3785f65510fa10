#include "command/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <iostream>
#include <string>

#include "command/builtins.h"
#include "command/files.h"
#include "command/line.h"
#include "command/program.h"
#include "command/refusal.h"
#include "dos/cp850.h"

namespace command {

namespace {

// Standard output to the redirection's file, created (or emptied) first, so
// that it exists even when the command then fails. Only a regular file is
// written: a symbolic link is not followed (its target stays untouched) and a
// FIFO or device is refused rather than waited on.
void redirect_output(const Redirect& redirect) {
    std::string host = host_file(redirect.name);
    int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (redirect.append ? O_APPEND : 0);
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0 && (errno == ELOOP || errno == ENXIO))
        throw Refusal("Access denied - " + redirect.name);
    if (fd < 0) throw Refusal("File creation error - " + redirect.name);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        throw Refusal("Access denied - " + redirect.name);
    }
    if ((!redirect.append && ftruncate(fd, 0) != 0) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        throw Refusal("File creation error - " + redirect.name);
    }
    std::cout.flush();
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

int dispatch(std::string_view line) {
    Line parsed = parse_line(line);
    Command command = split_command(parsed.text);
    Context context;
    if (parsed.output) {
        redirect_output(*parsed.output);
        context.output_redirected = true;
    }
    if (command.word.empty()) return 0;
    if (const Builtin* builtin = find_builtin(command.word)) {
        return builtin->run(context, command.tail);
    }
    std::optional<Program> program = find_program(command.word);
    if (!program) throw Refusal("Bad command or file name");
    return run_program(*program, command.tail);
}

}  // namespace

int run_line(std::string_view line) {
    try {
        return dispatch(line);
    } catch (const Refusal& refusal) {
        std::cout.flush();
        std::cerr << dos::cp850_to_utf8(refusal.what()) << std::endl;
        return refusal.status();
    } catch (const std::exception& error) {
        // Nothing should get here; if it does, it still ends in one clear line.
        std::cout.flush();
        std::cerr << "vorun-command: " << error.what() << std::endl;
        return 1;
    }
}

int run_interpreter(int argc, char** argv) {
    if (argc < 2 || !dos::equal_nocase(argv[1], "/C")) {
        std::cerr << "usage: vorun-command /C LINE" << std::endl;
        return 2;
    }
    std::string line;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) line += ' ';
        line += argv[i];
    }
    return run_line(line);
}

}  // namespace command
