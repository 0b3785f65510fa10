// SPDX-License-Identifier: GPL-2.0-or-later
// The windows that the Options window's value boxes open (turbo, players,
// saved game, demo to record) and the file pickers (external WAD,
// configuration, demo to play), driven with keys, and the command line that
// "Run DOOM" then hands to the interpreter.
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "session.h"

namespace launcher_test {
namespace {

// A game directory C:\DOOM with files to pick, and C:\WADS beside it.
void fill(const GameTree& tree) {
    for (const char* f : {"DOOM/DOOM.WAD", "DOOM/MINE.WAD", "DOOM/ALT.CFG", "DOOM/DEMO1.LMP",
                          "WADS/MYLEVEL.WAD", "ROOT.WAD"}) {
        tree.file(f);
    }
}

// Opens the Options window from the main window.
testing::AssertionResult open_options(Vorun& v) {
    v.press("Vorun", "Command3");
    return v.shown(options_window);
}
// "Finished" on the Options window, back to the main window.
testing::AssertionResult close_options(Vorun& v) {
    v.press("Form1", "Finishoption");
    if (v.t().wait_for_no_text("-Nomonsters")) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the Options window stays\n" << v.screen();
}
// Runs the game from the main window and returns the line it was given.
std::string launched(Vorun& v) {
    auto status = v.run_doom();
    if (!status || status->code != 0) {
        ADD_FAILURE() << "the program did not end with status 0\n" << v.screen();
    }
    return quoted(v.game_line());
}
bool highlighted(Vorun& v, int slot) {
    auto [r, c] = v.find(ldgame_window, "Save game slot #" + std::to_string(slot));
    if (r < 0) return false;
    auto cell = v.t().cell(r, c);
    return cell.fg == 15 && cell.bg == 1;
}
bool plain(Vorun& v, int slot) {
    auto [r, c] = v.find(ldgame_window, "Save game slot #" + std::to_string(slot));
    if (r < 0) return false;
    auto cell = v.t().cell(r, c);
    return cell.fg == 0 && cell.bg == 7;
}

// The turbo scale: its live label at both ends and back, 120 on the line;
// "Finished" gives the Options window back.
TEST(E2eValueWindows, TurboScale) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "turboe");
    ASSERT_TRUE(v.shown(turbo_window));
    EXPECT_GE(v.wait_in(turbo_window, "Turbo Scale: 1%").first, 0) << v.screen();
    v.focus("Turbo", "turboscroll");
    v.t().key(Key::End);
    v.t().key(Key::Right);
    EXPECT_GE(v.wait_in(turbo_window, "Turbo Scale:  255%").first, 0) << v.screen();
    v.t().key(Key::Home);
    v.t().key(Key::Left);
    EXPECT_GE(v.wait_in(turbo_window, "Turbo Scale:  1%").first, 0) << v.screen();
    v.keys(Key::Right, 119);
    EXPECT_GE(v.wait_in(turbo_window, "Turbo Scale:  120%").first, 0) << v.screen();
    v.press("Turbo", "doneturbo");
    ASSERT_TRUE(v.t().wait_for_no_text("Turbo Scale")) << v.screen();
    v.t().type(" ");  // the Options window has the focus again, on -Turbo
    ASSERT_GE(v.wait_in(options_window, "[ ] -Turbo").first, 0) << v.screen();
    EXPECT_LT(v.find(turbo_window, "Turbo Scale").first, 0) << "unchecking shows nothing";
    v.t().type(" ");  // on again: the window comes back with its value
    ASSERT_GE(v.wait_in(turbo_window, "Turbo Scale:  120%").first, 0) << v.screen();
    v.press("Turbo", "doneturbo");
    ASSERT_TRUE(close_options(v));
    EXPECT_EQ(launched(v), quoted("DOOM  -DEVPARM -TURBO  120 "));
}

// The number of players: 1 to 4; "Finished" only hides its own window.
TEST(E2eValueWindows, NetPlayers) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "Net");
    ASSERT_TRUE(v.shown(netplay_window));
    EXPECT_GE(v.wait_in(netplay_window, "Network Players: 1").first, 0) << v.screen();
    v.focus("Netplay", "netplayscroll");
    v.keys(Key::Right, 5);
    EXPECT_GE(v.wait_in(netplay_window, "Network Players:  4").first, 0) << v.screen();
    v.press("Netplay", "netplayfinish");
    ASSERT_TRUE(v.t().wait_for_no_text("Network Players")) << v.screen();
    ASSERT_TRUE(v.shown(options_window));
    ASSERT_TRUE(close_options(v));
    EXPECT_EQ(launched(v), quoted("DOOM  -DEVPARM -NET  4 "));
}

