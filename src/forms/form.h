// SPDX-License-Identifier: GPL-2.0-or-later
// A form: a window with a frame, a caption and controls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/forms.h"
#include "forms/screen.h"

namespace forms {

class Form {
  public:
    explicit Form(const FormDef& def);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return def_.name; }
    const FormDef& def() const { return def_; }

    // Show: visible, in front, active, returns at once. Hide: invisible; the
    // front window of the rest becomes active. Both keep every value.
    void show();
    void hide();
    bool visible() const { return visible_; }

    std::string caption() const { return caption_; }
    void set_caption(std::string c) { caption_ = std::move(c); }
    int top() const { return def_.row; }
    int left() const { return def_.col; }
    int height() const { return def_.height; }
    int width() const { return def_.width; }
    // The area inside the frame, where controls stand.
    int inner_top() const;
    int inner_left() const;
    int inner_height() const;
    int inner_width() const;
    bool contains(int row, int col) const;  // screen coordinates

    // A control by name, without regard to case; nullptr when none.
    Control* find(std::string_view name) const;
    // The same, raising a run-time error when none.
    Control& control(std::string_view name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // The option group: the form's option buttons, in definition order.
    std::vector<Control*> option_group() const;

    // Focus: the first focusable control in tab order when first shown, the
    // one that had it when shown again.
    Control* focus() const { return focus_; }
    // A control of this form that can take the focus (else "Illegal function
    // call"), or nullptr.
    void set_focus(Control* c);
    void focus_next(int direction);           // +1 Tab, -1 Shift+Tab, wrapping
    std::vector<Control*> tab_order() const;  // focusable controls

    void draw(Screen& screen, bool active) const;
    // Input for the active form: the focused control first, then the form;
    // true when either used the key.
    bool handle_key(const Input& in);
    // A click at a screen cell on one of its controls: a usable one takes the
    // focus when it can, and the click.
    void click(Control& c, int row, int col, int clicks);

    // The visible control at (row, col) of the inner area, the innermost
    // where controls overlap; nullptr when none, or outside the inner area.
    Control* control_at(int row, int col) const;
    // The canvas of the inner area, and the one that `c` draws in (clipped
    // to its container's inside).
    Canvas inner_canvas(Screen& screen) const;
    Canvas canvas_of(Screen& screen, const Control& c) const;

    // Whether show() or hide() was ever called: the main form that hid (or
    // showed) itself during its load is not shown again after it.
    bool visibility_set() const { return visibility_set_; }

  private:
    // The focus, moved on to a control that can take it when the one that
    // had it was disabled or hidden meanwhile.
    Control* live_focus();

    FormDef def_;
    std::string caption_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focus_ = nullptr;
    bool visible_ = false;
    bool visibility_set_ = false;
    std::vector<Control*> draw_order_;  // containers before what they hold
};

}  // namespace forms
