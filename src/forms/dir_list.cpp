#include "forms/dir_list.h"

namespace forms {

DirList::DirList(Form& form, const ControlDef& def) : Control(form, def) {}

void DirList::draw(Canvas& canvas, bool focused) const {
    (void)focused;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg(), bg());
}

bool DirList::key(const Input& in) {
    (void)in;
    return false;
}

void DirList::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
}

}  // namespace forms
namespace forms {
std::string DirList::path() const {
    return path_;
}
void DirList::set_path(std::string path) {
    path_ = std::move(path);
}
int DirList::list_count() const {
    return 0;
}
std::string DirList::list(int index) const {
    (void)index;
    return "";
}
int DirList::list_index() const {
    return view_.index;
}
}  // namespace forms
