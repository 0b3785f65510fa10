// SPDX-License-Identifier: GPL-2.0-or-later
#include "options/picker.h"

#include <string>
#include <string_view>

#include "forms/control.h"
#include "forms/dir_list.h"
#include "forms/forms.h"

namespace options {
namespace {

// A recovery under way in one picker window. Its steps set the directory and
// drive lists from code, which runs the window's handlers again at once;
// those runs find it here and settle where they can instead of asking the
// user again, so that the recovery always comes to an end.
struct Recovery {
    explicit Recovery(std::string_view form_name) : form(form_name) {}
    std::string_view form;
    std::string missing;  // the first place that could not be shown
    std::string error;    // and why
    bool lost = false;    // no place at all could be shown
};
Recovery* under_way = nullptr;

Recovery* under_way_in(const Picker& p) {
    return under_way && under_way->form == p.form ? under_way : nullptr;
}

// Makes a recovery the one under way, from start() for as long as it lives.
class Restoring {
  public:
    Restoring() = default;
    explicit Restoring(Recovery& r) { start(r); }
    ~Restoring() {
        if (started_) under_way = before_;
    }
    Restoring(const Restoring&) = delete;
    Restoring& operator=(const Restoring&) = delete;

    void start(Recovery& r) {
        if (!started_) before_ = under_way;
        started_ = true;
        under_way = &r;
    }
    bool started() const { return started_; }

  private:
    Recovery* before_ = nullptr;
    bool started_ = false;
};

forms::Control& drive_list(const Picker& p) {
    return forms::control(p.form, p.drive_list);
}
forms::DirList& dir_list(const Picker& p) {
    return dynamic_cast<forms::DirList&>(forms::control(p.form, p.dir_list));
}
forms::Control& path_label(const Picker& p) {
    return forms::control(p.form, p.path_label);
}
forms::Control& file_list(const Picker& p) {
    return forms::control(p.form, p.file_list);
}

// Shows `target` (a path, or a drive for its current directory), else the
// nearest place that can be read. Afterwards the drive list, the directory
// list, the path label and the file list are all on the one place shown, so
// that the command line gets what the window shows. A place the lists
// already show changes nothing: the file list keeps the file chosen there.
void settle(const Picker& p, Recovery& r, const std::string& target) {
    forms::DirList& dir = dir_list(p);
    for (const std::string& place : dir.fallbacks(target)) {
        try {
            dir.set_path(place);
            // Another drive runs the drive list's handler, which settles on
            // that drive's current directory.
            drive_list(p).set_drive(dir.path());
            path_label(p).set_caption(dir.path());
            // A new path has moved the file list already, through the
            // directory list's change; one that did not follow (its
            // directory went in between) is set here.
            forms::Control& files = file_list(p);
            if (files.path() != dir.path()) files.set_path(dir.path());
            r.lost = false;
            return;
        } catch (const forms::RuntimeError& error) {
            if (r.missing.empty()) {
                r.missing = place;
                r.error = error.what();
            }
        }
    }
    // Nothing can be read, not even the working directory's drive: the
    // lists at least agree on where they are, and nothing stays chosen that
    // the window no longer shows.
    r.lost = true;
    try {
        drive_list(p).set_drive(dir.path());
    } catch (const forms::RuntimeError&) {
    }
    path_label(p).set_caption(dir.path());
    // Read again, the file list's directory lists nothing once it has gone.
    forms::Control& files = file_list(p);
    files.set_pattern(files.pattern());
}

// Once a recovery has ended: what could not be shown, and where the window
// is instead.
void tell(const Picker& p, const Recovery& r) {
    if (r.missing.empty()) return;
    const std::string where = r.lost ? std::string("No directory can be read.")
                                     : "Showing " + dir_list(p).path() + " instead.";
    forms::msgbox(r.error + ": " + r.missing + "\n" + where, forms::mb_ok, "ERROR");
}

}  // namespace

void directory_change(const Picker& p) {
    forms::Control& dir = dir_list(p);
    try {
        path_label(p).set_caption(dir.path());
        file_list(p).set_path(dir.path());
    } catch (const forms::RuntimeError&) {
        // A recovery's own step: it moves on to the next place.
        if (under_way_in(p)) throw;
        Recovery r(p.form);
        {
            Restoring restoring(r);
            settle(p, r, dir.path());
        }
        tell(p, r);
    }
}

void drive_change(const Picker& p) {
    forms::Control& drive = drive_list(p);
    forms::Control& dir = dir_list(p);
    forms::Control& label = path_label(p);
    if (Recovery* r = under_way_in(p)) {
        // Cancel moved the drive list back: follow it without asking.
        settle(p, *r, drive.drive());
        return;
    }
    Recovery r(p.form);
    {
        Restoring going_back;
        // A failed step is broken off, the recovery runs, and the same step is
        // performed again from its beginning.
        enum class Step { set_directory, set_label, done };
        Step step = Step::set_directory;
        while (step != Step::done) {
            try {
                if (step == Step::set_directory) {
                    if (going_back.started()) {
                        settle(p, r, drive.drive());
                    } else {
                        dir.set_path(drive.drive());
                    }
                    step = Step::set_label;
                }
                label.set_caption(dir.path());
                step = Step::done;
            } catch (const forms::RuntimeError&) {
                if (forms::msgbox("Disk drive not ready...", forms::mb_retry_cancel, "ERROR") ==
                    forms::id_cancel) {
                    // Back to the last good directory; its drive follows.
                    going_back.start(r);
                    settle(p, r, label.caption());
                }
            }
        }
    }
    tell(p, r);
}

}  // namespace options
