// SPDX-License-Identifier: GPL-2.0-or-later
// A program for the terminal backend alone: it shows a fixed screen and
// writes each input it gets on the bottom row, the one before above it
// ("#3 key Up", "#4 char 130", "#5 press 5,12 x2", "#6 release 5,12"), so
// that tests in a terminal see what the backend made of the bytes they sent.
// A few capital letters ask for more:
//   C  show the cursor at row 10, column 20      B  beep
//   R  lend the terminal to a shell command       X  die of an uncaught exception
//   E  exit(5) without closing the backend        Q  close and end with 0
//   S  die of SIGSEGV
// A Quit input closes the backend, says so on the normal screen and ends
// with 128 + the signal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "terminal/curses_backend.h"
#include "forms/screen.h"

using forms::Input;
using forms::Key;

namespace {

const char* key_name(Key k) {
    switch (k) {
        case Key::None:
            return "None";
        case Key::Char:
            return "Char";
        case Key::Enter:
            return "Enter";
        case Key::Escape:
            return "Escape";
        case Key::Tab:
            return "Tab";
        case Key::BackTab:
            return "BackTab";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::PageUp:
            return "PageUp";
        case Key::PageDown:
            return "PageDown";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        case Key::Backspace:
            return "Backspace";
        case Key::Delete:
            return "Delete";
        case Key::F6:
            return "F6";
        case Key::ShiftF6:
            return "ShiftF6";
    }
    return "?";
}

std::string describe(const Input& in) {
    switch (in.type) {
        case Input::Type::Key:
            if (in.key == Key::Char) {
                return "char " + std::to_string(in.ch) + (in.alt ? " alt" : "");
            }
            return std::string("key ") + key_name(in.key);
        case Input::Type::Click:
            return "click " + std::to_string(in.row) + "," + std::to_string(in.col) + " x" +
                   std::to_string(in.clicks);
        case Input::Type::Press:
            return "press " + std::to_string(in.row) + "," + std::to_string(in.col) + " x" +
                   std::to_string(in.clicks);
        case Input::Type::Release:
            return "release " + std::to_string(in.row) + "," + std::to_string(in.col);
        case Input::Type::Wheel:
            return "wheel " + std::to_string(in.row) + "," + std::to_string(in.col) + " " +
                   std::to_string(in.steps);
        case Input::Type::Redraw:
            return "redraw";
        case Input::Type::Quit:
            return "quit " + std::to_string(in.signal);
    }
    return "?";
}

// Blue shaded desktop; a grey window with a double frame and a cyan title
// bar; a yellow-on-red label; bright white on bright green.
forms::Screen base_screen() {
    forms::Screen s;
    s.fill(0, 0, 25, 80, forms::glyph::light_shade, 7, 1);
    s.fill(2, 10, 7, 31, ' ', 0, 7);
    s.put(2, 10, forms::glyph::double_tl, 0, 7);
    s.put(2, 40, forms::glyph::double_tr, 0, 7);
    s.put(8, 10, forms::glyph::double_bl, 0, 7);
    s.put(8, 40, forms::glyph::double_br, 0, 7);
    for (int c = 11; c < 40; ++c) s.put(8, c, forms::glyph::double_h, 0, 7);
    for (int r = 3; r < 8; ++r) {
        s.put(r, 10, forms::glyph::double_v, 0, 7);
        s.put(r, 40, forms::glyph::double_v, 0, 7);
    }
    s.fill(2, 11, 1, 29, ' ', 15, 3);
    s.text(2, 20, "Probe", 15, 3);
    s.text(4, 12, "Warning", 14, 4);
    s.text(6, 12, "Bright", 15, 10);
    s.put(6, 20, forms::glyph::full_block, 12, 0);
    // Colours that eight colours fold onto their own background: a shadow's
    // grey on black, an access letter's white on grey.
    s.text(9, 12, "Shadow", 8, 0);
    s.text(4, 30, "Key", 15, 7);
    // A single frame beside it.
    s.fill(11, 10, 3, 11, ' ', 0, 7);
    s.put(11, 10, forms::glyph::single_tl, 0, 7);
    s.put(11, 20, forms::glyph::single_tr, 0, 7);
    s.put(13, 10, forms::glyph::single_bl, 0, 7);
    s.put(13, 20, forms::glyph::single_br, 0, 7);
    for (int c = 11; c < 20; ++c) {
        s.put(11, c, forms::glyph::single_h, 0, 7);
        s.put(13, c, forms::glyph::single_h, 0, 7);
    }
    s.put(12, 10, forms::glyph::single_v, 0, 7);
    s.put(12, 20, forms::glyph::single_v, 0, 7);
    return s;
}

}  // namespace

int main() {
    std::optional<terminal::CursesBackend> made;
    try {
        made.emplace();
    } catch (const std::exception& e) {
        std::printf("probe: %s\n", e.what());
        return 1;
    }
    terminal::CursesBackend& backend = *made;
    forms::Screen screen = base_screen();
    int count = 0;
    for (;;) {
        backend.present(screen);
        Input in = backend.wait();
        ++count;
        if (in.type == Input::Type::Quit) {
            backend.close();
            std::printf("probe ended by signal %d\n", in.signal);
            return 128 + in.signal;
        }
        std::string line = "#";
        line.append(std::to_string(count)).append(" ").append(describe(in));
        // The report before this one moves up a row.
        const std::string before = screen.text_at(24, 0, 80);
        screen.fill(23, 0, 2, 80, ' ', 7, 0);
        screen.text(23, 0, before, 7, 0);
        screen.text(24, 0, line, 7, 0);
        if (in.type != Input::Type::Key || in.key != Key::Char || in.alt) continue;
        switch (in.ch) {
            case 'C':
                screen.cursor_row = 10;
                screen.cursor_col = 20;
                screen.cursor_visible = true;
                break;
            case 'B':
                backend.beep();
                break;
            case 'R':
                backend.release();
                // How many descriptors of /dev/tty the child holds.
                std::system(
                    "echo child-was-here tty-fds=$(ls -l /proc/self/fd | grep -c /dev/tty); "
                    "sleep 1");
                backend.reclaim();
                break;
            case 'X':
                throw std::runtime_error("probe gave up");
            case 'E':
                std::exit(5);
            case 'S':
                std::raise(SIGSEGV);
                break;
            case 'Q':
                backend.close();
                return 0;
            default:
                break;
        }
    }
}
