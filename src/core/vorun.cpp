// SPDX-License-Identifier: GPL-2.0-or-later
// Module vorun: the main window, and the start of the program in its load
// handler.
#include <string>

#include "core/launch.h"
#include "core/skill_table.h"
#include "core/vorun.h"
#include "dos/drives.h"
#include "dos/dir_lock.h"
#include "dos/error.h"
#include "dos/seqfile.h"
#include "dos/shell.h"
#include "dos/terminal.h"
#include "forms/control.h"
#include "forms/form.h"

namespace vorun {
namespace {

using forms::Kind;

// The game-presence test: DOOM.EXE's bare listing through the interpreter
// into 184vrls.tmp, its first eight characters read back, the file deleted
// whatever happens. Programs started at once in one directory take turns at
// it, so that none reads or deletes another's listing; the turn ends with the
// delete. Its look-ups in the game directory (the host name of 184vrls.tmp,
// DIR's pattern, DEL's) share one read of it, made inside the turn.
std::string listed_game() {
    const dos::DirectoryLock one_at_a_time(".");
    dos::LookupScope one_read;
    std::string listed;
    try {
        dos::shell("dir doom.exe /b > 184vrls.tmp");
        dos::open_input("184vrls.tmp", 1);
        if (!dos::eof(1)) listed = dos::input(8, 1);
    } catch (const dos::RuntimeError&) {
        // Whatever went wrong ends the program with the error's report, but
        // the temporary file goes whatever the outcome.
        dos::close_all();
        try {
            dos::shell("del 184vrls.tmp");
        } catch (const dos::RuntimeError&) {
            // The first error is the one to report.
        }
        throw;
    }
    dos::close_all();
    dos::shell("del 184vrls.tmp");
    return listed;
}

// Tests that DOOM.EXE is in the current directory, then greets the user with
// the About window. The listing must begin with exactly "DOOM.EXE".
void Form_load() {
    forms::colour_panel(7, 0);
    forms::colour_panel(16, 4);
    forms::colour_panel(17, 15);

    if (listed_game() != "DOOM.EXE") {
        dos::beep();
        forms::msgbox("! DOOM.EXE not found in current directory", forms::mb_ok, "No DOOM!");
        forms::end_program(0);
    }

    forms::colour_panel(7, 176);
    forms::colour_panel(6, 4);
    forms::colour_panel(5, 0);
    forms::colour_panel(16, 4);
    forms::colour_panel(17, 15);

    forms::form("Vorun").hide();
    forms::form("About").show();

    forms::Control& skills = forms::control("Skill", "LSTLEVEL");
    for (std::size_t i = 0; i < skill_names.size(); ++i) {
        skills.add_item(std::string(skill_names[i]), static_cast<int>(i));
    }
    forms::control("Addfile", "FILE1").set_pattern("*.WAD");
}

void Command2_click() {
    if (forms::msgbox("! EXIT Vorun?", forms::mb_ok_cancel, "Termination") == forms::id_ok) {
        forms::end_program(0);
    }
}

// The windows come back as they were, whatever the setup program did.
void runsetup_click() {
    forms::hide_all();
    dos::shell("SETUP.EXE", dos::Echo::Prompt);
    forms::show_all();
}

void Command3_click() {
    forms::form("Form1").show();
}
void Command4_click() {
    forms::form("Map").show();
}
void Selectskill_click() {
    forms::form("Skill").show();
}

void addwad_click() {
    forms::control("Addfile", "LABEL2").set_caption(forms::control("Addfile", "DIR1").path());
    forms::form("Addfile").show();
}

}  // namespace

forms::FormDef vorun_form() {
    constexpr Kind button = Kind::CommandButton;
    // clang-format off
    return {
        .name = "Vorun", .row = 3, .col = 13, .height = 18, .width = 55, .caption = "Vorun", .fg = 4, .visible = true, .mouse_pointer = 4,
        .controls = {
            {.kind = button,          .name = "Command1",    .row = 4,  .col = 4,  .height = 3, .width = 22, .caption = "Run DOOM",  .tab_index = 0, .mouse_pointer = 4, .click = Command1_click},
            {.kind = button,          .name = "Command2",    .row = 13, .col = 15, .height = 3, .width = 22, .caption = "Exit",      .tab_index = 1, .mouse_pointer = 4, .click = Command2_click},
            {.kind = Kind::PictureBox, .name = "Picture1",   .row = 0,  .col = 3,  .height = 4, .width = 47, .tab_index = 2, .border_style = 1},
            {.kind = Kind::Label,     .name = "Label1",      .row = 0,  .col = 9,  .height = 1, .width = 27, .caption = "Vorun v2.1.z Startup Module", .tab_index = 3, .fg = 4, .container = "Picture1"},
            {.kind = Kind::Label,     .name = "Label4",      .row = 1,  .col = 10, .height = 1, .width = 25, .caption = "Set up and launch DOOM",      .tab_index = 4, .fg = 1, .container = "Picture1"},
            {.kind = button,          .name = "Command3",    .row = 7,  .col = 27, .height = 3, .width = 22, .caption = "Options",   .tab_index = 5, .click = Command3_click},
            {.kind = button,          .name = "Command4",    .row = 10, .col = 4,  .height = 3, .width = 22, .caption = "Map",       .tab_index = 6, .click = Command4_click},
            {.kind = button,          .name = "runsetup",    .row = 4,  .col = 27, .height = 3, .width = 22, .caption = "Run Setup", .tab_index = 7, .click = runsetup_click},
            {.kind = button,          .name = "Selectskill", .row = 10, .col = 27, .height = 3, .width = 22, .caption = "Skill",     .tab_index = 8, .click = Selectskill_click},
            {.kind = button,          .name = "addwad",      .row = 7,  .col = 4,  .height = 3, .width = 22, .caption = "Add PWAD",  .tab_index = 9, .click = addwad_click},
        },
        .load = Form_load,
    };
    // clang-format on
}

}  // namespace vorun
