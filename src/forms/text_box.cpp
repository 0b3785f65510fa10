#include "forms/text_box.h"

#include <algorithm>
#include <array>

#include "dos/terminal.h"
#include "forms/list_view.h"

namespace forms {

namespace {

enum class Edit { Left, Right, Home, End, DeleteBefore, DeleteAt };

constexpr std::array<std::pair<Key, Edit>, 6> text_keys = {{
    {Key::Left, Edit::Left},
    {Key::Right, Edit::Right},
    {Key::Home, Edit::Home},
    {Key::End, Edit::End},
    {Key::Backspace, Edit::DeleteBefore},
    {Key::Delete, Edit::DeleteAt},
}};

}  // namespace

// The cursor starts after the text, so that the user can go on typing or
// erase it with Backspace.
TextBox::TextBox(Form& form, const ControlDef& def) : Control(form, def), text_(def.text) {
    place_cursor(static_cast<int>(text_.size()));
}

std::string TextBox::text() const {
    return text_;
}

void TextBox::set_text(std::string text) {
    text_ = std::move(text);
    scroll_ = 0;
    place_cursor(static_cast<int>(text_.size()));
}

bool TextBox::framed() const {
    return def().border_style == 1 && height() >= 3 && width() >= 3;
}

int TextBox::text_width() const {
    return std::max(1, framed() ? width() - 2 : width());
}

void TextBox::place_cursor(int pos) {
    const int length = static_cast<int>(text_.size());
    const int w = text_width();
    cursor_ = std::clamp(pos, 0, length);
    // Show as much text as fits, the cursor cell included.
    scroll_ = std::clamp(scroll_, 0, std::max(0, length + 1 - w));
    if (cursor_ < scroll_) scroll_ = cursor_;
    if (cursor_ >= scroll_ + w) scroll_ = cursor_ - w + 1;
}

bool TextBox::key(const Input& in) {
    if (!enabled() || in.type != Input::Type::Key) return false;
    if (in.key == Key::Char) {
        if (in.alt) return false;  // an access key, not text
        if (in.ch == 0) {
            dos::beep();  // a character that code page 850 cannot hold
            return true;
        }
        text_.insert(text_.begin() + cursor_, static_cast<char>(in.ch));
        place_cursor(cursor_ + 1);
        return true;
    }
    const auto* it = std::find_if(text_keys.begin(), text_keys.end(),
                                  [&](const auto& b) { return b.first == in.key; });
    if (it == text_keys.end()) return false;
    switch (it->second) {
        case Edit::Left:
            place_cursor(cursor_ - 1);
            break;
        case Edit::Right:
            place_cursor(cursor_ + 1);
            break;
        case Edit::Home:
            place_cursor(0);
            break;
        case Edit::End:
            place_cursor(static_cast<int>(text_.size()));
            break;
        case Edit::DeleteBefore:
            if (cursor_ > 0) {
                text_.erase(static_cast<size_t>(cursor_ - 1), 1);
                place_cursor(cursor_ - 1);
            }
            break;
        case Edit::DeleteAt:
            if (cursor_ < static_cast<int>(text_.size())) {
                text_.erase(static_cast<size_t>(cursor_), 1);
                place_cursor(cursor_);
            }
            break;
    }
    return true;
}

void TextBox::click(int row, int col, int clicks) {
    (void)row;
    (void)clicks;
    if (!enabled()) return;
    place_cursor(scroll_ + col - (framed() ? 1 : 0));
}

void TextBox::draw(Canvas& canvas, bool focused) const {
    const bool live = focused && enabled();
    int ink = enabled() ? fg() : 8;
    int paper = bg();
    const int h = canvas.height(), w = canvas.width();
    canvas.fill(0, 0, h, w, ' ', ink, paper);
    int row = 0, col = 0;
    if (framed()) {
        draw_box(canvas, live, ink, paper);  // double when focused, as lists
        row = (h - 1) / 2;
        col = 1;
    } else if (live) {
        // Without a frame, the focused box shows in the focus colours.
        ink = 15;
        paper = 1;
        canvas.fill(0, 0, h, w, ' ', ink, paper);
    }
    const int tw = text_width();
    canvas.text(
        row, col,
        std::string_view(text_).substr(static_cast<size_t>(scroll_), static_cast<size_t>(tw)), ink,
        paper);
    if (live) canvas.set_cursor(row, col + cursor_ - scroll_);
}

}  // namespace forms
