#include "forms/list_box.h"

namespace forms {

ListBox::ListBox(Form& form, const ControlDef& def) : Control(form, def) {}

void ListBox::draw(Canvas& canvas, bool focused) const {
    (void)focused;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg(), bg());
}

bool ListBox::key(const Input& in) {
    (void)in;
    return false;
}

void ListBox::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
}

}  // namespace forms
namespace forms {
std::string ListBox::text() const {
    return view_.index >= 0 ? view_.entries[view_.index] : "";
}
int ListBox::list_count() const {
    return view_.count();
}
std::string ListBox::list(int index) const {
    return view_.entries.at(index);
}
int ListBox::list_index() const {
    return view_.index;
}
void ListBox::set_list_index(int index) {
    view_.index = index;
}
void ListBox::add_item(std::string item, int index) {
    (void)index;
    view_.entries.push_back(item);
}
void ListBox::remove_item(int index) {
    view_.entries.erase(view_.entries.begin() + index);
}
void ListBox::clear() {
    view_.entries.clear();
}
}  // namespace forms
