// SPDX-License-Identifier: GPL-2.0-or-later
// Module option: the Options window, Form1. One check box per game switch;
// six of them open the window in which their value is chosen.
#include "forms/control.h"
#include "forms/form.h"
#include "options/options.h"

namespace options {
namespace {

using forms::Kind;

// Hides Form1 without touching a box, so each check box keeps its value for later reading. No
// other window is shown from here, whereas doneturbo_click and playdemofinish_click bring Form1
// back themselves.
void Finishoption_click() {
    forms::form("Form1").hide();
}

// Unchecking asks first; No checks the box again, and that nested click finds
// it checked and does nothing.
void devparm_click() {
    forms::Control& devparm = forms::control("Form1", "devparm");
    // The box already holds its new value when the handler runs, so 1 means this click checked it.
    // The form starts devparm at 1, so the user's first click is an uncheck and gets the question.
    if (devparm.value() == 1) return;
    const int answer = forms::msgbox(
        "Turning -DEVPARM off will prevent many other commnad line options from working.  "
        "Do it anyway?",
        forms::mb_yes_no, "Are you sure?");
    // Any answer other than Yes restores the check. Setting 1 runs this handler again before
    // set_value returns, and the test above ends that inner run, so the question is not asked
    // twice.
    if (answer != forms::id_yes) devparm.set_value(1);
}

// The openers set their window up on every click, checked or not, and show it
// only when the click left the box checked.
void show_if_checked(const char* box, const char* window) {
    // The box is looked up on Form1 whatever window is to be opened. A value of 0 leaves the
    // window as it is: unchecking neither hides it nor resets its controls.
    if (forms::control("Form1", box).value() == 1) forms::form(window).show();
}

void turboe_click() {
    show_if_checked("turboe", "Turbo");
}

void configop_click() {
    forms::control("Config", "CONFIGFILE").set_pattern("*.CFG");
    // The label is a copy of the directory list's path at this click, so it must be refreshed
    // before the window is shown.
    forms::control("Config", "LABEL2").set_caption(forms::control("Config", "CONFIGDIREC").path());
    show_if_checked("configop", "Config");
}

void Loadgame_click() {
    show_if_checked("Loadgame", "Ldgame");
}

// The player count lives in Netplay's scroll bar and is not reset here, so checking the box again
// shows the count chosen before.
void Net_click() {
    show_if_checked("Net", "Netplay");
}

// playdemofinish_click sets this box to 0 when no file was chosen. The click that follows runs
// this handler again, which finds 0 and does not reopen Playdemo.
void pPlaydemo_click() {
    // These names differ in case from those in playdemo_form (playdemodir, Label2), so the lines
    // rely on a lookup that ignores case.
    forms::control("Playdemo", "LABEL2")
        .set_caption(forms::control("Playdemo", "PLAYDEMODIR").path());
    forms::control("Playdemo", "PLAYDEMOFILE").set_pattern("*.LMP");
    show_if_checked("pPlaydemo", "Playdemo");
}

// Only the reference list is prepared. The name typed in recordtext is left alone, so it is still
// there when the box is checked again.
void rRecord_click() {
    forms::control("Record", "RECORDFILE").set_pattern("*.LMP");
    show_if_checked("rRecord", "Record");
}

}  // namespace

// The handlers find boxes by the names given here, so a rename must be made in both places. Boxes
// without a click handler simply hold their value. Tab order does not follow the rows: devparm, on
// row 4, comes before altdeath on row 1.
forms::FormDef option_form() {
    constexpr Kind box = Kind::CheckBox;
    // clang-format off
    return {
        .name = "Form1", .row = 7, .col = 31, .height = 17, .width = 41, .caption = "Options",
        .controls = {
            {.kind = Kind::CommandButton, .name = "Finishoption", .row = 12, .col = 2, .height = 3, .width = 35, .caption = "Finished", .tab_index = 0, .click = Finishoption_click},
            {.kind = box, .name = "devparm",    .row = 4,  .col = 2,  .width = 15, .caption = "-Devparm",     .tab_index = 1,  .value = 1, .click = devparm_click},
            {.kind = box, .name = "configop",   .row = 2,  .col = 2,  .width = 16, .caption = "-Config",      .tab_index = 2,  .click = configop_click},
            {.kind = box, .name = "altdeath",   .row = 1,  .col = 2,  .width = 16, .caption = "-Altdeath",    .tab_index = 3},
            {.kind = box, .name = "deathmatch", .row = 3,  .col = 2,  .width = 16, .caption = "-Deathmatch",  .tab_index = 4},
            {.kind = box, .name = "Fast",       .row = 5,  .col = 2,  .width = 16, .caption = "-Fast",        .tab_index = 5},
            {.kind = box, .name = "Useleft",    .row = 6,  .col = 2,  .width = 16, .caption = "-Left",        .tab_index = 6},
            {.kind = box, .name = "Loadgame",   .row = 7,  .col = 2,  .width = 16, .caption = "-Loadgame",    .tab_index = 7,  .click = Loadgame_click},
            {.kind = box, .name = "Net",        .row = 8,  .col = 2,  .width = 16, .caption = "-Net",         .tab_index = 8,  .click = Net_click},
            {.kind = box, .name = "Nojoy",      .row = 9,  .col = 2,  .width = 16, .caption = "-Nojoy",       .tab_index = 9},
            {.kind = box, .name = "Nomonsters", .row = 10, .col = 2,  .width = 16, .caption = "-Nomonsters",  .tab_index = 10},
            {.kind = box, .name = "Nomouse",    .row = 1,  .col = 20, .width = 18, .caption = "-Nomouse",     .tab_index = 11},
            {.kind = box, .name = "Nomusic",    .row = 2,  .col = 20, .width = 18, .caption = "-Nomusic",     .tab_index = 12},
            {.kind = box, .name = "Nosfx",      .row = 3,  .col = 20, .width = 18, .caption = "-Nosfx",       .tab_index = 13},
            {.kind = box, .name = "Nosound",    .row = 4,  .col = 20, .width = 18, .caption = "-Nosound",     .tab_index = 14},
            {.kind = box, .name = "pPlaydemo",  .row = 5,  .col = 20, .width = 18, .caption = "-Playdemo",    .tab_index = 15, .click = pPlaydemo_click},
            {.kind = box, .name = "rRecord",    .row = 6,  .col = 20, .width = 18, .caption = "-Record",      .tab_index = 16, .click = rRecord_click},
            {.kind = box, .name = "Respawn",    .row = 7,  .col = 20, .width = 18, .caption = "-Respawn",     .tab_index = 17},
            {.kind = box, .name = "Right",      .row = 8,  .col = 20, .width = 18, .caption = "-Right",       .tab_index = 18},
            {.kind = box, .name = "turboe",     .row = 9,  .col = 20, .width = 18, .caption = "-Turbo",       .tab_index = 19, .click = turboe_click},
        },
    };
    // clang-format on
}

}  // namespace options
