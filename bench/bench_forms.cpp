// SPDX-License-Identifier: GPL-2.0-or-later
// What the toolkit costs: drawing a screen of eight overlapping windows into
// the cell buffer, handling one key, a letter typed in a list of a million
// entries, a paste into a focused list, and the bytes that one check-box
// toggle sends to a terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "forms/app.h"
#include "forms/clock.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/queue_backend.h"
#include "terminal/curses_backend.h"

namespace {

using forms::Kind;

// A window like the option windows: a label, buttons, a check box, a list
// longer than it shows, a scroll bar.
forms::FormDef window(int n) {
    const std::string name = "Window" + std::to_string(n);
    forms::FormDef def{
        .name = name,
        .row = 1 + 2 * n,
        .col = 2 + 5 * n,
        .height = 14,
        .width = 40,
        .caption = name,
    };
    def.controls = {
        {.kind = Kind::Label,
         .name = "lbl",
         .row = 0,
         .col = 1,
         .height = 1,
         .width = 30,
         .caption = "Eight windows on one screen"},
        {.kind = Kind::CommandButton,
         .name = "btnOk",
         .row = 1,
         .col = 1,
         .height = 3,
         .width = 10,
         .caption = "OK",
         .tab_index = 0},
        {.kind = Kind::CheckBox,
         .name = "chk",
         .row = 5,
         .col = 1,
         .height = 1,
         .width = 14,
         .caption = "Sound",
         .tab_index = 1},
        {.kind = Kind::ListBox,
         .name = "lst",
         .row = 1,
         .col = 14,
         .height = 8,
         .width = 14,
         .tab_index = 2},
        {.kind = Kind::HScrollBar,
         .name = "hsb",
         .row = 10,
         .col = 1,
         .height = 1,
         .width = 30,
         .tab_index = 3,
         .max = 100},
    };
    return def;
}

struct Desk {
    forms::QueueBackend backend;
    forms::App app{backend};
    Desk() {
        for (int n = 0; n < 8; ++n) app.define(window(n));
        for (int n = 0; n < 8; ++n) {
            auto& f = app.form("Window" + std::to_string(n));
            auto& lst = f.control("lst");
            for (int i = 0; i < 20; ++i) lst.add_item("E" + std::to_string(i).append("M1"));
            f.show();
        }
    }
};

void render_eight_windows(benchmark::State& state) {
    Desk desk;
    forms::Screen screen;
    for (auto _ : state) {
        desk.app.render(screen);
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(render_eight_windows);

void handle_one_key(benchmark::State& state) {
    Desk desk;
    forms::Screen screen;
    const auto tab = forms::Input::key_of(forms::Key::Tab);
    for (auto _ : state) {
        desk.app.dispatch(tab);
        desk.app.render(screen);
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(handle_one_key);

// A window with one focused list of `entries` names of eight random letters,
// and a clock that moves only when told to.
struct BigList {
    forms::QueueBackend backend;
    forms::App app{backend};
    forms::ManualClock clock;
    forms::Control* list = nullptr;
    explicit BigList(int entries) {
        app.install_clock(clock);
        app.define(
            {.name = "Big",
             .height = 20,
             .width = 40,
             .controls = {{.kind = Kind::ListBox, .name = "lst", .height = 18, .width = 38}}});
        forms::Form& f = app.form("Big");
        list = &f.control("lst");
        std::mt19937 rng(1);
        std::string name(8, ' ');
        for (int i = 0; i < entries; ++i) {
            for (char& c : name) c = static_cast<char>('a' + rng() % 26);
            list->add_item(name);
        }
        f.show();
        f.set_focus(list);
    }
};

// The longest a typed letter can take: no entry begins with it, so the whole
// list is searched, round to where it started, and it beeps.
void letter_in_a_million_entries(benchmark::State& state) {
    BigList big(1'000'000);
    const auto digit = forms::Input::char_of('7');
    for (auto _ : state) {
        big.clock.advance(std::chrono::seconds(2));  // each letter a search of its own
        big.app.dispatch(digit);
    }
    state.counters["beeps"] = static_cast<double>(big.backend.beeps);
}
BENCHMARK(letter_in_a_million_entries)->Unit(benchmark::kMillisecond);

// 100 kB of text pasted into a focused list of a million entries, each
// character handled and the screen drawn as the loop does: the first letters
// find entries until a prefix fails, and the rest search nothing.
void paste_into_a_focused_list(benchmark::State& state) {
    BigList big(1'000'000);
    const std::string words = "The quick brown fox jumps over the lazy dog, 1234567890 times. ";
    std::string text;
    while (text.size() < 100'000) text += words;
    text.resize(100'000);
    forms::Screen screen;
    for (auto _ : state) {
        big.clock.advance(std::chrono::seconds(2));
        for (const char ch : text) {
            big.app.dispatch(forms::Input::char_of(static_cast<unsigned char>(ch)));
            big.app.render(screen);
        }
        benchmark::DoNotOptimize(screen);
    }
    state.counters["beeps"] = static_cast<double>(big.backend.beeps);
}
BENCHMARK(paste_into_a_focused_list)->Unit(benchmark::kMillisecond);

// Everything the terminal has sent, once it has gone quiet.
std::size_t drain(int master) {
    std::size_t total = 0;
    char buf[16384];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) return total;
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) return total;
        total += static_cast<std::size_t>(n);
    }
}

// The ncurses backend on an 80 x 25 pseudo-terminal; what it writes to the
// terminal for each Space on a focused check box.
void check_box_toggle_bytes(benchmark::State& state) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    struct winsize ws = {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &ws);
    std::FILE* tty = std::fopen(ptsname(master), "r+");
    if (!tty) {
        state.SkipWithError("cannot open the terminal side");
        return;
    }
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LINES");
    unsetenv("COLUMNS");
    std::size_t bytes = 0;
    {
        terminal::CursesBackend backend({.in = tty, .out = tty, .catch_signals = false});
        forms::App app(backend);
        app.define(window(0));
        forms::Form& f = app.form("Window0");
        f.show();
        f.set_focus(&f.control("chk"));
        app.present();
        drain(master);
        const auto space = forms::Input::char_of(' ');
        for (auto _ : state) {
            app.dispatch(space);
            app.present();
            state.PauseTiming();
            bytes += drain(master);
            state.ResumeTiming();
        }
        backend.close();
    }
    drain(master);
    std::fclose(tty);
    ::close(master);
    state.counters["bytes_per_toggle"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(check_box_toggle_bytes)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
