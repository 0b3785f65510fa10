// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/make_control.h"

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/dir_list.h"
#include "forms/drive_list.h"
#include "forms/file_list.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/option_button.h"
#include "forms/picture_box.h"
#include "forms/scroll_bar.h"
#include "forms/text_box.h"

namespace forms {

// Builds the control object that matches a definition's kind and hands it to the caller, who owns
// it. The form and the whole definition go unchanged to the constructor of the chosen class. The
// switch has no default, so a compiler that warns about unhandled enumerators points here when a
// kind is added.
std::unique_ptr<Control> make_control(Form& form, const ControlDef& def) {
    switch (def.kind) {
        case Kind::CommandButton:
            return std::make_unique<CommandButton>(form, def);
        case Kind::CheckBox:
            return std::make_unique<CheckBox>(form, def);
        case Kind::OptionButton:
            return std::make_unique<OptionButton>(form, def);
        case Kind::Label:
            return std::make_unique<Label>(form, def);
        case Kind::ListBox:
            return std::make_unique<ListBox>(form, def);
        case Kind::PictureBox:
            return std::make_unique<PictureBox>(form, def);
        case Kind::TextBox:
            return std::make_unique<TextBox>(form, def);
        case Kind::HScrollBar:
        // Both directions share one class, which can still tell them apart by def.kind.
        case Kind::VScrollBar:
            return std::make_unique<ScrollBar>(form, def);
        case Kind::DriveList:
            return std::make_unique<DriveList>(form, def);
        case Kind::DirList:
            return std::make_unique<DirList>(form, def);
        case Kind::FileList:
            return std::make_unique<FileList>(form, def);
    }
    // Reached only by a kind outside the cases above; throwing means the caller never gets a null
    // pointer.
    throw RuntimeError(ErrorCode::IllegalFunctionCall);
}

}  // namespace forms
