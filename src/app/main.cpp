// SPDX-License-Identifier: GPL-2.0-or-later
// The vorun program: the main form's load does the rest.
#include <cstdio>
#include <exception>

#include "app/arguments.h"
#include "app/forms.h"
#include "command/interpreter.h"
#include "dos/drives.h"
#include "dos/shell.h"
#include "forms/app.h"
#include "terminal/curses_backend.h"

int main(int argc, char** argv) {
    if (auto status = vorun::handle_arguments(argc, argv)) return *status;
    // Every path the program shows and every file it opens is a DOS path, so
    // the working directory must lie on a drive: one of its own, when no other
    // holds it, unless every letter is taken.
    if (!dos::Drives::system().holds_cwd()) {
        std::fputs(
            "vorun: the current directory is on no drive, and no drive letter is left for it; "
            "free one in VORUN_DRIVES, or map one to it there (for example "
            "VORUN_DRIVES='D=/path/to/doom')\n",
            stderr);
        return 1;
    }
    // DIR and DEL of the start-up run here, by the bundled interpreter's own
    // code, rather than in a child; programs still run through vorun-command.
    dos::install_in_process_runner(command::run_in_process);
    try {
        terminal::CursesBackend backend;
        forms::App app(backend);
        vorun::define_forms(app);
        const int status = app.run("Vorun");
        backend.close();
        if (!app.report().empty()) std::fputs((app.report() + "\n").c_str(), stderr);
        return status;
    } catch (const std::exception& e) {
        // No terminal to run on, or a failure of the host: the backend has
        // given the terminal back by now.
        std::fprintf(stderr, "vorun: %s\n", e.what());
        return 1;
    }
}
