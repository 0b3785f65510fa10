// SPDX-License-Identifier: GPL-2.0-or-later
// The start of the program, the About window and the main window's buttons.
#include <fstream>
#include <string>
#include <vector>

#include "dos/error.h"
#include "dos/shell.h"
#include "session.h"

namespace vorun_test {
namespace {

using forms::Input;
using forms::Key;

class Startup : public Session {
  protected:
    std::vector<std::string> visible_forms() const {
        std::vector<std::string> names;
        for (const forms::Form* f : app->z_order()) names.push_back(f->name());
        return names;
    }
};

TEST_F(Startup, WithTheGameShowsOnlyAboutOverTheShadedDesktop) {
    start();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"dir doom.exe /b > 184vrls.tmp", "del 184vrls.tmp"}));
    EXPECT_FALSE(fs::exists(root / "DOOM" / "184vrls.tmp"));
    EXPECT_EQ(app->panel(7), 176);
    EXPECT_EQ(app->panel(6), 4);
    EXPECT_EQ(app->panel(5), 0);
    EXPECT_EQ(app->panel(16), 4);
    EXPECT_EQ(app->panel(17), 15);
    EXPECT_EQ(visible_forms(), std::vector<std::string>{"About"});
    EXPECT_EQ(backend.beeps, 0);

    forms::Control& skills = ctl("Skill", "lstLevel");
    std::vector<std::string> entries;
    for (int i = 0; i < skills.list_count(); ++i) entries.push_back(skills.list(i));
    EXPECT_EQ(entries, (std::vector<std::string>{"I'M TOO YOUNG TO DIE", "HEY, NOT TOO ROUGH",
                                                 "HURT ME PLENTY", "ULTRA-VIOLENCE", "NITEMARE"}));
    EXPECT_EQ(skills.text(), "");
    EXPECT_EQ(ctl("Addfile", "File1").pattern(), "*.WAD");
    EXPECT_FALSE(forms::form("Skill").visible());
    EXPECT_FALSE(forms::form("Addfile").visible());
}

// The listing must begin with exactly "DOOM.EXE"; anything else is the
// game-not-found end, with a beep, the message and status 0.
TEST_F(Startup, WithoutTheGameBeepsTellsAndEnds) {
    for (const char* listing : {"", "doom.exe\r\n", "DOOM.EX_\r\n"}) {
        SCOPED_TRACE(listing);
        fs::remove(root / "calls.log");
        app.reset();
        app = std::make_unique<forms::App>(backend);
        vorun::define_forms(*app);
        backend.beeps = 0;
        use_recording_interpreter(listing);
        std::string shown;
        backend.then([&] { shown = last_screen(); });
        backend.key(Key::Enter);
        EXPECT_EQ(app->run("Vorun"), 0);
        EXPECT_NE(shown.find("! DOOM.EXE not found in current directory"), std::string::npos)
            << shown;
        EXPECT_NE(shown.find("No DOOM!"), std::string::npos);
        EXPECT_EQ(backend.beeps, 1);
        EXPECT_FALSE(app->loaded("About"));
        EXPECT_EQ(calls().back(), "del 184vrls.tmp");
        EXPECT_FALSE(fs::exists(root / "DOOM" / "184vrls.tmp"));
    }
}

// A listing that cannot be read is a run-time error of the load: the
// toolkit's report and status 1.
TEST_F(Startup, UnreadableListingEndsWithTheReport) {
    struct Row {
        const char* listing;  // nullptr: the interpreter writes no file
        const char* error;
    };
    for (const Row& row :
         {Row{nullptr, "File not found"}, Row{"DOOM\r\n", "Input past end of file"}}) {
        SCOPED_TRACE(row.error);
        fs::remove(root / "listing");
        app.reset();
        app = std::make_unique<forms::App>(backend);
        vorun::define_forms(*app);
        use_recording_interpreter(row.listing);
        backend.key(Key::Enter);  // "Press any key to return to system"
        EXPECT_EQ(app->run("Vorun"), 1);
        EXPECT_NE(app->report().find(row.error), std::string::npos) << app->report();
        EXPECT_NE(app->report().find("Vorun.Form_Load"), std::string::npos) << app->report();
        EXPECT_FALSE(fs::exists(root / "DOOM" / "184vrls.tmp"));
    }
}

// The listing's own call failing (a full disk under the bundled commands run
// in this process) is the report, not "DOOM.EXE not found", and the
// temporary file still goes.
std::vector<std::string> runner_lines;
bool failing_listing(const std::string& line) {
    runner_lines.push_back(line);
    if (line == "del 184vrls.tmp") return fs::remove("184vrls.tmp");
    std::ofstream("184vrls.tmp") << "DOOM";
    throw dos::RuntimeError(dos::ErrorCode::DiskFull);
}

