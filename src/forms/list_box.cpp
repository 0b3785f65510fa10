#include "forms/list_box.h"

namespace forms {

ListBox::ListBox(Form& form, const ControlDef& def) : Control(form, def) {}

std::string ListBox::text() const {
    return view_.index >= 0 ? view_.entries[view_.index] : "";
}

int ListBox::list_count() const {
    return view_.count();
}

std::string ListBox::list(int index) const {
    if (index < 0 || index >= view_.count()) return "";
    return view_.entries[index];
}

int ListBox::list_index() const {
    return view_.index;
}

void ListBox::set_list_index(int index) {
    if (index < -1 || index >= view_.count()) throw RuntimeError(ErrorCode::InvalidPropertyValue);
    view_.index = index;
    view_.reveal(ListView::rows_of(height(), width()));
}

void ListBox::add_item(std::string item, int index) {
    if (index == -1) index = view_.count();
    if (index < 0 || index > view_.count()) throw RuntimeError(ErrorCode::IllegalFunctionCall);
    view_.entries.insert(view_.entries.begin() + index, std::move(item));
    if (view_.index >= index) ++view_.index;
}

void ListBox::remove_item(int index) {
    if (index < 0 || index >= view_.count()) throw RuntimeError(ErrorCode::IllegalFunctionCall);
    view_.entries.erase(view_.entries.begin() + index);
    if (view_.index == index) {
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

void ListBox::draw(Canvas& canvas, bool focused) const {
    view_.draw(canvas, list_colours(fg(), bg(), enabled(), focused));
}

bool ListBox::key(const Input& in) {
    if (!enabled() || in.type != Input::Type::Key) return false;
    const int rows = ListView::rows_of(height(), width());
    const auto to = view_.target(in, rows);
    if (!to) return false;
    if (*to >= 0) {
        view_.index = *to;
        view_.reveal(rows);
    }
    return true;
}

void ListBox::click(int row, int col, int clicks) {
    (void)clicks;
    if (!enabled()) return;
    const int rows = ListView::rows_of(height(), width());
    const auto hit = view_.hit(row, col, height(), width());
    using Part = ListView::Hit::Part;
    switch (hit.part) {
        case Part::Entry:
            view_.index = hit.entry;
            break;
        case Part::ScrollUp:
            view_.scroll(-1, rows);
            break;
        case Part::ScrollDown:
            view_.scroll(1, rows);
            break;
        case Part::PageUp:
            view_.scroll(-rows, rows);
            break;
        case Part::PageDown:
            view_.scroll(rows, rows);
            break;
        case Part::None:
            break;
    }
}

}  // namespace forms
