// SPDX-License-Identifier: GPL-2.0-or-later
// A storm of what a terminal and a user can throw at vorun: random keys,
// mouse reports (whole, broken and cut off), bytes that are no character,
// resizes, and an end by a signal key or a signal, at a window or while Run
// Setup's child has the terminal. Every session must end by itself, by the
// way it was told to, with the terminal as it was found. Seeded, so that a
// failing session can be run again.
#include <signal.h>

#include <random>
#include <string>

#include "session.h"

namespace launcher_test {
namespace {

std::string noise(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    switch (pick(9)) {
        case 0: {  // bytes of any value but the signal keys
            std::string s;
            for (int i = pick(8) + 1; i > 0; --i) {
                char c = static_cast<char>(rng() & 0xff);
                if (c == 3 || c == 28 || c == 26) c = 'x';
                s += c;
            }
            return s;
        }
        case 1: {
            static const char* keys[] = {"\t", "\033[Z", "\033OA", "\033OB", "\033[C", "\033[D",
                                         "\033[5~", "\033[6~", "\033[17~", "\033", "\r", " "};
            return keys[pick(12)];
        }
        case 2:
            return std::string(1, static_cast<char>('a' + pick(26)));
        case 3: {  // a whole SGR press or release, anywhere
            return "\033[<" + std::to_string(pick(3) ? 0 : 64 + pick(2)) + ";" +
                   std::to_string(pick(90)) + ";" + std::to_string(pick(30)) + (pick(2) ? "M" : "m");
        }
        case 4:  // an X10 report
            return std::string("\033[M") + static_cast<char>(32 + pick(4)) +
                   static_cast<char>(33 + pick(80)) + static_cast<char>(33 + pick(25));
        case 5:
            return "\033[<0;" + std::to_string(pick(90));  // cut off
        case 6:
            return "\033[M" + std::string(static_cast<std::size_t>(pick(3)), '!');
        case 7:
            return "\xe9\xd8\x80";
        default:
            return "";
    }
}

struct Ending {
    const char* name;
    int status;
};
constexpr Ending endings[] = {
    {"Ctrl+C", 130}, {"Ctrl+\\", 131}, {"SIGTERM", 128 + SIGTERM}, {"SIGHUP", 128 + SIGHUP}};

void end_by(PtyTerminal& t, const Ending& e) {
    const std::string name = e.name;
    if (name == "Ctrl+C") t.send("\x03");
    if (name == "Ctrl+\\") t.send("\x1c");
    if (name == "SIGTERM") t.signal(SIGTERM);
    if (name == "SIGHUP") t.signal(SIGHUP);
}

void storm(Vorun& v, std::mt19937& rng, int events) {
    for (int i = 0; i < events; ++i) {
        if (rng() % 12 == 0) {
            v.t().resize(20 + static_cast<int>(rng() % 20), 60 + static_cast<int>(rng() % 60));
        } else {
            v.t().send(noise(rng));
        }
        if (rng() % 4 == 0) v.t().pump(std::chrono::milliseconds(rng() % 20));
    }
}

TEST(Storm, EverySessionEndsWithTheTerminalRestored) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        GameTree tree;
        tree.file("DOOM/SETUP.EXE", "#!/bin/sh\nsleep 0.4\n", 0755);
        const bool around_child = seed % 2 == 0;
        Vorun v(tree, {.recording = false});
        ASSERT_TRUE(v.past_about());
        const Ending& ending = endings[rng() % std::size(endings)];
        SCOPED_TRACE(std::string(around_child ? "during Run Setup, " : "at a window, ") + ending.name);
        if (around_child) {
            v.press("Vorun", "runsetup");
            v.t().pump(std::chrono::milliseconds(50 + rng() % 100));
            storm(v, rng, 10);
            end_by(v.t(), ending);
            // Ctrl+C and Ctrl+\ are the child's: the windows come back, and
            // then the program is ended at a window.
            if (std::string(ending.name).starts_with("Ctrl")) {
                ASSERT_TRUE(v.t().wait_until([&] { return v.t().alt_screen(); })) << v.screen();
                v.t().send("\x03");
            }
        } else {
            storm(v, rng, 60);
            end_by(v.t(), ending);
        }
        const auto status = v.t().wait_exit();
        ASSERT_TRUE(status) << v.screen();
        ASSERT_TRUE(status->exited) << "killed by signal " << status->signal;
        const bool keys = ending.status == 130 || ending.status == 131;
        const int expected = around_child && keys ? 130 : ending.status;
        // The storm may have run DOOM (0) or raised a run-time error (its
        // report waits for a key, which the ending gives).
        EXPECT_TRUE(status->code == expected || status->code == 0 || status->code == 1)
            << "status " << status->code;
        EXPECT_TRUE(v.t().terminal_restored()) << v.screen();
        EXPECT_TRUE(v.t().modes_as_found());
    }
}

}  // namespace
}  // namespace launcher_test
