// SPDX-License-Identifier: GPL-2.0-or-later
// The forms toolkit as the windows' modules see it: form and control
// definitions as data, and forms and controls found by name.
//
//   forms::control("Form1", "devparm").set_value(1);   // raises devparm's click
//   forms::form("Turbo").show();
//
// Names match without regard to case. Using a form that is not loaded loads
// it, hidden, running its load handler once; forms are never unloaded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/error.h"

namespace forms {

using dos::ErrorCode;
using dos::RuntimeError;

class Form;
class Control;

enum class Kind {
    CommandButton,
    CheckBox,
    OptionButton,  // one group per form
    Label,
    ListBox,
    PictureBox,    // holds labels
    TextBox,
    HScrollBar,
    VScrollBar,
    DriveList,
    DirList,
    FileList,
};

enum class Align { Left, Right, Center };

using Handler = std::function<void()>;

// One row of a window's control table. Rows state what differs from these
// defaults, with designated initialisers in this order.
struct ControlDef {
    Kind kind = Kind::Label;
    std::string name{};
    int row = 0, col = 0;            // top left, inside the form (or the container)
    int height = 1, width = 1;
    std::string caption{};           // button, check box, option button, label
    int tab_index = 0;
    int bg = 7, fg = 0;
    std::string container{};         // the picture box that holds it; "" the form
    bool visible = true;
    bool enabled = true;
    std::optional<bool> tab_stop{};  // default: every kind but labels
    int value = 0;                   // check box 0/1/2; option button -1/0; scroll bar
    int min = 0, max = 32767;        // scroll bar
    int small_change = 1, large_change = 1;
    std::string text{};              // text box
    std::string pattern = "*.*";     // file list
    bool bare_names = false;         // file list: no -NAME or @NAME (file_list.h)
    Align align = Align::Left;       // label
    int border_style = 0;            // label, picture box, text box: 1 single line
    int mouse_pointer = 0;
    Handler click{};                 // command button, check box, option button
    Handler change{};                // scroll bar, drive list, directory list
};

// One window: its own row of the table, its controls, its load handler.
struct FormDef {
    std::string name{};
    int row = 0, col = 0;            // top left on the screen
    int height = 3, width = 3;       // with the frame
    std::string caption{};
    int border_style = 3;            // 3: fixed double-line frame with a title bar
    int bg = 7, fg = 0;
    bool visible = false;            // marked visible at design time
    int mouse_pointer = 0;
    std::vector<ControlDef> controls{};
    Handler load{};
};

// The form of that name, loaded (hidden) on first use. An unknown name is a
// run-time error.
Form& form(std::string_view name);
// A control by form and control name, loading the form on first use.
Control& control(std::string_view form_name, std::string_view control_name);

// The modal message box. Sets: 0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore;
// 3 Yes, No, Cancel; 4 Yes, No; 5 Retry, Cancel. Returns 1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No. It runs the toolkit's only
// nested loop and returns inside the handler that called it.
enum : int {
    mb_ok = 0,
    mb_ok_cancel = 1,
    mb_abort_retry_ignore = 2,
    mb_yes_no_cancel = 3,
    mb_yes_no = 4,
    mb_retry_cancel = 5
};
enum : int { id_ok = 1, id_cancel = 2, id_retry = 4, id_yes = 6, id_no = 7 };
int msgbox(const std::string& text, int buttons, const std::string& title);

// The colour panel: 5 desktop background, 6 desktop foreground, 7 desktop
// fill character (0 the screen's current contents, 176, 219), 16 and 17 the
// background and foreground of the active window's title bar.
void colour_panel(int index, int value);

// Take every window off the screen, and bring back those that were visible.
void hide_all();
void show_all();

// End the program now, with this exit status. Does not return.
[[noreturn]] void end_program(int status = 0);

}  // namespace forms
