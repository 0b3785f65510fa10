// SPDX-License-Identifier: GPL-2.0-or-later
#include "options/picker.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "forms/control.h"
#include "forms/dir_list.h"
#include "forms/forms.h"

namespace options {
namespace {

// One picker window in the drive-not-ready recovery. The recovery's steps set
// the directory and drive lists from code, which runs the window's handlers
// again at once; those runs find the window going back or settling and settle
// where they can instead of asking the user again, so that the recovery
// always comes to an end.
class Window {
  public:
    explicit Window(const Picker& p) : p_(p) {}

    void directory_change();
    void drive_change();

  private:
    enum class State {
        normal,      // the handlers do their own work
        retrying,    // the drive failed: the user is asked, and Retry tries it again
        going_back,  // Cancel: back to the last good directory
        settling,    // on one place, or the nearest one that can be read
    };
    // The recovery's own steps never ask.
    bool restoring() const { return state_ == State::going_back || state_ == State::settling; }
    // Runs `steps` with the window in `state`, and puts the window back in the
    // state it was in when they end, however they end.
    void in_state(State state, const std::function<void()>& steps);

    bool show_drive();
    void retry();
    void go_back();
    void forget();
    void settle(const std::string& target);
    void settle_nowhere();
    void tell();

    forms::Control& drive_list() const { return forms::control(p_.form, p_.drive_list); }
    forms::DirList& dir_list() const {
        return dynamic_cast<forms::DirList&>(forms::control(p_.form, p_.dir_list));
    }
    forms::Control& path_label() const { return forms::control(p_.form, p_.path_label); }
    forms::Control& file_list() const { return forms::control(p_.form, p_.file_list); }

    Picker p_;
    State state_ = State::normal;
    // What the recovery under way could not show, for the box at its end.
    std::string missing_;  // the first place that could not be shown
    std::string error_;    // and why
    bool lost_ = false;    // no place at all could be shown
};

// A form carries no data of its own beyond its controls: each picker window's
// state is kept here, by form, for as long as the program runs (forms are
// never unloaded).
Window& window(const Picker& p) {
    static std::map<std::string, Window, std::less<>> windows;
    return windows.try_emplace(p.form, p).first->second;
}

void Window::in_state(State state, const std::function<void()>& steps) {
    const State before = std::exchange(state_, state);
    try {
        steps();
    } catch (...) {
        state_ = before;
        throw;
    }
    state_ = before;
}

void Window::directory_change() {
    forms::Control& dir = dir_list();
    try {
        path_label().set_caption(dir.path());
        file_list().set_path(dir.path());
    } catch (const forms::RuntimeError&) {
        // A recovery's own step: it moves on to the next place.
        if (restoring()) throw;
        forget();
        in_state(State::settling, [&] { settle(dir.path()); });
        tell();
    }
}

void Window::drive_change() {
    if (restoring()) {
        // Cancel moved the drive list back: follow it without asking.
        settle(drive_list().drive());
        return;
    }
    if (show_drive()) return;
    in_state(State::retrying, [this] { retry(); });
    tell();
}

// The drive list's drive in the directory list (whose change moves the path
// label and the file list), then in the path label; false when either fails.
bool Window::show_drive() {
    try {
        dir_list().set_path(drive_list().drive());
        path_label().set_caption(dir_list().path());
        return true;
    } catch (const forms::RuntimeError&) {
        return false;
    }
}

// The drive has failed: the user is asked until it shows or until Cancel.
void Window::retry() {
    while (forms::msgbox("Disk drive not ready...", forms::mb_retry_cancel, "ERROR") !=
           forms::id_cancel) {
        if (show_drive()) return;
    }
    go_back();
}

// Cancel: back to the last good directory, whose drive the drive list
// follows; then the step that failed, performed again on that drive, which
// shows its current directory.
void Window::go_back() {
    forget();
    in_state(State::going_back, [this] { settle(path_label().caption()); });
    in_state(State::settling, [this] { settle(drive_list().drive()); });
    path_label().set_caption(dir_list().path());
}

// A recovery begins, or has been told: nothing is missing yet.
void Window::forget() {
    missing_.clear();
    error_.clear();
    lost_ = false;
}

// Shows `target` (a path, or a drive for its current directory), else the
// nearest place that can be read. Afterwards the drive list, the directory
// list, the path label and the file list are all on the one place shown, so
// that the command line gets what the window shows. A place the lists
// already show changes nothing: the file list keeps the file chosen there.
void Window::settle(const std::string& target) {
    forms::DirList& dir = dir_list();
    for (const std::string& place : dir.fallbacks(target)) {
        try {
            dir.set_path(place);
            // Another drive runs the drive list's handler, which settles on
            // that drive's current directory.
            drive_list().set_drive(dir.path());
            path_label().set_caption(dir.path());
            // A new path has moved the file list already, through the
            // directory list's change; one that did not follow (its
            // directory went in between) is set here.
            forms::Control& files = file_list();
            if (files.path() != dir.path()) files.set_path(dir.path());
            lost_ = false;
            return;
        } catch (const forms::RuntimeError& error) {
            if (missing_.empty()) {
                missing_ = place;
                error_ = error.what();
            }
        }
    }
    settle_nowhere();
}

// Nothing can be read, not even the working directory's drive: the lists at
// least agree on where they are, and nothing stays chosen that the window no
// longer shows.
void Window::settle_nowhere() {
    lost_ = true;
    forms::Control& dir = dir_list();
    try {
        drive_list().set_drive(dir.path());
    } catch (const forms::RuntimeError&) {
    }
    path_label().set_caption(dir.path());
    // Read again, the file list's directory lists nothing once it has gone.
    forms::Control& files = file_list();
    files.set_pattern(files.pattern());
}

// Once a recovery has ended: what could not be shown, and where the window
// is instead. A recovery is told once: one that ran inside the drive list's
// handler (the file list could not follow) is not told again as it ends.
void Window::tell() {
    if (missing_.empty()) return;
    const std::string where = lost_ ? std::string("No directory can be read.")
                                    : "Showing " + dir_list().path() + " instead.";
    const std::string text = error_ + ": " + missing_ + "\n" + where;
    forget();
    forms::msgbox(text, forms::mb_ok, "ERROR");
}

}  // namespace

void directory_change(const Picker& p) {
    window(p).directory_change();
}

void drive_change(const Picker& p) {
    window(p).drive_change();
}

}  // namespace options
