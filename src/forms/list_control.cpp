// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/list_control.h"

#include "forms/app.h"

namespace forms {

// Connects a control to its ListView. Each function calls fill() first, so a list that reads its
// entries late has them before view_ is used.
int ListControl::list_count() const {
    fill();
    return view_.count();
}

std::string ListControl::list(int index) const {
    fill();
    if (index < 0 || index >= view_.count()) return "";
    return view_.entries[index];
}

int ListControl::list_index() const {
    fill();
    return view_.index;
}

void ListControl::set_list_index(int index) {
    fill();
    // -1 is accepted and clears the selection; on an empty list it is the only valid index.
    if (index < -1 || index >= view_.count()) throw RuntimeError(ErrorCode::InvalidPropertyValue);
    view_.index = index;
    view_.reveal(ListView::rows_of(height(), width()));
}

void ListControl::draw(Canvas& canvas, bool focused) const {
    fill();
    view_.draw(canvas, list_colours(fg(), bg(), enabled(), focused));
}

bool ListControl::key(const Input& in) {
    fill();
    if (!enabled()) return false;
    // Search letters go to the type-ahead and other input to the view, which moves the highlight
    // and scrolls by itself.
    if (!is_search_letter(in)) return view_.key(in, height(), width());
    const auto name = [this](int i) { return search_text(i); };
    if (const auto to = search_.go(in.ch, App::current().now(), view_.index, view_.count(), name)) {
        view_.index = *to;
        view_.reveal(ListView::rows_of(height(), width()));
    }
    // A letter counts as used even when no entry matches, so it does not go on to the form.
    return true;
}

void ListControl::click(int row, int col, int clicks) {
    (void)clicks;
    fill();
    if (enabled()) view_.click(row, col, height(), width());
}

void ListControl::wheel(int steps) {
    fill();
    view_.wheel(steps, ListView::rows_of(height(), width()));
}

}  // namespace forms
