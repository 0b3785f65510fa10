// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/app.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "dos/cp850.h"
#include "dos/terminal.h"
#include "forms/key_table.h"
#include "forms/msgbox.h"
#include "forms/paint.h"

namespace forms {

namespace {

App* current_app = nullptr;

enum class AppAction { NextWindow, PreviousWindow };

constexpr KeyBinding<AppAction> app_keys[] = {
    {Key::F6, 0, AppAction::NextWindow},
    {Key::ShiftF6, 0, AppAction::PreviousWindow},
};

// Until the program sets them: a blue desktop of light shade, and a blue
// title bar for the active window.
const std::map<int, int> panel_defaults = {
    {5, 1}, {6, 7}, {7, glyph::light_shade}, {16, 1}, {17, 15}};

// The DOS services reach the terminal through the toolkit: the beep goes to
// the backend, and a child program gets the terminal with the screen as it
// stands and gives it back redrawn. Before the first frame there is no
// screen to show: a call then leaves the terminal as it is.
class ToolkitTerminal : public dos::Terminal {
  public:
    explicit ToolkitTerminal(App& app) : app_(app) {}
    void release() override {
        if (app_.presented()) app_.present();
        app_.backend().release();
    }
    void reclaim() override {
        app_.backend().reclaim();
        if (app_.presented()) app_.present();
    }
    void beep() override { app_.backend().beep(); }

