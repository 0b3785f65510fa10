#include "forms/drive_list.h"

namespace forms {

DriveList::DriveList(Form& form, const ControlDef& def) : Control(form, def) {}

void DriveList::draw(Canvas& canvas, bool focused) const {
    (void)focused;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg(), bg());
}

bool DriveList::key(const Input& in) {
    (void)in;
    return false;
}

void DriveList::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
}

}  // namespace forms
namespace forms {
std::string DriveList::drive() const {
    return "";
}
void DriveList::set_drive(std::string drive) {
    (void)drive;
}
int DriveList::list_count() const {
    return 0;
}
std::string DriveList::list(int index) const {
    (void)index;
    return "";
}
int DriveList::list_index() const {
    return current_;
}
void DriveList::draw_overlay(Canvas& form_inner) const {
    (void)form_inner;
}
bool DriveList::overlay_contains(int row, int col) const {
    (void)row;
    (void)col;
    return false;
}
void DriveList::overlay_click(int row, int col) {
    (void)row;
    (void)col;
}
}  // namespace forms
