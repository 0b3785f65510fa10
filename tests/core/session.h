// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the program's forms without a terminal: a scratch directory
// tree mapped as drive C:, the toolkit on a queue of inputs, every form
// defined. Tests act on controls by form and control name, as handlers do.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms.h"
#include "core/vorun.h"
#include "dos/drives.h"
#include "dos/seqfile.h"
#include "forms/app.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/queue_backend.h"
#include "tools/recorded_calls.h"
#include "tools/scratch.h"

namespace vorun_test {

namespace fs = std::filesystem;

// A queue of inputs that can also run code between two of them: a step
// queued with `then` runs when the toolkit asks for the next input after the
// ones queued before it, as a user would act between two answers.
class StepBackend : public forms::QueueBackend {
  public:
    void then(std::function<void()> step) { steps_.push_back({inputs.size(), std::move(step)}); }

    forms::Input wait() override {
        while (!steps_.empty() && steps_.front().before <= taken_) {
            auto step = std::move(steps_.front().run);
            steps_.erase(steps_.begin());
            step();
        }
        ++taken_;
        return QueueBackend::wait();
    }

  private:
    struct Step {
        std::size_t before;  // runs once this many inputs have been taken
        std::function<void()> run;
    };
    std::vector<Step> steps_;
    std::size_t taken_ = 0;
};

// The screen text of a window's inner row, `width` cells from `col`.
inline std::string form_text(const forms::App& app, const char* form_name, int row, int col,
                             int width) {
    const forms::Form& f = forms::form(form_name);
    return app.screen().text_at(f.inner_top() + row, f.inner_left() + col, width);
}

inline forms::Control& ctl(const char* form, const char* name) {
    return forms::control(form, name);
}

// Selects the entry `text` of a list (list box or file list).
inline void select(const char* form, const char* name, const std::string& text) {
    forms::Control& list = forms::control(form, name);
    for (int i = 0; i < list.list_count(); ++i) {
        if (list.list(i) == text) {
            list.set_list_index(i);
            return;
        }
    }
    ADD_FAILURE() << name << " has no entry " << text;
}

class Session : public ::testing::Test {
  protected:
    // root is C:\, root/DOOM the current directory C:\DOOM with the game, a
    // config and a demo; root/WADS and root itself hold a WAD.
    void SetUp() override {
        root = scratch.path();
        fs::create_directories(root / "DOOM");
        fs::create_directories(root / "WADS");
        touch("DOOM/DOOM.EXE");
        touch("DOOM/ALT.CFG");
        touch("DOOM/DEMO1.LMP");
        touch("DOOM/DOOM.WAD");
        touch("DOOM/DOOM1.WAD");
        touch("WADS/MYLEVEL.WAD");
        touch("WADS/DEMO2.LMP");
        touch("MYLEVEL.WAD");
        old_cwd = fs::current_path();
        fs::current_path(root / "DOOM");
        drives_value = "C=" + root.string();
        install_drives();
        app = std::make_unique<forms::App>(backend);
        vorun::define_forms(*app);
    }

    void TearDown() override {
        dos::close_all();  // a start-up broken off by an error leaves its file open
        app.reset();
        dos::Drives::install(nullptr);
        fs::current_path(old_cwd);
        for (const char* name : {"COMSPEC", "RECORD_COMSPEC_LOG", "RECORD_COMSPEC_DIR_OUTPUT",
                                 "RECORD_COMSPEC_NO_LISTING"}) {
            unsetenv(name);
        }
    }

    void touch(const std::string& relative) { std::ofstream(root / relative) << "x"; }

    // Drive C: on the scratch root plus `more` ("D=/somewhere").
    void install_drives(const std::string& more = "") {
        const std::string value = more.empty() ? drives_value : drives_value + ";" + more;
        drives = std::make_unique<dos::Drives>(value, (root / "DOOM").string());
        dos::Drives::install(drives.get());
    }

    // The project's recording interpreter: every command line is logged in
    // root/calls.log, the listing is `listing` (nullptr: no listing file is
    // written) and the temporary file is deleted.
    void use_recording_interpreter(const char* listing = "DOOM.EXE\r\n") {
        setenv("COMSPEC", RECORDING_COMSPEC, 1);
        setenv("RECORD_COMSPEC_LOG", (root / "calls.log").c_str(), 1);
        if (listing) {
            setenv("RECORD_COMSPEC_DIR_OUTPUT", listing, 1);
            unsetenv("RECORD_COMSPEC_NO_LISTING");
        } else {
            unsetenv("RECORD_COMSPEC_DIR_OUTPUT");
            setenv("RECORD_COMSPEC_NO_LISTING", "1", 1);
        }
    }

    // The command lines the interpreter was given, oldest first.
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        for (const auto& call : test_tools::read_recorded_calls((root / "calls.log").string())) {
            lines.push_back(call.size() == 2 ? call[1] : "<not /C and a line>");
        }
        return lines;
    }

    // Loads the main form: its load runs the start-up, as at the program's start.
    void start() {
        use_recording_interpreter();
        app->form("Vorun");
    }

    // Every row of the screen the toolkit last presented, one line each.
    std::string last_screen() const {
        std::string all;
        for (int r = 0; r < forms::Screen::rows; ++r) all += backend.last.row_text(r) + "\n";
        return all;
    }

    // Clicks a control, as the user's click on it does.
    static void press(const char* form, const char* name) {
        forms::control(form, name).click(0, 0, 1);
    }

    test_tools::Scratch scratch{"vorun-test"};
    fs::path root;
    fs::path old_cwd;
    std::string drives_value;
    std::unique_ptr<dos::Drives> drives;
    StepBackend backend;
    std::unique_ptr<forms::App> app;
};

}  // namespace vorun_test
