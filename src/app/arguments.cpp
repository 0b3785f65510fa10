// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/arguments.h"

#include <string_view>

#ifndef VORUN_VERSION
#error "VORUN_VERSION must be defined by the build (the project's version)"
#endif

namespace vorun {

namespace {

// One screen: at most 24 lines of at most 80 columns.
constexpr std::string_view usage =
    "Usage: vorun [--help | --version]\n"
    "A text-mode front end for DOOM. Choose the game's switches, map, skill, an\n"
    "extra WAD, a configuration, a demo to play or record, a saved game, network\n"
    "players and turbo in small windows; \"Run DOOM\" starts the game with them and\n"
    "ends, \"Run Setup\" runs SETUP.EXE and comes back. Nothing is saved.\n"
    "\n"
    "Start it in the directory that holds DOOM.EXE: the DOS game (run in DOSBox)\n"
    "or a script that starts a source port. The terminal needs 80 x 24 or more.\n"
    "\n"
    "Environment:\n"
    "  VORUN_DRIVES  DOS drives as host directories, e.g. 'D=/media/cdrom;E=/srv';\n"
    "                C: is / unless it says otherwise\n"
    "  COMSPEC       the command interpreter to use instead of vorun-command\n"
    "  TERM          the terminal; it must be able to move the cursor\n"
    "\n"
    "Keys:\n"
    "  Tab, Shift+Tab   next, previous control   F6, Shift+F6  next, previous window\n"
    "  Enter, Space     press, toggle, select    arrows, PgUp, PgDn, Home, End  move\n"
    "  Escape           Cancel in a message box  Ctrl+C  leave at once\n"
    "  The mouse works too.\n"
    "\n"
    "See vorun(1).\n";

// Adjacent literals are joined at compile time, so VORUN_VERSION has to be a quoted string: "1.2"
// would give "vorun 1.2" and a newline.
constexpr std::string_view version = "vorun " VORUN_VERSION "\n";

// A full disk or a closed pipe must not pass for success.
int print(std::string_view text, std::FILE* out, std::FILE* err) {
    // A full count only means that stdio took the bytes; they may still sit in its buffer, so the
    // result is kept until after the flush.
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The flush comes first because it pushes the buffer out, and a full disk may show only then.
    if (std::fflush(out) != 0 || std::ferror(out) != 0 || !written) {
        std::fputs("vorun: cannot write to standard output\n", err);
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<int> handle_arguments(int argc, char** argv, std::FILE* out, std::FILE* err) {
    // Also covers an argc of 0, where there is no program name either.
    if (argc <= 1) return std::nullopt;
    // Every argument must be understood before any is acted on.
    std::string_view first;
    // With "--version --bogus" this loop returns 2 before anything is written to `out`.
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument != "--help" && argument != "--version") {
            std::fprintf(err, "vorun: unknown argument '%s'\nTry 'vorun --help'.\n", argv[i]);
            return 2;
        }
        // Empty means none stored yet: an empty argument was already refused above. The first one
        // wins, so "--version --help" prints the version.
        if (first.empty()) first = argument;
    }
    // At least one argument passed the loop, so `first` is one of the two, and not "--help" means
    // "--version".
    return print(first == "--help" ? usage : version, out, err);
}

}  // namespace vorun
