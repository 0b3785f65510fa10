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
    return enabled() && view_.key(in, height(), width());
}

void ListBox::click(int row, int col, int clicks) {
    (void)clicks;
    if (enabled()) view_.click(row, col, height(), width());
}

}  // namespace forms
