// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/text_box.h"

#include <algorithm>

#include "dos/terminal.h"
#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

namespace {

// Edits one line of text by keys and clicks and draws the part that fits the box. Whatever changes
// the text or moves the cursor ends in place_cursor(), which brings cursor_ and scroll_ back into
// range for the current text and width. key() inserts and erases at cursor_, and draw() cuts its
// substring at scroll_, both without checking again. A new editing operation must therefore change
// text_ first and call place_cursor() last.
enum class Edit { Left, Right, Home, End, DeleteBefore, DeleteAt };

constexpr KeyBinding<Edit> text_keys[] = {
    {Key::Left, 0, Edit::Left},
    {Key::Right, 0, Edit::Right},
    {Key::Home, 0, Edit::Home},
    {Key::End, 0, Edit::End},
    {Key::Backspace, 0, Edit::DeleteBefore},
    {Key::Delete, 0, Edit::DeleteAt},
};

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
    // The frame takes a cell on every side, so a box smaller than 3 by 3 is drawn and measured
    // without one, even with border style 1.
    return def().border_style == 1 && height() >= 3 && width() >= 3;
}

int TextBox::text_width() const {
    // At least 1, so that place_cursor() has a cell for the cursor in a box of no width.
    return std::max(1, framed() ? width() - 2 : width());
}

// Accepts a position out of range, so callers can pass cursor_ - 1 or a click beyond the text
// unchecked.
void TextBox::place_cursor(int pos) {
    const int length = static_cast<int>(text_.size());
    const int w = text_width();
    cursor_ = std::clamp(pos, 0, length);
    // Show as much text as fits, the cursor cell included.
    scroll_ = std::clamp(scroll_, 0, std::max(0, length + 1 - w));
    // Scroll just far enough to bring the cursor into view. With width 10 and 12 characters, a
    // cursor at 12 moves scroll_ from 0 to 3: characters 3 to 11 show, and the tenth cell is free
    // for the cursor.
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
        // The insertion comes first because place_cursor() clamps to the current length; at the
        // end of the text the cursor could not otherwise pass the new character.
        text_.insert(text_.begin() + cursor_, static_cast<char>(in.ch));
        place_cursor(cursor_ + 1);
        return true;
    }
    const auto edit = bound_action(text_keys, in);
    if (!edit) return false;
    switch (*edit) {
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
                // The index stays, but the shorter text may need less scrolling: with width 10,
                // going from 12 characters to 11 lowers a scroll_ of 3 to 2.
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
    // With a frame and scroll_ at 3, column 5 is character 3 + 5 - 1 = 7. Column 0, the border,
    // gives character 2, so a click there scrolls back by one.
    place_cursor(scroll_ + col - (framed() ? 1 : 0));
}

void TextBox::draw(Canvas& canvas, bool focused) const {
    const bool live = focused && enabled();
    int ink = enabled() ? fg() : paint::disabled_fg;
    int paper = bg();
    const int h = canvas.height(), w = canvas.width();
    canvas.fill(0, 0, h, w, ' ', ink, paper);
    int row = 0, col = 0;
    if (framed()) {
        paint::frame(canvas, live, ink, paper);  // double when focused, as lists
        // The middle row, or the upper of the two middle rows when the height is even: height 3
        // and height 4 both give row 1.
        row = (h - 1) / 2;
        col = 1;
    } else if (live) {
        // Without a frame, the focused box shows in the focus colours.
        ink = paint::focus_fg;
        paper = paint::focus_bg;
        canvas.fill(0, 0, h, w, ' ', ink, paper);
    }
    const int tw = text_width();
    // substr() throws when its start is past the end; place_cursor() keeps scroll_ at or below the
    // length, so an empty text draws as an empty string.
    canvas.text(
        row, col,
        std::string_view(text_).substr(static_cast<size_t>(scroll_), static_cast<size_t>(tw)), ink,
        paper);
    if (live) canvas.set_cursor(row, col + cursor_ - scroll_, true);  // where typing goes
}

}  // namespace forms
