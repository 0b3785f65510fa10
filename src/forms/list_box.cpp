// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/list_box.h"

namespace forms {

// Edits a list's entries while keeping the selection on the same entry as others come and go
// around it.
std::string ListBox::text() const {
    return view_.index >= 0 ? view_.entries[view_.index] : "";
}

void ListBox::add_item(std::string item, int index) {
    if (index == -1) index = view_.count();
    if (index < 0 || index > view_.count()) throw RuntimeError(ErrorCode::IllegalFunctionCall);
    view_.entries.insert(view_.entries.begin() + index, std::move(item));
    // An entry put at or before the selected one pushes it down: with 2 selected, inserting at 2
    // makes it 3.
    if (view_.index >= index) ++view_.index;
}

void ListBox::remove_item(int index) {
    if (index < 0 || index >= view_.count()) throw RuntimeError(ErrorCode::IllegalFunctionCall);
    view_.entries.erase(view_.entries.begin() + index);
    if (view_.index == index) {
        // Removing the selected entry selects nothing, rather than its neighbour.
        view_.index = -1;
    } else if (view_.index > index) {
        --view_.index;
    }
}

void ListBox::clear() {
    view_.entries.clear();
    view_.index = -1;
    view_.top = 0;
}

}  // namespace forms
