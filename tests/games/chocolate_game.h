// SPDX-License-Identifier: GPL-2.0-or-later
// A scratch game directory for a Debian source port with Freedoom: DOOM.EXE
// is a host script that starts the game headless, HOME is a scratch home whose
// configuration lets the game end by itself, and drive C: is the scratch root.
#pragma once

#include <optional>
#include <string>

#include "game_run.h"

namespace games_test {

class ChocolateGame {
  public:
    static constexpr const char* freedoom = "/usr/share/games/doom/freedoom1.wad";

    // Why the game cannot be run here with `port`, if it cannot.
    static std::optional<std::string> missing(const std::string& port = "chocolate-doom") {
        if (!which(port)) return port + " is not installed";
        if (access(freedoom, R_OK) != 0) return "freedoom is not installed (no freedoom1.wad)";
        return std::nullopt;
    }

    // The game as `port` (chocolate-doom, or crispy-doom: a port of the same
    // family, with the same configuration and demo header).
    explicit ChocolateGame(const std::string& port = "chocolate-doom") {
        // A quit that shows the end screen waits for a key; the start-up
        // delay only costs time.
        const std::string quiet = "show_endoom 0\nstartup_delay 0\n";
        root_.file("home/.local/share/" + port + "/" + port + ".cfg", quiet);
        root_.file("GAME/ALT.CFG", quiet);
        // The smallest WAD the game accepts: a PWAD header with no lumps.
        root_.file("longwadsdirectory/MYLEVEL.WAD", std::string("PWAD\0\0\0\0\x0c\0\0\0", 12));
        // -maxdemo 1 ends a chocolate-doom recording by itself after about
        // eight seconds. crispy-doom records without a limit and ends only
        // when told to quit: closing the window twice (quit, then confirm),
        // which SDL's own SIGTERM handler stands for.
        std::string stop;
        if (port != "chocolate-doom") {
            stop = "(sleep 8; while kill -TERM $game 2>/dev/null; do sleep 1; done) &\n";
        }
        root_.file("GAME/DOOM.EXE",
                   "#!/bin/sh\n"
                   "# The game for the tests: the source port with Freedoom, headless.\n"
                   "SDL_NO_SIGNAL_HANDLERS=0 \"" +
                       which(port).value_or(port) +
                       "\" -iwad freedoom1.wad \"$@\" -nogui -nosound -maxdemo 1"
                       " >GAME.LOG 2>&1 &\n"
                       "game=$!\n" +
                       stop +
                       "wait $game\n"
                       "status=$?\n"
                       "cat GAME.LOG\n"
                       "echo $status >STATUS.TXT\n"
                       "exit $status\n",
                   0755);
        root_.file("GAME/SETUP.EXE", "#!/bin/sh\necho setup >SETUP.TXT\n", 0755);
    }

    const std::string& root() const { return root_.path(); }
    std::string dir() const { return root_ / "GAME"; }

    // The environment of a game run; `extra` adds to it.
    Env env(Env extra = {}) const {
        extra["VORUN_DRIVES"] = "C=" + root_.path();
        extra["HOME"] = root_ / "home";
        extra["COMSPEC"] = std::nullopt;
        return headless(extra);
    }

    // `vorun-command /C line` in the game directory.
    Run run_line(const std::string& line) const {
        return run_bounded({VORUN_COMMAND, "/C", line}, dir(), env());
    }

    // A demo of `tics` tics in which the player stands still on E1M1.
    void short_demo(const std::string& name, int tics) const {
        std::string demo = {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        demo += std::string(static_cast<std::size_t>(tics) * 4, '\0');
        demo += '\x80';
        root_.file("GAME/" + name, demo);
    }

  private:
    Scratch root_;
};

}  // namespace games_test