  private:
    App& app_;
};

std::string upper(std::string_view name) {
    return dos::cp850_upper(name);
}

// Restores the open message box of the loop around this one, however the
// nested loop ends.
class ModalScope {
  public:
    ModalScope(const MessageBoxWindow*& slot, const MessageBoxWindow* box)
        : slot_(slot), saved_(slot) {
        slot_ = box;
    }
    ~ModalScope() { slot_ = saved_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    const MessageBoxWindow*& slot_;
    const MessageBoxWindow* saved_;
};

// A press remembers what it landed on; the release makes it a click, with the
// press's count of clicks, when it lands on the same thing, else nothing
// happens.
template <class Target>
std::optional<int> click_of(const Input& in, const Target& target,
                            std::optional<std::pair<Target, int>>& pressed) {
    if (in.type == Input::Type::Press) {
        pressed.emplace(target, in.clicks);
        return std::nullopt;
    }
    const auto press = std::exchange(pressed, std::nullopt);
    if (!press || !(press->first == target)) return std::nullopt;
    return press->second;
}

bool is_mouse_button(const Input& in) {
    return in.type == Input::Type::Press || in.type == Input::Type::Release;
}

}  // namespace

App::App(Backend& backend)
    : backend_(&backend),
      terminal_(std::make_unique<ToolkitTerminal>(*this)),
      previous_app_(current_app),
      previous_terminal_(&dos::terminal()),
      panel_(panel_defaults) {
    current_app = this;
    dos::install_terminal(terminal_.get());
}

App::~App() {
    if (&dos::terminal() == terminal_.get()) dos::install_terminal(previous_terminal_);
    if (current_app == this) current_app = previous_app_;
}

App& App::current() {
    if (!current_app) throw std::logic_error("forms: no App");
    return *current_app;
}

void App::define(FormDef def) {
    std::string key = upper(def.name);
    defs_[key] = std::move(def);
}

Form& App::form(std::string_view name) {
    const std::string key = upper(name);
    if (auto it = forms_.find(key); it != forms_.end()) return *it->second;
    const auto def = defs_.find(key);
    if (def == defs_.end()) throw RuntimeError(ErrorCode::ObjectNotFound);
    return load(key, def->second);
}

Form& App::load(const std::string& key, const FormDef& def) {
    // The form is loaded before its load handler runs, so that the handler
    // (and whatever it calls) finds it by name instead of loading it again.
    Form& f = *forms_.emplace(key, std::make_unique<Form>(def)).first->second;
    run_handler(f, "Form_Load", f.def().load);
    return f;
}

bool App::loaded(std::string_view name) const {
    return forms_.count(upper(name)) != 0;
}

void App::run_handler(const Form& form, const std::string& handler_name, const Handler& h) {
    if (!h) return;
    try {
        h();
    } catch (RuntimeError& e) {
        // The innermost handler names the place; the ones around it keep it.
        if (e.where().empty()) e.set_where(form.name() + "." + handler_name);
        throw;
    }
}

int App::run(std::string_view main_form) {
    report_.clear();
    try {
        try {
            Form& main = form(main_form);
            if (main.def().visible && !main.visibility_set()) main.show();
            for (;;) {
                // Input already read is handled before the screen is drawn
                // again: a paste is not drawn a key at a time.
                if (!backend_->input_waiting()) present();
                dispatch(backend_->wait());
            }
        } catch (const RuntimeError& e) {
            return report_error(e);
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    }
}

int App::report_error(const RuntimeError& e) {
    report_ = e.what();
    if (!e.where().empty()) report_ += " in " + e.where();

    screen_.fill(0, 0, Screen::rows, Screen::cols, ' ', 7, 0);
    screen_.cursor_row = screen_.cursor_col = -1;
    screen_.cursor_visible = false;
    // From row 1: a terminal of 80 x 24 shows rows 1 to 24 only. The key's
    // line stays on the screen however long the message.
    const auto lines = paint::wrap(report_, Screen::cols);
    int row = 1;
    for (const auto& l : lines) {
        if (row > Screen::rows - 3) break;
        screen_.text(row++, 0, l, 7, 0);
    }
    screen_.text(row + 1, 0, "Press any key to return to system", 7, 0);
    for (;;) {
        presented_ = true;
        backend_->present(screen_);
        const Input in = backend_->wait();
        if (in.type == Input::Type::Quit) return 128 + in.signal;
        if (in.type == Input::Type::Key) return 1;
    }
}

void App::dispatch(const Input& in) {
    switch (in.type) {
        case Input::Type::Quit:
            throw ProgramEnd{128 + in.signal};
        case Input::Type::Redraw:
            return;
        case Input::Type::Key:
            key(in);
            return;
        case Input::Type::Press:
        case Input::Type::Release: {
            const Target target = hit(in.row, in.col);
            if (const auto clicks = click_of(in, target, pressed_))
                click(target, in.row, in.col, *clicks);
            return;
        }
        case Input::Type::Click:
            click(hit(in.row, in.col), in.row, in.col, in.clicks);
            return;
        case Input::Type::Wheel:
            wheel(hit(in.row, in.col), in.steps);
            return;
    }
}

// The open layer first, then the active window (its focused control, then
// the window's own keys), then the toolkit's.
void App::key(const Input& in) {
    Form* a = active();
    if (!a) return;
    if (layer_ && layer_->key(in)) return;
    if (a->handle_key(in)) return;
    if (const auto action = bound_action(app_keys, in))
        cycle_windows(*action == AppAction::NextWindow ? +1 : -1);
}

App::Target App::hit(int row, int col) const {
    if (all_hidden_) return {};
    if (layer_ && layer_->contains(row, col)) return {.layer = layer_};
    for (auto it = z_.rbegin(); it != z_.rend(); ++it) {
        Form* f = *it;
        if (f->contains(row, col))
            return {.form = f,
                    .control = f->control_at(row - f->inner_top(), col - f->inner_left())};
    }
    return {};
}

// A click on an inactive window activates it and acts on what was clicked,
// as on a desktop.
void App::click(const Target& target, int row, int col, int clicks) {
    if (target.layer) {
        target.layer->click(row, col);
        return;
    }
    close_layer();
    if (!target.form) return;
    if (target.form != active()) bring_to_front(*target.form);
    if (target.control) target.form->click(*target.control, row, col, clicks);
}

// The wheel scrolls what is under the pointer, in any window, without
// activating it.
void App::wheel(const Target& target, int steps) {
    if (target.layer) {
        target.layer->wheel(steps);
        return;
    }
    close_layer();
    if (target.control && target.control->usable()) target.control->wheel(steps);
}

void App::render(Screen& screen) const {
    if (panel(7) == 0) {
        screen = desktop_;
    } else {
        screen.fill(0, 0, Screen::rows, Screen::cols, static_cast<unsigned char>(panel(7)),
                    panel(6), panel(5));
    }
    screen.cursor_row = screen.cursor_col = -1;
    screen.cursor_visible = false;
    if (!all_hidden_) {
        const Form* front = modal_ ? nullptr : active();
        for (const Form* f : z_) f->draw(screen, f == front);
        if (layer_ && !modal_) layer_->draw(screen);
    }
    if (modal_) {
        modal_->draw(screen, panel(17), panel(16));
    }
}

void App::present() {
    presented_ = true;
    render(screen_);
    backend_->present(screen_);
}

std::vector<Form*> App::z_order() const {
    return z_;
}

Form* App::active() const {
    if (all_hidden_ || z_.empty()) return nullptr;
    return z_.back();
}

void App::open_layer(Layer& layer) {
    layer_ = &layer;
}

void App::close_layer(const Layer& layer) {
    if (layer_ == &layer) layer_ = nullptr;
}

void App::close_layer() {
    layer_ = nullptr;
}

void App::bring_to_front(Form& f) {
    if (f.visible()) on_shown(f);
}

void App::on_shown(Form& f) {
    if (z_.empty() || z_.back() != &f) close_layer();
    z_.erase(std::remove(z_.begin(), z_.end(), &f), z_.end());
    z_.push_back(&f);
}

void App::on_hidden(Form& f) {
    if (layer_ && &layer_->form() == &f) close_layer();
    z_.erase(std::remove(z_.begin(), z_.end(), &f), z_.end());
}

void App::cycle_windows(int direction) {
    if (z_.size() < 2) return;
    close_layer();
    if (direction > 0)
        std::rotate(z_.begin(), z_.begin() + 1, z_.end());  // the back one comes to the front
    else
        std::rotate(z_.begin(), z_.end() - 1, z_.end());  // the front one goes to the back
}

void App::hide_all() {
    close_layer();
    all_hidden_ = true;
}

void App::show_all() {
    all_hidden_ = false;
}

void App::colour_panel(int index, int value) {
    switch (index) {
        case 5:
        case 6:
        case 16:
        case 17:
            if (value < 0 || value > 15) throw RuntimeError(ErrorCode::InvalidPropertyValue);
            break;
        case 7:
            if (value < 0 || value > 255) throw RuntimeError(ErrorCode::InvalidPropertyValue);
            // 0: what the screen shows now becomes the desktop.
            if (value == 0) desktop_ = screen_;
            break;
        default:
            throw RuntimeError(ErrorCode::IllegalFunctionCall);
    }
    panel_[index] = value;
}

int App::panel(int index) const {
    const auto it = panel_.find(index);
    return it == panel_.end() ? 0 : it->second;
}

int App::msgbox(const std::string& text, int buttons, const std::string& title) {
    MessageBoxWindow box(text, buttons, title);
    ModalScope scope(modal_, &box);
    // In the box, what a press lands on is the button there (0: none).
    std::optional<std::pair<int, int>> pressed;
    for (;;) {
        present();
        const Input in = backend_->wait();
        if (in.type == Input::Type::Quit) throw ProgramEnd{128 + in.signal};
        if (is_mouse_button(in)) {
            const int target = box.button_at(in.row, in.col);
            if (click_of(in, target, pressed) && target != 0) return target;
            continue;
        }
        if (const int code = box.handle(in)) return code;
    }
}

}  // namespace forms