// The saved game: the highlight follows the scroll bar, stops at both ends,
// and is where it was left when the window opens again.
TEST(E2eValueWindows, LoadGameSlot) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "Loadgame");
    ASSERT_TRUE(v.shown(ldgame_window));
    ASSERT_TRUE(v.t().wait_until([&] { return highlighted(v, 1); })) << v.screen();
    v.focus("Ldgame", "ldgamescroll");
    v.t().key(Key::Up);  // already at slot #1
    v.t().key(Key::Down);
    ASSERT_TRUE(v.t().wait_until([&] { return highlighted(v, 2); })) << v.screen();
    EXPECT_TRUE(plain(v, 1));
    v.keys(Key::Down, 6);  // past slot #6
    ASSERT_TRUE(v.t().wait_until([&] { return highlighted(v, 6); })) << v.screen();
    v.keys(Key::Up, 2);
    ASSERT_TRUE(v.t().wait_until([&] { return highlighted(v, 4); })) << v.screen();
    v.press("Ldgame", "finishldgame");
    ASSERT_TRUE(v.t().wait_for_no_text("Save game slot")) << v.screen();

    v.t().type(" ");  // -Loadgame off, then on: the window again
    v.t().type(" ");
    ASSERT_TRUE(v.shown(ldgame_window));
    ASSERT_TRUE(v.t().wait_until([&] { return highlighted(v, 4); })) << v.screen();
    for (int slot : {1, 2, 3, 5, 6}) EXPECT_TRUE(plain(v, slot)) << "slot #" << slot;
    v.press("Ldgame", "finishldgame");
    ASSERT_TRUE(v.t().wait_for_no_text("Save game slot")) << v.screen();
    ASSERT_TRUE(close_options(v));
    EXPECT_EQ(launched(v), quoted("DOOM  -DEVPARM -LOADGAME 3 "));
}

struct RecordCase {
    const char* name;
    std::function<void(Vorun&)> edit;  // in the text box, which has the focus
    bool stays_checked;
    std::string line;
    int bells = 0;  // beeps while typing
};
// Named in test listings by its name alone.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class E2eRecordName : public testing::TestWithParam<RecordCase> {};

// The name typed in the record window: its capitals up to the dot go on the
// line; the name left as "*.LMP", or emptied, unchecks -Record.
TEST_P(E2eRecordName, FinishedKeepsOrUnchecks) {
    GameTree tree;
    tree.file("DOOM/OLD.LMP");
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "rRecord");
    ASSERT_TRUE(v.shown(record_window));
    ASSERT_GE(v.wait_in(record_window, "*.LMP").first, 0) << v.screen();
    EXPECT_GE(v.wait_in(record_window, "OLD.LMP").first, 0) << "the demos already there\n"
                                                            << v.screen();
    GetParam().edit(v);
    v.press("Record", "recordfinish");
    ASSERT_TRUE(v.t().wait_for_no_text("Record Demo")) << v.screen();
    const char* box = GetParam().stays_checked ? "[X] -Record" : "[ ] -Record";
    EXPECT_GE(v.wait_in(options_window, box).first, 0) << v.screen();
    ASSERT_TRUE(close_options(v));
    EXPECT_EQ(v.t().bells(), GetParam().bells);
    EXPECT_EQ(launched(v), quoted(GetParam().line));
}

