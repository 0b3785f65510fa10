#include "forms/file_list.h"

namespace forms {

FileList::FileList(Form& form, const ControlDef& def) : Control(form, def) {}

void FileList::draw(Canvas& canvas, bool focused) const {
    (void)focused;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg(), bg());
}

bool FileList::key(const Input& in) {
    (void)in;
    return false;
}

void FileList::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
}

}  // namespace forms
namespace forms {
std::string FileList::path() const {
    return path_;
}
void FileList::set_path(std::string path) {
    path_ = std::move(path);
}
std::string FileList::pattern() const {
    return pattern_;
}
void FileList::set_pattern(std::string pattern) {
    pattern_ = std::move(pattern);
}
std::string FileList::filename() const {
    return "";
}
int FileList::list_count() const {
    return 0;
}
std::string FileList::list(int index) const {
    (void)index;
    return "";
}
int FileList::list_index() const {
    return view_.index;
}
void FileList::set_list_index(int index) {
    view_.index = index;
}
}  // namespace forms