TEST_F(Startup, AListingThatFailsIsReportedAndTheFileStillGoes) {
    unsetenv("COMSPEC");
    runner_lines.clear();
    dos::install_in_process_runner(failing_listing);
    backend.key(Key::Enter);  // "Press any key to return to system"
    const int status = app->run("Vorun");
    dos::install_in_process_runner(nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_NE(app->report().find("Disk full in Vorun.Form_Load"), std::string::npos)
        << app->report();
    EXPECT_EQ(runner_lines,
              (std::vector<std::string>{"dir doom.exe /b > 184vrls.tmp", "del 184vrls.tmp"}));
    EXPECT_FALSE(fs::exists(root / "DOOM" / "184vrls.tmp"));
    EXPECT_EQ(backend.beeps, 0);
}

TEST_F(Startup, FinishedLeadsToTheMainWindow) {
    start();
    press("About", "Command2");
    EXPECT_EQ(visible_forms(), std::vector<std::string>{"Vorun"});
    EXPECT_EQ(app->active(), &forms::form("Vorun"));
}

// Exit asks first; Escape is Cancel and changes nothing, OK ends with 0.
TEST_F(Startup, ExitAsksThenEnds) {
    use_recording_interpreter();
    std::string asked;
    std::vector<std::string> after_cancel;
    backend.key(Key::Enter);  // About: Finished
    backend.key(Key::Tab);    // Run DOOM -> Exit
    backend.key(Key::Enter);
    backend.then([&] { asked = last_screen(); });
    backend.key(Key::Escape);
    backend.then([&] { after_cancel = visible_forms(); });
    backend.key(Key::Enter);
    backend.key(Key::Enter);  // OK
    EXPECT_EQ(app->run("Vorun"), 0);
    EXPECT_NE(asked.find("! EXIT Vorun?"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Termination"), std::string::npos);
    EXPECT_EQ(after_cancel, std::vector<std::string>{"Vorun"});
    EXPECT_TRUE(backend.inputs.empty());
    EXPECT_EQ(calls().size(), 2u);  // the start-up's two, nothing launched
}

TEST_F(Startup, RunSetupBringsTheWindowsBackAsTheyWere) {
    start();
    press("About", "Command2");
    press("Vorun", "Command3");  // Options
    press("Vorun", "Command4");  // Map
    const std::vector<std::string> before = visible_forms();
    press("Vorun", "runsetup");
    EXPECT_EQ(calls().back(), "SETUP.EXE");
    EXPECT_FALSE(app->all_hidden());
    EXPECT_EQ(visible_forms(), before);
}

TEST_F(Startup, OptionWindowsOpenTogetherOverTheMainWindow) {
    start();
    press("About", "Command2");
    for (const char* button : {"Command3", "Command4", "Selectskill", "addwad"})
        press("Vorun", button);
    EXPECT_EQ(visible_forms(),
              (std::vector<std::string>{"Vorun", "Form1", "Map", "Skill", "Addfile"}));
}

// Add PWAD puts the directory list's path into the path label each time.
TEST_F(Startup, AddPwadRefreshesThePathLabel) {
    start();
    ctl("Addfile", "Dir1").set_path("C:\\WADS");
    ctl("Addfile", "Label2").set_caption("stale");
    press("Vorun", "addwad");
    EXPECT_EQ(ctl("Addfile", "Label2").caption(), "C:\\WADS");
    EXPECT_TRUE(forms::form("Addfile").visible());
}

// Run DOOM at the start values: the line, the blackened empty screen, status 0.
TEST_F(Startup, RunDoomLaunchesAndEnds) {
    use_recording_interpreter();
    backend.key(Key::Enter);  // About: Finished
    backend.key(Key::Enter);  // Run DOOM has the focus
    EXPECT_EQ(app->run("Vorun"), 0);
    EXPECT_EQ(calls().back(), "DOOM  -DEVPARM ");
    EXPECT_TRUE(app->all_hidden());
    EXPECT_EQ(app->panel(7), 219);
    EXPECT_EQ(app->panel(5), 0);
    EXPECT_EQ(app->panel(6), 0);
}

TEST_F(Startup, RunDoomWithTooLongALineRunsNothing) {
    use_recording_interpreter();
    backend.key(Key::Enter);  // About: Finished
    backend.then([] {
        forms::control("Form1", "rRecord").set_value(1);
        forms::control("Record", "recordtext").set_text(std::string(101, 'X'));
        forms::form("Record").hide();
    });
    backend.key(Key::Enter);  // Run DOOM
    backend.key(Key::Enter);  // any key after the report
    EXPECT_EQ(app->run("Vorun"), 1);
    EXPECT_NE(app->report().find("Illegal function call"), std::string::npos) << app->report();
    EXPECT_NE(app->report().find("Vorun.Command1_Click"), std::string::npos) << app->report();
    EXPECT_EQ(calls().back(), "del 184vrls.tmp");
}

// The free texts stand within their labels: Label7 starts inside Label6.
TEST_F(Startup, FreeTextsFitTheirLabels) {
    start();
    for (const forms::Form* f : {&forms::form("About"), &forms::form("Vorun")}) {
        for (const auto& c : f->controls()) {
            if (c->kind() != forms::Kind::Label) continue;
            EXPECT_LE(static_cast<int>(c->caption().size()), c->width()) << c->name();
        }
    }
    EXPECT_LE(ctl("About", "Label6").caption().size(), 11u);
}

}  // namespace
}  // namespace vorun_test