std::function<void(Vorun&)> retype(std::string text) {
    return [text](Vorun& v) {
        v.t().key(Key::End);
        v.keys(Key::Backspace, 5);
        v.t().type(text);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, E2eRecordName,
    testing::Values(
        RecordCase{"LowerCaseName", retype("demo1.lmp"), true, "DOOM  -DEVPARM -RECORD DEMO1 "},
        RecordCase{"Untouched", [](Vorun&) {}, false, "DOOM  -DEVPARM "},
        RecordCase{"Emptied", retype(""), false, "DOOM  -DEVPARM "},
        RecordCase{"LowerCasePattern", retype("*.lmp"), true, "DOOM  -DEVPARM -RECORD * "},
        // Typed as UTF-8, kept and capitalised in code page 850, handed on in
        // UTF-8; the euro sign has no place there and is refused with a beep.
        RecordCase{"AccentedName", retype("d\u20ac\u00e9mo.lmp"), true,
                   "DOOM  -DEVPARM -RECORD D\u00c9MO ", 1}),
    [](const testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

struct PickCase {
    const char* name;
    std::function<void(Vorun&)> pick;  // from the main window, back to it
    std::string line;
};
// Named in test listings by its name alone.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class E2ePicker : public testing::TestWithParam<PickCase> {};

TEST_P(E2ePicker, GivesItsSwitch) {
    GameTree tree;
    fill(tree);
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    GetParam().pick(v);
    if (HasFatalFailure()) return;
    EXPECT_EQ(launched(v), quoted(GetParam().line));
}

// The external WAD window: `walk` moves in it (the focus on the file list
// at the end), then `downs` Down keys pick a file.
std::function<void(Vorun&)> add_wad(std::function<void(Vorun&)> walk, int downs) {
    return [=](Vorun& v) {
        v.press("Vorun", "addwad");
        ASSERT_TRUE(v.shown(addfile_window));
        walk(v);
        if (testing::Test::HasFatalFailure()) return;
        v.focus("Addfile", "File1");
        v.keys(Key::Down, downs);
        v.press("Addfile", "addfilefinish");
        ASSERT_TRUE(v.t().wait_for_no_text("External WAD")) << v.screen();
    };
}
void stay(Vorun& v) {
    ASSERT_GE(v.wait_in(addfile_window, "MINE.WAD").first, 0) << v.screen();
}
// Up from the game directory to the root, opened with Enter.
void to_root(Vorun& v) {
    v.focus("Addfile", "Dir1");
    v.t().key(Key::Up);
    v.t().key(Key::Enter);
    ASSERT_GE(v.wait_in(addfile_window, "ROOT.WAD").first, 0) << v.screen();
}
// The root, then its second directory: C:\WADS.
void to_wads(Vorun& v) {
    to_root(v);
    if (testing::Test::HasFatalFailure()) return;
    v.keys(Key::Down, 2);
    v.t().key(Key::Enter);
    ASSERT_GE(v.wait_in(addfile_window, "MYLEVEL.WAD").first, 0) << v.screen();
}

// A value box of the Options window, its picker, `downs` Down keys in the
// file list, and the picker's "Finished" back to the Options window.
std::function<void(Vorun&)> options_picker(std::string box, Window w, std::string list,
                                           std::string finish, int downs, bool stays) {
    return [=](Vorun& v) {
        ASSERT_TRUE(open_options(v));
        v.toggle("Form1", box);
        ASSERT_TRUE(v.shown(w));
        ASSERT_GE(v.wait_in(w, w.form == std::string("Config") ? "ALT.CFG" : "DEMO1.LMP").first, 0)
            << v.screen();
        EXPECT_LT(v.find(w, "MINE.WAD").first, 0) << "only the window's own pattern\n"
                                                  << v.screen();
        v.focus(w.form, list);
        v.keys(Key::Down, downs);
        v.press(w.form, finish);
        ASSERT_TRUE(v.t().wait_for_no_text(w.caption)) << v.screen();
        ASSERT_TRUE(v.shown(options_window));
        const std::string caption = box == "configop" ? "-Config" : "-Playdemo";
        const std::string mark = (stays ? "[X] " : "[ ] ") + caption;
        EXPECT_GE(v.wait_in(options_window, mark).first, 0) << v.screen();
        ASSERT_TRUE(close_options(v));
    };
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, E2ePicker,
    testing::Values(
        PickCase{"DoomWadGivesNoFile", add_wad(stay, 1), "DOOM  -DEVPARM "},
        PickCase{"WadInTheGameDirectory", add_wad(stay, 2),
                 "DOOM -FILE C:\\DOOM\\MINE.WAD  -DEVPARM "},
        PickCase{"WadInAnotherDirectory", add_wad(to_wads, 1),
                 "DOOM -FILE C:\\WADS\\MYLEVEL.WAD  -DEVPARM "},
        PickCase{"WadInTheRoot", add_wad(to_root, 1), "DOOM -FILE C:\\ROOT.WAD  -DEVPARM "},
        PickCase{"NoWadChosen", add_wad(stay, 0), "DOOM  -DEVPARM "},
        PickCase{"ConfigFile",
                 options_picker("configop", config_window, "Configfile", "configfinish", 1, true),
                 "DOOM  -DEVPARM -CONFIG C:\\DOOM\\ALT.CFG "},
        PickCase{"NoConfigFileUnchecks",
                 options_picker("configop", config_window, "Configfile", "configfinish", 0, false),
                 "DOOM  -DEVPARM "},
        PickCase{
            "DemoToPlay",
            options_picker("pPlaydemo", playdemo_window, "playdemofile", "playdemofinish", 1, true),
            "DOOM  -DEVPARM -PLAYDEMO DEMO1 "},
        PickCase{"NoDemoUnchecks",
                 options_picker("pPlaydemo", playdemo_window, "playdemofile", "playdemofinish", 0,
                                false),
                 "DOOM  -DEVPARM "}),
    [](const testing::TestParamInfo<PickCase>& i) { return std::string(i.param.name); });

// Through the bundled interpreter the host game gets the line's words, the
// record name back in UTF-8 and the WAD's DOS path as its host path.
TEST(E2eLaunch, WordsReachTheHostGame) {
    GameTree tree;
    fill(tree);
    tree.file("DOOM/DOOM.EXE",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\n", 0755);
    Vorun v(tree, {.recording = false, .game = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    to_wads(v);
    if (HasFatalFailure()) return;
    v.focus("Addfile", "File1");
    v.t().key(Key::Down);
    v.press("Addfile", "addfilefinish");
    ASSERT_TRUE(v.t().wait_for_no_text("External WAD")) << v.screen();
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "rRecord");
    ASSERT_TRUE(v.shown(record_window));
    retype("d\u00e9mo")(v);
    v.press("Record", "recordfinish");
    ASSERT_TRUE(v.t().wait_for_no_text("Record Demo")) << v.screen();
    ASSERT_TRUE(close_options(v));
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(tree.read("DOOM/args.txt"), "[-FILE]\n[" + tree.host("WADS/MYLEVEL.WAD") +
                                              "]\n[-DEVPARM]\n[-RECORD]\n[D\u00c9MO]\n");
}

// A record name is typed by the user and goes into a line for the
// interpreter: the characters that redirect or pipe are left out of it, so
// the game's output cannot be sent to a file.
TEST(E2eLaunch, RecordNameCannotRedirect) {
    GameTree tree;
    tree.file("DOOM/DOOM.EXE",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\n"
              "echo game-output\n",
              0755);
    Vorun v(tree, {.recording = false, .game = false});
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "rRecord");
    ASSERT_TRUE(v.shown(record_window));
    retype("x>out|more<in")(v);
    v.press("Record", "recordfinish");
    ASSERT_TRUE(v.t().wait_for_no_text("Record Demo")) << v.screen();
    ASSERT_TRUE(close_options(v));
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(tree.read("DOOM/args.txt"), "[-DEVPARM]\n[-RECORD]\n[XOUTMOREIN]\n");
    for (const char* f : {"DOOM/out", "DOOM/OUT", "DOOM/more<in"})
        EXPECT_FALSE(tree.exists(f)) << f;
}

// "Run DOOM" while the demo window is still open with no demo chosen: no
// play-demo switch rather than a broken one.
TEST(E2eLaunch, PlaydemoOpenWithoutFile) {
    GameTree tree;
    fill(tree);
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "pPlaydemo");
    ASSERT_TRUE(v.shown(playdemo_window));
    v.t().key(Key::ShiftF6);  // the demo window to the back: the Options window
    ASSERT_GE(v.wait_in(options_window, "[X] -Playdemo").first, 0) << v.screen();
    v.t().key(Key::ShiftF6);  // and it: the main window in front
    EXPECT_EQ(launched(v), quoted("DOOM  -DEVPARM "));
}

// The demo window's drive and directory lists are disabled: clicks on them
// change nothing, and its file list stays on the game directory.
TEST(E2eLaunch, DemoWindowListsIgnoreClicks) {
    GameTree tree;
    fill(tree);
    tree.file("DEMOS/OTHER.LMP");
    Vorun v(tree, {.more_drives = ";D=" + tree.host("WADS")});
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    v.toggle("Form1", "pPlaydemo");
    ASSERT_TRUE(v.shown(playdemo_window));
    ASSERT_GE(v.wait_in(playdemo_window, "DEMO1.LMP").first, 0) << v.screen();
    auto [r, c] = v.wait_in(playdemo_window, "C:\\");
    ASSERT_GE(r, 0) << v.screen();
    v.t().double_click(r, c + 1);
    ASSERT_TRUE(v.click(playdemo_window, "c:"));
    v.t().wait_quiet();
    EXPECT_LT(v.find(playdemo_window, "d:").first, 0) << "a drop-down opened\n" << v.screen();
    EXPECT_LT(v.find(playdemo_window, "DEMOS").first, 0) << "the root was opened\n" << v.screen();
    EXPECT_GE(v.find(playdemo_window, "DEMO1.LMP").first, 0) << v.screen();
    v.focus("Playdemo", "playdemofile");
    v.t().key(Key::Down);
    v.press("Playdemo", "playdemofinish");
    ASSERT_TRUE(v.t().wait_for_no_text("Select Demo to Play")) << v.screen();
    ASSERT_TRUE(close_options(v));
    EXPECT_EQ(launched(v), quoted("DOOM  -DEVPARM -PLAYDEMO DEMO1 "));
}

// The external WAD window's path label: its text, white on white so that it
// does not show; "" when a cell of it is not so coloured.
std::string path_label(Vorun& v) {
    const int row = addfile_window.row + 1, col = addfile_window.col + 1 + 11;
    v.t().wait_quiet();
    std::string text;
    for (int c = col; c < col + 19; ++c) {
        auto cell = v.t().cell(row, c);
        if (cell.fg != 7 || cell.bg != 7) return "";
        text += cell.text;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A drive whose directory is missing is not ready: Retry asks again for as
// long as it is missing, and goes on once it is there.
TEST(E2eDriveNotReady, RetryUntilReady) {
    GameTree tree;
    fill(tree);
    const std::string d = tree.host("../d");
    Vorun v(tree, {.more_drives = ";D=" + d});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    v.focus("Addfile", "Drive1");
    v.t().key(Key::Down);
    ASSERT_TRUE(v.t().wait_for_text("Disk drive not ready...")) << v.screen();
    EXPECT_TRUE(v.t().contains("ERROR")) << v.screen();
    EXPECT_TRUE(v.t().contains("Retry")) << v.screen();
    EXPECT_TRUE(v.t().contains("Cancel")) << v.screen();
    for (int i = 0; i < 2; ++i) {
        v.t().key(Key::Enter);  // Retry has the focus
        v.t().wait_quiet();
        ASSERT_TRUE(v.t().contains("Disk drive not ready...")) << "Retry " << i << "\n"
                                                               << v.screen();
    }
    tree.file("../d/DISK.WAD");
    v.t().key(Key::Enter);
    ASSERT_TRUE(v.t().wait_for_no_text("Disk drive not ready...")) << v.screen();
    ASSERT_GE(v.wait_in(addfile_window, "DISK.WAD").first, 0) << v.screen();
    EXPECT_LT(v.find(addfile_window, "MINE.WAD").first, 0) << v.screen();
    v.focus("Addfile", "File1");
    v.t().key(Key::Down);
    v.press("Addfile", "addfilefinish");
    ASSERT_TRUE(v.t().wait_for_no_text("External WAD")) << v.screen();
    EXPECT_EQ(launched(v), quoted("DOOM -FILE D:\\DISK.WAD  -DEVPARM "));
}

// Cancel goes back to the drive of the last good directory, on that drive's
// current directory rather than the one browsed to; the window stays usable.
TEST(E2eDriveNotReady, CancelGoesBack) {
    GameTree tree;
    fill(tree);
    Vorun v(tree, {.more_drives = ";D=" + tree.host("../missing")});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    to_wads(v);
    if (HasFatalFailure()) return;
    EXPECT_EQ(path_label(v), "C:\\WADS");
    v.focus("Addfile", "Drive1");
    v.t().key(Key::Down);
    ASSERT_TRUE(v.t().wait_for_text("Disk drive not ready...")) << v.screen();
    v.t().key(Key::Enter);
    v.t().wait_quiet();
    ASSERT_TRUE(v.t().contains("Disk drive not ready...")) << v.screen();
    v.t().key(Key::Escape);  // Cancel
    ASSERT_TRUE(v.t().wait_for_no_text("Disk drive not ready...")) << v.screen();
    ASSERT_GE(v.wait_in(addfile_window, "MINE.WAD").first, 0) << v.screen();
    EXPECT_GE(v.find(addfile_window, "c:").first, 0) << v.screen();
    EXPECT_LT(v.find(addfile_window, "MYLEVEL.WAD").first, 0) << v.screen();
    EXPECT_EQ(path_label(v), "C:\\DOOM");
    v.focus("Addfile", "File1");
    v.keys(Key::Down, 2);
    v.press("Addfile", "addfilefinish");
    ASSERT_TRUE(v.t().wait_for_no_text("External WAD")) << v.screen();
    EXPECT_EQ(launched(v), quoted("DOOM -FILE C:\\DOOM\\MINE.WAD  -DEVPARM "));
}

// Every box of the Options window on, each value window answered: the line
// passes 124 characters and the program ends with the toolkit's report,
// nothing run.
TEST(E2eLaunch, EverySwitchOn) {
    GameTree tree;
    fill(tree);
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(open_options(v));
    // Each value box opens its window, which hands the focus back when done.
    const std::map<std::string, std::function<void()>> answer = {
        {"configop",
         [&] {
             ASSERT_TRUE(v.shown(config_window));
             v.t().key(Key::Down);
             v.press("Config", "configfinish");
         }},
        {"Loadgame",
         [&] {
             ASSERT_TRUE(v.shown(ldgame_window));
             v.press("Ldgame", "finishldgame");
         }},
        {"Net",
         [&] {
             ASSERT_TRUE(v.shown(netplay_window));
             v.press("Netplay", "netplayfinish");
         }},
        {"pPlaydemo",
         [&] {
             ASSERT_TRUE(v.shown(playdemo_window));
             v.t().key(Key::Down);
             v.press("Playdemo", "playdemofinish");
         }},
        {"rRecord",
         [&] {
             ASSERT_TRUE(v.shown(record_window));
             retype("demo1")(v);
             v.press("Record", "recordfinish");
         }},
        {"turboe",
         [&] {
             ASSERT_TRUE(v.shown(turbo_window));
             v.press("Turbo", "doneturbo");
         }},
    };
    for (const auto& box : tab_orders().at("Form1")) {
        if (box == "Finishoption" || box == "devparm") continue;
        v.toggle("Form1", box);
        if (auto a = answer.find(box); a != answer.end()) {
            a->second();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(v.shown(options_window)) << box;
        }
    }
    ASSERT_TRUE(v.t().wait_until([&] {
        int checked = 0;
        for (int r = options_window.row; r < options_window.row + options_window.height; ++r) {
            for (std::size_t at = 0; (at = v.t().row(r).find("[X]", at)) != std::string::npos;
                 ++at) {
                ++checked;
            }
        }
        return checked == 19;
    })) << v.screen();
    ASSERT_TRUE(close_options(v));
    v.press("Vorun", "Command1");
    ASSERT_TRUE(v.t().wait_for_text("Illegal function call")) << v.screen();
    EXPECT_TRUE(v.t().contains("Press any key to return to system")) << v.screen();
    v.t().key(Key::Enter);
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 1);
    EXPECT_TRUE(v.later_calls().empty());
}

}  // namespace
}  // namespace launcher_test

namespace launcher_test {
namespace {

// Whether `text` stands highlighted in the focused list of the window.
bool marked(Vorun& v, const Window& w, const std::string& text) {
    return v.t().wait_until([&] {
        auto [r, c] = v.find(w, text);
        return r >= 0 && v.t().cell(r, c).bg == 2;
    });
}

// Typing in the External WAD window's file list, in a real terminal: the
// letters typed in a row spell a name's beginning, a letter alone after a
// pause goes to the next name with it, and one that no name begins with
// beeps. "Run DOOM" gets the file found.
TEST(E2eTyping, LettersFindAFileInThePicker) {
    GameTree tree;
    fill(tree);
    for (const char* f : {"DOOM/MAP01.WAD", "DOOM/MAP02.WAD", "DOOM/MEGA.WAD"}) tree.file(f);
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    ASSERT_GE(v.wait_in(addfile_window, "MINE.WAD").first, 0) << v.screen();
    v.focus("Addfile", "File1");
    v.t().type("map02");
    ASSERT_TRUE(marked(v, addfile_window, "MAP02.WAD")) << v.screen();
    std::this_thread::sleep_for(1100ms);
    v.t().type("M");
    ASSERT_TRUE(marked(v, addfile_window, "MEGA.WAD")) << v.screen();
    std::this_thread::sleep_for(1100ms);
    const int bells = v.t().bells();
    v.t().type("q");
    EXPECT_TRUE(v.t().wait_until([&] { return v.t().bells() == bells + 1; })) << v.screen();
    EXPECT_TRUE(marked(v, addfile_window, "MEGA.WAD")) << v.screen();
    v.press("Addfile", "addfilefinish");
    ASSERT_TRUE(v.t().wait_for_no_text("External WAD")) << v.screen();
    EXPECT_EQ(launched(v), quoted("DOOM -FILE C:\\DOOM\\MEGA.WAD  -DEVPARM "));
}

}  // namespace
}  // namespace launcher_test
