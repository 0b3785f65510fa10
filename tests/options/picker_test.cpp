// SPDX-License-Identifier: GPL-2.0-or-later
// The file-picker windows: the directory and drive list handlers, the
// drive-not-ready recovery, and the Finished rules.
#include <string>
#include <tuple>
#include <vector>

#include "session.h"

namespace vorun_test {
namespace {

using forms::Key;

class Pickers : public Session {
  protected:
    // D: is mapped to root/floppy, which does not exist yet: not ready.
    void SetUp() override {
        Session::SetUp();
        install_drives("D=" + (root / "floppy").string());
        start();
        press("About", "Command2");
    }
    // Queues one answer to a message box, noting the box's text first.
    void answer(Key k) {
        backend.then([this] { boxes.push_back(last_screen()); });
        backend.key(k);
    }
    static bool says(const std::string& box, const char* text) {
        return box.find(text) != std::string::npos;
    }
    static std::vector<std::string> files(const char* form, const char* list) {
        std::vector<std::string> out;
        forms::Control& c = forms::control(form, list);
        for (int i = 0; i < c.list_count(); ++i) out.push_back(c.list(i));
        return out;
    }
    std::vector<std::string> boxes;
};

struct Names {
    const char* form;
    const char* opener_form;
    const char* opener;
    const char* file;
    const char* dir;
    const char* drive;
    const char* finish;
};
const Names addfile{"Addfile", "Vorun", "addwad", "File1", "Dir1", "Drive1", "addfilefinish"};
const Names config{"Config",      "Form1",       "configop",    "Configfile",
                   "configdirec", "configdrive", "configfinish"};

TEST_F(Pickers, DirectoryChangeMovesLabelAndFiles) {
    for (const Names& n : {addfile, config}) {
        SCOPED_TRACE(n.form);
        press(n.opener_form, n.opener);
        ctl(n.form, n.dir).set_path("C:\\WADS");
        EXPECT_EQ(ctl(n.form, "Label2").caption(), "C:\\WADS");
        EXPECT_EQ(ctl(n.form, n.file).path(), "C:\\WADS");
        ctl(n.form, n.dir).set_path("C:\\DOOM");
    }
    EXPECT_EQ(files("Addfile", "File1"), (std::vector<std::string>{"DOOM.WAD", "DOOM1.WAD"}));
    EXPECT_EQ(files("Config", "Configfile"), std::vector<std::string>{"ALT.CFG"});
    EXPECT_TRUE(boxes.empty());
}

// A drive that is not ready asks again on every Retry; Cancel goes back to the
// last good directory's drive, at that drive's current directory (not the one
// last browsed to).
TEST_F(Pickers, NotReadyDriveRetryThenCancel) {
    for (const Names& n : {addfile, config}) {
        SCOPED_TRACE(n.form);
        boxes.clear();
        press(n.opener_form, n.opener);
        ctl(n.form, n.dir).set_path("C:\\WADS");
        answer(Key::Enter);  // Retry has the focus
        answer(Key::Enter);
        answer(Key::Escape);  // Cancel
        ctl(n.form, n.drive).set_drive("d:");
        ASSERT_EQ(boxes.size(), 3u);
        for (const std::string& box : boxes) {
            EXPECT_TRUE(says(box, "Disk drive not ready...")) << box;
            EXPECT_TRUE(says(box, "ERROR"));
            EXPECT_TRUE(says(box, "Retry"));
            EXPECT_TRUE(says(box, "Cancel"));
        }
        EXPECT_EQ(ctl(n.form, n.drive).drive(), "c:");
        EXPECT_EQ(ctl(n.form, n.dir).path(), "C:\\DOOM");
        EXPECT_EQ(ctl(n.form, "Label2").caption(), "C:\\DOOM");
        EXPECT_EQ(ctl(n.form, n.file).path(), "C:\\DOOM");
        EXPECT_TRUE(forms::form(n.form).visible());
        EXPECT_TRUE(backend.inputs.empty());
    }
}

// Retry once the disk is in: the drive's current directory, its files, the label.
TEST_F(Pickers, RetryAfterTheDriveBecomesReady) {
    press("Vorun", "addwad");
    answer(Key::Enter);  // Retry, still not ready
    backend.then([this] {
        fs::create_directories(root / "floppy");
        std::ofstream(root / "floppy" / "EXTRA.WAD") << "x";
    });
    answer(Key::Enter);  // Retry, ready now
    ctl("Addfile", "Drive1").set_drive("d:");
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(ctl("Addfile", "Drive1").drive(), "d:");
    EXPECT_EQ(ctl("Addfile", "Dir1").path(), "D:\\");
    EXPECT_EQ(ctl("Addfile", "Label2").caption(), "D:\\");
    EXPECT_EQ(files("Addfile", "File1"), std::vector<std::string>{"EXTRA.WAD"});
    select("Addfile", "File1", "EXTRA.WAD");
    EXPECT_EQ(vorun::build_command_line(), "DOOM -FILE D:\\EXTRA.WAD  -DEVPARM ");
}

TEST_F(Pickers, ReadyDriveChangeAsksNothing) {
    fs::create_directories(root / "floppy" / "LEVELS");
    press("Vorun", "addwad");
    ctl("Addfile", "Drive1").set_drive("d:");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ctl("Addfile", "Dir1").path(), "D:\\");
    EXPECT_EQ(ctl("Addfile", "Label2").caption(), "D:\\");
    EXPECT_EQ(ctl("Addfile", "File1").path(), "D:\\");
}

// The recovery on a tree whose directories go away between the user's steps:
// whatever has gone, Cancel ends the recovery with at most one more box that
// says what was missing, and leaves the drive list, the directory list, the
// path label and the file list on one place that exists, which is also what
// the command line gets. A file chosen before stays chosen only when the
// window ends in the directory it was chosen in.
struct Loss {
    const char* name;
    const char* cwd;                  // the working directory, below the root
    const char* browse;               // the directory browsed to first
    std::vector<const char*> before;  // removed before the drive is chosen
    int retries;                      // Retry answers before Cancel
    std::vector<const char*> during;  // removed while the box waits for Cancel
    const char* place;                // where the window ends
    const char* told;                 // the box after Cancel; nullptr: none
    std::vector<std::string> wads;    // External WAD's files there
    bool choose = false;              // the last file of the browsed directory is chosen
    bool kept = false;                // and is still chosen afterwards
};

// clang-format off
const Loss losses[] = {
    {"nothing_gone",                          "DOOM",    "C:\\WADS", {},                0, {},       "C:\\DOOM", nullptr,                       {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}},
    {"working_directory_gone",                "DOOM",    "C:\\WADS", {"DOOM"},          0, {},       "C:\\",     "Path not found: C:\\DOOM",    {"MYLEVEL.WAD"}},
    {"working_directory_goes_while_asking",   "DOOM",    "C:\\WADS", {},                2, {"DOOM"}, "C:\\",     "Path not found: C:\\DOOM",    {"MYLEVEL.WAD"}},
    {"deep_working_directory_gone",           "DOOM/G2", "C:\\WADS", {"DOOM/G2"},       0, {},       "C:\\DOOM", "Path not found: C:\\DOOM\\G2", {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}},
    {"last_good_directory_gone",              "DOOM",    "C:\\GONE", {"GONE"},          0, {},       "C:\\DOOM", "Path not found: C:\\GONE",    {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}},
    {"last_good_directory_goes_while_asking", "DOOM",    "C:\\GONE", {},                1, {"GONE"}, "C:\\DOOM", "Path not found: C:\\GONE",    {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}},
    {"both_gone",                             "DOOM",    "C:\\GONE", {"GONE", "DOOM"},  0, {},       "C:\\",     "Path not found: C:\\GONE",    {"MYLEVEL.WAD"}},
    {"last_good_drive_gone",                  "DOOM",    "E:\\X",    {},                0, {"e"},    "C:\\DOOM", "Disk not ready: E:\\X",       {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}},
    {"last_good_drive_and_working_dir_gone",  "DOOM/G2", "E:\\X",    {"DOOM/G2"},       0, {"e"},    "C:\\DOOM", "Disk not ready: E:\\X",       {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}},
    {"file_chosen_back_to_the_same_directory", "DOOM",   "C:\\DOOM", {},                0, {},       "C:\\DOOM", nullptr,                       {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}, true, true},
    {"file_chosen_retried_back_to_the_same",  "DOOM",    "C:\\DOOM", {},                2, {},       "C:\\DOOM", nullptr,                       {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}, true, true},
    {"file_chosen_back_to_another_directory", "DOOM",    "C:\\WADS", {},                0, {},       "C:\\DOOM", nullptr,                       {"DOOM.WAD", "DOOM1.WAD", "PWAD.WAD"}, true, false},
};
// clang-format on

void PrintTo(const Loss& loss, std::ostream* os) {
    *os << loss.name;
}
void PrintTo(const Names& names, std::ostream* os) {
    *os << names.form;
}

class Recovery : public Pickers, public testing::WithParamInterface<std::tuple<Names, Loss>> {
  protected:
    // D: is not ready; E: holds E:\X; C:\GONE holds g.wad.
    void SetUp() override {
        Session::SetUp();
        const Loss& loss = std::get<1>(GetParam());
        fs::create_directories(root / loss.cwd);
        fs::create_directories(root / "e" / "X");
        fs::create_directories(root / "GONE");
        touch("e/X/E.WAD");
        touch("GONE/g.wad");
        touch("DOOM/PWAD.WAD");
        touch("WADS/OTHER.CFG");
        fs::current_path(root / loss.cwd);
        drives = std::make_unique<dos::Drives>(
            drives_value + ";D=" + (root / "floppy").string() + ";E=" + (root / "e").string(),
            (root / loss.cwd).string());
        dos::Drives::install(drives.get());
        start();
        press("About", "Command2");
    }
    void remove(const std::vector<const char*>& gone) {
        for (const char* rel : gone) fs::remove_all(root / rel);
    }
};

TEST_P(Recovery, CancelEndsOnOnePlaceThatExists) {
    const auto& [n, loss] = GetParam();
    press(n.opener_form, n.opener);
    ctl(n.form, n.drive).set_drive(loss.browse);
    ctl(n.form, n.dir).set_path(loss.browse);
    ASSERT_EQ(ctl(n.form, "Label2").caption(), loss.browse);
    std::string chosen;
    if (loss.choose) {
        chosen = files(n.form, n.file).back();
        select(n.form, n.file, chosen);
    }
    remove(loss.before);
    for (int i = 0; i < loss.retries; ++i) answer(Key::Enter);
    backend.then([&] { remove(loss.during); });
    answer(Key::Escape);
    if (loss.told) answer(Key::Enter);
    // A box beyond these finds no answer queued and throws.
    EXPECT_NO_THROW(ctl(n.form, n.drive).set_drive("d:"));

    const size_t asked = static_cast<size_t>(loss.retries) + 1;
    ASSERT_EQ(boxes.size(), asked + (loss.told ? 1 : 0));
    for (size_t i = 0; i < asked; ++i) EXPECT_TRUE(says(boxes[i], "Disk drive not ready..."));
    if (loss.told) {
        EXPECT_TRUE(says(boxes.back(), loss.told)) << boxes.back();
        EXPECT_TRUE(says(boxes.back(), "ERROR"));
        EXPECT_TRUE(says(boxes.back(), (std::string("Showing ") + loss.place).c_str()))
            << boxes.back();
    }
    const std::string place = loss.place;
    EXPECT_EQ(ctl(n.form, n.drive).drive(), std::string(1, static_cast<char>(place[0] + 32)) + ":");
    EXPECT_EQ(ctl(n.form, n.dir).path(), place);
    EXPECT_EQ(ctl(n.form, "Label2").caption(), place);
    EXPECT_EQ(ctl(n.form, n.file).path(), place);
    EXPECT_TRUE(forms::form(n.form).visible());
    if (loss.choose) {
        EXPECT_EQ(ctl(n.form, n.file).filename(), loss.kept ? chosen : "");
        // What Run DOOM gets once the window is finished.
        press(n.form, n.finish);
        const bool wad = std::string(n.form) == "Addfile";
        const std::string file = place + "\\" + chosen;
        const std::string line = !loss.kept ? "DOOM  -DEVPARM "
                                 : wad      ? "DOOM -FILE " + file + "  -DEVPARM "
                                            : "DOOM  -DEVPARM -CONFIG " + file + " ";
        EXPECT_EQ(vorun::build_command_line(), line);
    }
    if (std::string(n.form) == "Addfile") {
        EXPECT_EQ(files(n.form, n.file), loss.wads);
        // Not the game's own WAD, which gives no switch.
        select("Addfile", "File1", loss.wads.back());
        const std::string dir = place.back() == '\\' ? place : place + "\\";
        EXPECT_EQ(vorun::build_command_line(),
                  "DOOM -FILE " + dir + loss.wads.back() + "  -DEVPARM ");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, Recovery, testing::Combine(testing::Values(addfile, config), testing::ValuesIn(losses)),
    [](const auto& test) {
        return std::string(std::get<0>(test.param).form) + "_" + std::get<1>(test.param).name;
    });

// With the whole of drive C: gone there is no place left to show: the user
// is told so once, and nothing stays chosen for the command line.
TEST_F(Pickers, NothingLeftToShow) {
    press("Vorun", "addwad");
    select("Addfile", "File1", "DOOM1.WAD");
    fs::remove_all(root);
    answer(Key::Escape);
    answer(Key::Enter);
    EXPECT_NO_THROW(ctl("Addfile", "Drive1").set_drive("d:"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(says(boxes[1], "No directory can be read.")) << boxes[1];
    EXPECT_EQ(ctl("Addfile", "Drive1").drive(), "c:");
    EXPECT_EQ(ctl("Addfile", "Label2").caption(), ctl("Addfile", "Dir1").path());
    EXPECT_EQ(ctl("Addfile", "File1").list_count(), 0);
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM ");
}

// Config and Playdemo finished without a file uncheck their box and bring the
// Options window back; with a file the box stays. Addfile only hides.
TEST_F(Pickers, FinishedRules) {
    struct Row {
        const char* box;
        const char* form;
        const char* file_list;
        const char* file;  // nullptr: none chosen
        const char* finish;
        int box_after;
    };
    const Row rows[] = {
        {"configop", "Config", "Configfile", nullptr, "configfinish", 0},
        {"configop", "Config", "Configfile", "ALT.CFG", "configfinish", 1},
        {"pPlaydemo", "Playdemo", "playdemofile", nullptr, "playdemofinish", 0},
        {"pPlaydemo", "Playdemo", "playdemofile", "DEMO1.LMP", "playdemofinish", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.form) + (r.file ? " with a file" : " without a file"));
        ctl("Form1", r.box).set_value(1);
        if (r.file) select(r.form, r.file_list, r.file);
        forms::form("Form1").hide();
        press(r.form, r.finish);
        EXPECT_EQ(ctl("Form1", r.box).value(), r.box_after);
        EXPECT_FALSE(forms::form(r.form).visible());
        EXPECT_EQ(app->active(), &forms::form("Form1"));
        ctl("Form1", r.box).set_value(0);
    }

    press("Vorun", "addwad");
    press("Addfile", "addfilefinish");
    EXPECT_FALSE(forms::form("Addfile").visible());
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM ");
}

// The lists of Playdemo and Record only show: clicks change nothing.
TEST_F(Pickers, FixedListsIgnoreTheUser) {
    fs::create_directories(root / "DOOM" / "SUB");
    for (const char* box : {"pPlaydemo", "rRecord"}) ctl("Form1", box).set_value(1);
    const struct {
        const char* form;
        const char* control;
    } fixed[] = {{"Playdemo", "playdemodir"},
                 {"Playdemo", "playdemoDrive"},
                 {"Record", "recorddir"},
                 {"Record", "recorddrive"},
                 {"Record", "recordfile"}};
    for (const auto& f : fixed) {
        SCOPED_TRACE(f.control);
        forms::Form& form = forms::form(f.form);
        form.show();
        forms::Control& c = form.control(f.control);
        const int index = c.list_index();
        for (int row = 0; row < c.height(); ++row) {
            app->dispatch(forms::Input::click_at(form.inner_top() + c.top() + row,
                                                 form.inner_left() + c.left(), 2));
        }
        EXPECT_EQ(c.list_index(), index);
        EXPECT_NE(form.focus(), &c);
    }
    EXPECT_EQ(ctl("Playdemo", "playdemodir").path(), "C:\\DOOM");
    EXPECT_EQ(ctl("Record", "recorddir").path(), "C:\\DOOM");
    EXPECT_EQ(ctl("Record", "recordfile").pattern(), "*.LMP");
}

}  // namespace
}  // namespace vorun_test
