#include "forms/scroll_bar.h"

namespace forms {

ScrollBar::ScrollBar(Form& form, const ControlDef& def)
    : Control(form, def),
      value_(def.value),
      min_(def.min),
      max_(def.max),
      small_(def.small_change),
      large_(def.large_change) {}

void ScrollBar::draw(Canvas& canvas, bool focused) const {
    (void)focused;
    canvas.fill(0, 0, canvas.height(), canvas.width(), ' ', fg(), bg());
}

bool ScrollBar::key(const Input& in) {
    (void)in;
    return false;
}

void ScrollBar::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
}

}  // namespace forms
namespace forms {
void ScrollBar::set_value(int v) {
    value_ = v;
}
int ScrollBar::thumb() const {
    return 0;
}
int ScrollBar::track_length() const {
    return 0;
}
}  // namespace forms
