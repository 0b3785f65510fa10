// SPDX-License-Identifier: GPL-2.0-or-later
// A gallery of the toolkit's controls, run in a real terminal: two
// overlapping windows with one control of every kind. Each event writes what
// happened into the "echo" label at the top of the Gallery window, so that a
// test reading the screen sees which control got a key or a click.
#include <cstdio>
#include <string>

#include "forms/app.h"
#include "forms/control.h"
#include "terminal/curses_backend.h"
#include "forms/form.h"

namespace {

using forms::Kind;

// Looks the label up by form and control name on each call, so both names must match the
// definition in gallery(). The caption is replaced rather than appended to, so only the latest
// event can be read. The label is 46 columns wide.
void echo(const std::string& what) {
    forms::control("Gallery", "echo").set_caption(what);
}

// The counter is static and is raised before it is printed: the first press echoes 1, the second
// 2, until the process ends.
void btnPress_click() {
    static int presses = 0;
    echo("Press clicked " + std::to_string(++presses));
}

// Reads both controls at the moment of the click. With "Ana" typed and the second map selected it
// echoes "name=Ana map=E1M2"; an untouched text box gives an empty name.
void btnShow_click() {
    echo("name=" + forms::control("Gallery", "txtName").text() +
         " map=" + forms::control("Gallery", "lstMaps").text());
}

// msgbox returns only once the box is answered, so the echo still belongs to the same click.
// Escape echoes "answer 2", and Enter on the focused Yes echoes "answer 6".
void btnAsk_click() {
    int answer = forms::msgbox("Proceed?", forms::mb_yes_no_cancel, "Question");
    echo("answer " + std::to_string(answer));
}

// Nothing in the demo catches this. The error ends the loop, run() returns 1, and the report that
// names btnFail_Click is left for main() to print.
void btnFail_click() {
    throw forms::RuntimeError(forms::ErrorCode::IllegalFunctionCall);
}

void btnFiles_click() {
    forms::form("Files").show();
}

void btnQuit_click() {
    forms::end_program(0);
}

void chkSound_click() {
    echo("Sound value " + std::to_string(forms::control("Gallery", "chkSound").value()));
}

// An arrow key that moves the selection raises this event too, not just the mouse: Down on Easy
// echoes "Hard selected".
void optEasy_click() {
    echo("Easy selected");
}
void optHard_click() {
    echo("Hard selected");
}

void hsbSpeed_change() {
    echo("Speed " + std::to_string(forms::control("Gallery", "hsbSpeed").value()));
}

void vsbLevel_change() {
    echo("Level " + std::to_string(forms::control("Gallery", "vsbLevel").value()));
}

// Runs before the Gallery is first drawn. The list gets its nine entries here, E1M1 to E1M9, as
// the definition gives it none. Files is shown first, so the Gallery, shown after this returns,
// comes up in front of it.
void Gallery_load() {
    forms::colour_panel(16, 4);  // active title bar: yellow on red
    forms::colour_panel(17, 14);
    auto& maps = forms::control("Gallery", "lstMaps");
    for (int m = 1; m <= 9; ++m) maps.add_item("E1M" + std::to_string(m));
    forms::form("Files").show();
}

// First link of a chain: the drive goes to the directory list, whose own change handler passes the
// path on to the file list.
void drvList_change() {
    echo("drive " + forms::control("Files", "drvList").drive());
    forms::control("Files", "dirList").set_path(forms::control("Files", "drvList").drive());
}

void dirList_change() {
    // One copy of the path serves the file list, the label and the echo, so the three agree.
    const std::string path = forms::control("Files", "dirList").path();
    forms::control("Files", "filList").set_path(path);
    forms::control("Files", "lblPath").set_caption(path);
    echo("dir " + path);
}

void btnDone_click() {
    forms::form("Files").hide();
}

// Positions count from the window's inside, which starts at screen row 2, column 2: btnPress at
// row 2, column 1 has its corner at screen (4, 3). lblInfo counts from the inside of picInfo
// instead. forms_test.cpp clicks fixed screen cells and counts Tab presses, so moving a control or
// changing a tab_index means changing the tests as well.
forms::FormDef gallery() {
    // clang-format off
    return {
        .name = "Gallery", .row = 1, .col = 1, .height = 22, .width = 50, .caption = "Gallery", .visible = true,
        .controls = {
            {.kind = Kind::Label,         .name = "echo",     .row = 0,  .col = 1,  .height = 1, .width = 46, .caption = "ready"},
            {.kind = Kind::CommandButton, .name = "btnPress", .row = 2,  .col = 1,  .height = 3, .width = 12, .caption = "Press", .tab_index = 0, .click = btnPress_click},
            {.kind = Kind::CommandButton, .name = "btnShow",  .row = 2,  .col = 14, .height = 3, .width = 10, .caption = "Show",  .tab_index = 1, .click = btnShow_click},
            {.kind = Kind::CommandButton, .name = "btnAsk",   .row = 2,  .col = 25, .height = 3, .width = 9,  .caption = "Ask",   .tab_index = 2, .click = btnAsk_click},
            {.kind = Kind::CommandButton, .name = "btnFail",  .row = 2,  .col = 35, .height = 3, .width = 10, .caption = "Fail",  .tab_index = 3, .click = btnFail_click},
            {.kind = Kind::CheckBox,      .name = "chkSound", .row = 6,  .col = 1,  .height = 1, .width = 14, .caption = "Sound",  .tab_index = 4, .click = chkSound_click},
            {.kind = Kind::OptionButton,  .name = "optEasy",  .row = 6,  .col = 17, .height = 1, .width = 10, .caption = "Easy",   .tab_index = 5, .value = -1, .click = optEasy_click},
            {.kind = Kind::OptionButton,  .name = "optHard",  .row = 6,  .col = 28, .height = 1, .width = 10, .caption = "Hard",   .tab_index = 6, .click = optHard_click},
            {.kind = Kind::TextBox,       .name = "txtName",  .row = 8,  .col = 1,  .height = 1, .width = 20, .tab_index = 7, .bg = 0, .fg = 7},
            {.kind = Kind::HScrollBar,    .name = "hsbSpeed", .row = 10, .col = 1,  .height = 1, .width = 20, .tab_index = 8, .min = 0, .max = 10, .small_change = 1, .large_change = 5, .change = hsbSpeed_change},
            {.kind = Kind::ListBox,       .name = "lstMaps",  .row = 12, .col = 1,  .height = 5, .width = 14, .tab_index = 9, .bg = 0, .fg = 7},
            {.kind = Kind::VScrollBar,    .name = "vsbLevel", .row = 12, .col = 17, .height = 5, .width = 1,  .tab_index = 10, .value = 1, .min = 1, .max = 5, .small_change = 1, .large_change = 2, .change = vsbLevel_change},
            {.kind = Kind::PictureBox,    .name = "picInfo",  .row = 12, .col = 20, .height = 3, .width = 20, .tab_index = 11, .border_style = 1},
            {.kind = Kind::Label,         .name = "lblInfo",  .row = 1,  .col = 1,  .height = 1, .width = 16, .caption = "in a picture", .container = "picInfo"},
            {.kind = Kind::CommandButton, .name = "btnFiles", .row = 17, .col = 1,  .height = 3, .width = 12, .caption = "Files", .tab_index = 12, .click = btnFiles_click},
            {.kind = Kind::CommandButton, .name = "btnQuit",  .row = 17, .col = 14, .height = 3, .width = 10, .caption = "Quit",  .tab_index = 13, .click = btnQuit_click},
        },
        .load = Gallery_load,
    };
    // clang-format on
}

// Not marked visible, so it appears only through show(). It covers columns 40 to 77 and the
// Gallery ends at column 50, which gives the overlap the window-order tests rely on.
forms::FormDef files() {
    // clang-format off
    return {
        .name = "Files", .row = 6, .col = 40, .height = 16, .width = 38, .caption = "Files",
        .controls = {
            {.kind = Kind::Label,         .name = "lblPath", .row = 0,  .col = 1,  .height = 1, .width = 34},
            {.kind = Kind::DriveList,     .name = "drvList", .row = 1,  .col = 1,  .height = 1, .width = 16, .tab_index = 0, .change = drvList_change},
            {.kind = Kind::DirList,       .name = "dirList", .row = 3,  .col = 1,  .height = 6, .width = 16, .tab_index = 1, .change = dirList_change},
            {.kind = Kind::FileList,      .name = "filList", .row = 3,  .col = 18, .height = 6, .width = 16, .tab_index = 2},
            {.kind = Kind::CommandButton, .name = "btnDone", .row = 10, .col = 1,  .height = 3, .width = 12, .caption = "Done", .tab_index = 3, .click = btnDone_click},
        },
    };
    // clang-format on
}

}  // namespace

int main() {
    // Declared before the app that uses it, and therefore destroyed after it.
    terminal::CursesBackend backend;
    forms::App app(backend);
    // Both forms must be defined before run(), because Gallery_load already asks for Files.
    app.define(gallery());
    app.define(files());
    // Blocks until the program ends. The status is the one given to end_program, 1 after an
    // untrapped error, or 128 plus the signal number.
    const int status = app.run("Gallery");
    // Has to come before the report is written: text sent while the toolkit still holds the screen
    // would not stay in the user's terminal.
    backend.close();
    if (!app.report().empty()) std::fputs((app.report() + "\n").c_str(), stderr);
    return status;
}
