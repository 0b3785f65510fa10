// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <cstring>

#include "command/interpreter.h"

namespace {

constexpr const char* usage =
    "Usage: vorun-command /C LINE\n"
    "Carries out one DOS command line for vorun, as COMMAND.COM did: DIR [pattern]\n"
    "[/B], DEL name, output redirection with > and >>, and programs (host programs\n"
    "directly, DOS programs in DOSBox). See vorun-command(1).\n";

// A full disk or a closed pipe must not pass for success.
int print(const char* text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("vorun-command: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the sole argument, so that no command line given after /C is
    // ever taken for one of these.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return print(usage);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return print("vorun-command " VORUN_VERSION "\n");
    }
    return command::run_interpreter(argc, argv);
}
