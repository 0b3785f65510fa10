// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit: the forms of the run, their z-order, the colour panel, the
// event loop and the message box. One App exists at a time; forms::form()
// and the other free functions of forms.h act on it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"
#include "forms/clock.h"
#include "forms/form.h"
#include "forms/forms.h"
#include "forms/layer.h"
#include "forms/screen.h"

namespace dos {
class Terminal;
}

namespace forms {

class MessageBoxWindow;

// Thrown by end_program(); App::run catches it.
struct ProgramEnd {
    int status = 0;
};

class App {
  public:
    // Becomes the current App and installs the terminal into the DOS services.
    explicit App(Backend& backend);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App& current();

    Backend& backend() { return *backend_; }

    // The clock the toolkit reads (a steady clock until another is
    // installed); the installed one must outlive its use.
    void install_clock(const Clock& clock) { clock_ = &clock; }
    Clock::time_point now() const { return clock_->now(); }

    // Forms that can be loaded by name.
    void define(FormDef def);
    // The form, loaded on first use (load handler run once, before it can be
    // shown); a name not defined raises a run-time error.
    Form& form(std::string_view name);
    bool loaded(std::string_view name) const;

    // Loads the main form, shows it unless it hid itself during its load,
    // and runs the loop until the program ends. Returns the exit status:
    // that of end_program(), or 1 after a run-time error's report (then
    // `report()` holds its text, which the caller writes to standard error
    // once the terminal is restored). A Quit input ends with 128 + signal.
    int run(std::string_view main_form);
    // The report of the run-time error that ended run(), on one line without
    // a line end ("Illegal function call in Vorun.Command1_Click"); "" when
    // none did.
    const std::string& report() const { return report_; }

    // One input, as the loop handles it (tests drive the toolkit with this).
    // A press and the release that follows it make a click when both land
    // on the same target (see hit); the click acts on the release.
    void dispatch(const Input& in);
    // Draw the whole screen and hand it to the backend.
    void render(Screen& screen) const;
    void present();
    // Whether a frame has been handed to the backend yet.
    bool presented() const { return presented_; }
    const Screen& screen() const { return screen_; }

    // Z-order: visible forms, back to front; the active one is in front.
    std::vector<Form*> z_order() const;
    Form* active() const;
    void bring_to_front(Form& f);
    void on_shown(Form& f);
    void on_hidden(Form& f);
    void cycle_windows(int direction);  // F6, Shift+F6

    void hide_all();
    void show_all();
    bool all_hidden() const { return all_hidden_; }

    void colour_panel(int index, int value);
    int panel(int index) const;

    int msgbox(const std::string& text, int buttons, const std::string& title);

    // Runs a handler of `control` (or of the form, for load) with the name
    // the error report gives it ("Command1_Click", "Form_Load").
    void run_handler(const Form& form, const std::string& handler_name, const Handler& h);

    // The layer in front of the windows (a drive list's drop-down): opening
    // one closes any other; closing acts only on the layer that is open.
    void open_layer(Layer& layer);
    void close_layer(const Layer& layer);
    const Layer* layer() const { return layer_; }

    // What a screen cell is part of: the open layer, else the window in front
    // there and the control under it inside the window's frame. Every press,
    // release, click and wheel acts on what this finds.
    struct Target {
        Layer* layer = nullptr;
        Form* form = nullptr;  // nullptr with no layer: the desktop
        Control* control = nullptr;
        bool operator==(const Target&) const = default;
    };
    Target hit(int row, int col) const;

  private:
    // A click on a target: the layer takes it, or any layer closes and the
    // window comes to the front and gives it to the control.
    void click(const Target& target, int row, int col, int clicks);
    void wheel(const Target& target, int steps);
    void key(const Input& in);
    Form& load(const std::string& key, const FormDef& def);
    // Shows the report of an error that no handler trapped and waits for a
    // key; returns the exit status.
    int report_error(const RuntimeError& e);
    void close_layer();

    Backend* backend_;
    std::unique_ptr<dos::Terminal> terminal_;  // installed into the DOS services
    // What this App stands in for while it lives (a test's App inside another).
    App* previous_app_;
    dos::Terminal* previous_terminal_;
    std::map<std::string, FormDef> defs_;  // key: upper-case name
    std::map<std::string, std::unique_ptr<Form>> forms_;
    std::vector<Form*> z_;  // every shown form, back to front
    bool all_hidden_ = false;
    std::map<int, int> panel_;
    Screen desktop_;  // colour panel 7 = 0: the captured screen
    Screen screen_;
    std::string report_;
    bool presented_ = false;
    const MessageBoxWindow* modal_ = nullptr;  // the open message box
    Layer* layer_ = nullptr;
    SteadyClock steady_clock_;
    const Clock* clock_ = &steady_clock_;
    // Where the button went down, and its clicks.
    std::optional<std::pair<Target, int>> pressed_;
};

}  // namespace forms
