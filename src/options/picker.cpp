#include "options/picker.h"

#include "forms/control.h"
#include "forms/forms.h"

namespace options {
namespace {

// Errors that the recovery does not cover are reported in a box of their own,
// so that the user sees what went wrong and the window stays usable.
void report(const forms::RuntimeError& error) {
    forms::msgbox(error.what(), forms::mb_ok, "ERROR");
}

// Cancel goes back to the last good directory's drive; its change handler
// then moves the directory list to that drive's current directory. Returns
// false when going back failed too: the user has been told, and the change is
// given up, leaving the window as it stands.
bool recover(const Picker& p) {
    if (forms::msgbox("Disk drive not ready...", forms::mb_retry_cancel, "ERROR") !=
        forms::id_cancel) {
        return true;
    }
    forms::Control& dir = forms::control(p.form, p.dir_list);
    forms::Control& label = forms::control(p.form, p.path_label);
    try {
        dir.set_path(label.caption());
        forms::control(p.form, p.drive_list).set_drive(dir.path());
        label.set_caption(dir.path());
    } catch (const forms::RuntimeError& error) {
        report(error);
        return false;
    }
    return true;
}

}  // namespace

void directory_change(const Picker& p) {
    forms::Control& dir = forms::control(p.form, p.dir_list);
    try {
        forms::control(p.form, p.path_label).set_caption(dir.path());
        forms::control(p.form, p.file_list).set_path(dir.path());
    } catch (const forms::RuntimeError& error) {
        report(error);
    }
}

void drive_change(const Picker& p) {
    forms::Control& drive = forms::control(p.form, p.drive_list);
    forms::Control& dir = forms::control(p.form, p.dir_list);
    forms::Control& label = forms::control(p.form, p.path_label);
    // A failed step is broken off, the recovery runs, and the same step is
    // performed again from its beginning.
    enum class Step { set_directory, set_label, done };
    Step step = Step::set_directory;
    while (step != Step::done) {
        try {
            if (step == Step::set_directory) {
                dir.set_path(drive.drive());
                step = Step::set_label;
            }
            label.set_caption(dir.path());
            step = Step::done;
        } catch (const forms::RuntimeError&) {
            if (!recover(p)) return;
        }
    }
}

}  // namespace options
