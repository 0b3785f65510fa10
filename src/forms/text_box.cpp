#include "forms/text_box.h"

namespace forms {

TextBox::TextBox(Form& form, const ControlDef& def) : Control(form, def) {}

void TextBox::draw(Canvas& canvas, bool focused) const {
    (void)focused;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg(), bg());
}

bool TextBox::key(const Input& in) {
    (void)in;
    return false;
}

void TextBox::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
}

}  // namespace forms
namespace forms {
std::string TextBox::text() const {
    return text_;
}
void TextBox::set_text(std::string text) {
    text_ = std::move(text);
}
}  // namespace forms
