// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit's window on the world: something that shows a screen and gives
// input events. The terminal backend is one; tests use a queue.
#pragma once

#include "forms/screen.h"

namespace forms {

enum class Key {
    None,
    Char,  // a printable character, in Input::ch
    Enter,
    Escape,
    Tab,
    BackTab,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Backspace,
    Delete,
    F6,
    ShiftF6,
};

struct Input {
    enum class Type {
        Key,     // a key: key, ch, alt
        Click,    // a left click at a screen cell: row, col, clicks
        Press,    // the left button went down at a screen cell: row, col, clicks
        Release,  // the left button came up at a screen cell: row, col (-1, -1: off the screen)
        Wheel,    // the mouse wheel turned over a screen cell: row, col, steps
        Redraw,  // the screen must be drawn again (a resize)
        Quit,    // the program must end at once (a signal): signal
    };
    Type type = Type::Key;
    Key key = Key::None;
    unsigned char ch = 0;  // Key::Char: code page 850; with alt, the letter
    bool alt = false;
    int row = 0, col = 0;  // Click: 0..24, 0..79
    int clicks = 1;        // Click, Press: 2 for a double click
    int signal = 0;        // Quit
    int steps = 0;         // Wheel: notches, negative away from the user (up), positive down

    static Input key_of(Key k) { return Input{Type::Key, k}; }
    static Input quit_of(int sig) {
        Input in{Type::Quit};
        in.signal = sig;
        return in;
    }
    static Input char_of(unsigned char c, bool alt = false) {
        Input in{Type::Key, Key::Char};
        in.ch = c;
        in.alt = alt;
        return in;
    }
    static Input click_at(int row, int col, int clicks = 1) {
        Input in{Type::Click};
        in.row = row;
        in.col = col;
        in.clicks = clicks;
        return in;
    }
    static Input press_at(int row, int col, int clicks = 1) {
        Input in = click_at(row, col, clicks);
        in.type = Type::Press;
        return in;
    }
    static Input wheel_at(int row, int col, int steps) {
        Input in = click_at(row, col);
        in.type = Type::Wheel;
        in.steps = steps;
        return in;
    }
    static Input release_at(int row, int col) {
        Input in = click_at(row, col);
        in.type = Type::Release;
        return in;
    }
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Show this screen (the backend writes only what changed).
    virtual void present(const Screen& screen) = 0;
    // Wait for the next input.
    virtual Input wait() = 0;
    virtual void beep() = 0;
    // Hand the terminal to a child program in its normal mode, and take it
    // back; after reclaim the next present() draws everything.
    virtual void release() = 0;
    virtual void reclaim() = 0;
    // Give the terminal back to the user for good. Idempotent.
    virtual void close() = 0;
    // Inputs have been read that wait() will give without waiting.
    virtual bool input_waiting() const { return false; }
};

}  // namespace forms
