// SPDX-License-Identifier: GPL-2.0-or-later
// A layer in front of the windows: a part that a control opens over its
// window, such as a drive list's drop-down. The App keeps at most one open,
// draws it over everything but the message box, and gives it the input first;
// the layer closes itself when the input is not for it. It also closes when
// another window comes to the front, and when its own window is hidden.
#pragma once

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms {

class Form;

class Layer {
  public:
    virtual ~Layer() = default;

    // The window it stands over.
    virtual const Form& form() const = 0;
    // Whether a screen cell is part of it.
    virtual bool contains(int row, int col) const = 0;
    virtual void draw(Screen& screen) const = 0;
    // A key while it is open; true when it used the key. A key that it does
    // not use closes it and goes on to the window.
    virtual bool key(const Input& in) = 0;
    // A click on a screen cell that it contains; the wheel over one.
    virtual void click(int row, int col) = 0;
    virtual void wheel(int steps) = 0;
};

}  // namespace forms
