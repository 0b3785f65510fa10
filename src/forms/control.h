// SPDX-License-Identifier: GPL-2.0-or-later
// A control: a named element of a form. One class per kind derives from it
// (command_button.h, check_box.h, ...). The base holds what every kind has;
// a property that a kind does not have raises "Object doesn't support this
// property or method".
#pragma once

#include <string>
#include <string_view>

#include "forms/backend.h"
#include "forms/forms.h"
#include "forms/screen.h"

namespace forms {

class Control {
  public:
    Control(Form& form, const ControlDef& def);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return def_.kind; }
    const std::string& name() const { return def_.name; }
    const ControlDef& def() const { return def_; }
    Form& form() const { return *form_; }
    // The picture box that holds it, or nullptr.
    Control* container() const { return container_; }
    void set_container(Control* c) { container_ = c; }

    // Place and size inside the form's inner area (containers resolved).
    int top() const;
    int left() const;
    int height() const { return def_.height; }
    int width() const { return def_.width; }
    bool contains(int row, int col) const;  // form-inner coordinates

    // Common properties.
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool e) { enabled_ = e; }
    int bg() const { return bg_; }
    void set_bg(int colour);
    int fg() const { return fg_; }
    void set_fg(int colour);
    int tab_index() const { return def_.tab_index; }
    int mouse_pointer() const { return mouse_pointer_; }
    void set_mouse_pointer(int p) { mouse_pointer_ = p; }

    // Takes part in Tab order. Option buttons: only the selected one.
    virtual bool tab_stop() const;
    // Visible, and every container it stands in too.
    bool shown() const;
    // Enabled, and every container it stands in too.
    bool usable() const;
    // Shown, usable and a tab stop.
    bool can_focus() const;
    void set_focus();

    // Kind-specific properties. The base raises "Object doesn't support this
    // property or method".
    virtual int value() const;
    virtual void set_value(int v);
    virtual std::string caption() const;
    virtual void set_caption(std::string caption);
    virtual std::string text() const;
    virtual void set_text(std::string text);
    virtual std::string drive() const;
    virtual void set_drive(std::string drive);
    virtual std::string path() const;
    virtual void set_path(std::string path);
    virtual std::string filename() const;
    virtual void set_filename(std::string name);
    virtual std::string pattern() const;
    virtual void set_pattern(std::string pattern);
    // Lists: entries, selection (-1: none).
    virtual int list_count() const;
    virtual std::string list(int index) const;
    virtual int list_index() const;
    virtual void set_list_index(int index);
    // Insert before `index` (0 to list_count; -1: at the end).
    virtual void add_item(std::string item, int index = -1);
    // `index` below list_count, else "Illegal function call".
    virtual void remove_item(int index);
    virtual void clear();
    // Scroll bars.
    virtual int min() const;
    virtual int max() const;

    // Drawing into a canvas of the control's own size.
    virtual void draw(Canvas& canvas, bool focused) const = 0;
    // A key while it has the focus; true when it used it.
    virtual bool key(const Input& in);
    // A left click at (row, col) of the control.
    virtual void click(int row, int col, int clicks);

    // The mouse wheel over it: `steps` notches, negative up.
    virtual void wheel(int steps);

  protected:
    [[noreturn]] void unsupported() const;
    // Raise the control's events: its handler runs at once, if it has one.
    void raise_click();
    void raise_change();

  private:
    Form* form_;
    ControlDef def_;
    Control* container_ = nullptr;
    bool visible_;
    bool enabled_;
    int bg_, fg_;
    int mouse_pointer_;
};

}  // namespace forms
