// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/msgbox.h"

#include <algorithm>

#include "dos/cp850.h"
#include "forms/command_button.h"
#include "forms/forms.h"
#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

namespace {

// Lays out a message box once, then answers input and draws from that layout. The constructor
// looks up the button set, wraps the text, and derives the window's size and place and each
// button's column from them. After that only the focus changes, and handle() is what moves it.
// There is no loop here: the caller feeds inputs to handle() until it gives a code other than 0,
// and calls draw() to show the new focus.
struct ButtonDef {
    const char* caption;
    int code;
};

struct ButtonSet {
    std::vector<ButtonDef> buttons;
    int escape;  // 0: Escape answers nothing
};

// The table is static, so the reference stays valid after the call. The position in the table is
// the set number, so the order of the rows matters.
const ButtonSet& button_set(int set) {
    static const ButtonSet sets[] = {
        {{{"OK", id_ok}}, id_ok},
        {{{"OK", id_ok}, {"Cancel", id_cancel}}, id_cancel},
        {{{"&Abort", 3}, {"&Retry", id_retry}, {"&Ignore", 5}}, 0},
        {{{"&Yes", id_yes}, {"&No", id_no}, {"Cancel", id_cancel}}, id_cancel},
        {{{"&Yes", id_yes}, {"&No", id_no}}, 0},
        {{{"&Retry", id_retry}, {"Cancel", id_cancel}}, id_cancel},
    };
    // Checked before indexing, so a negative or too large set raises an error instead of reading
    // outside the table.
    if (set < 0 || set >= static_cast<int>(std::size(sets)))
        throw RuntimeError(ErrorCode::IllegalFunctionCall);
    return sets[set];
}

enum class BoxAction { Next, Previous, Press, Escape };

constexpr KeyBinding<BoxAction> box_keys[] = {
    {Key::Tab, 0, BoxAction::Next},      {Key::Right, 0, BoxAction::Next},
    {Key::Down, 0, BoxAction::Next},     {Key::BackTab, 0, BoxAction::Previous},
    {Key::Left, 0, BoxAction::Previous}, {Key::Up, 0, BoxAction::Previous},
    {Key::Enter, 0, BoxAction::Press},   {Key::Char, ' ', BoxAction::Press},
    {Key::Escape, 0, BoxAction::Escape},
};

constexpr int box_fg = 0, box_bg = 7;
constexpr int max_text_width = 66;  // the window stays inside the screen with its shadow
constexpr int min_width = 24;
constexpr int button_gap = 2;

}  // namespace

MessageBoxWindow::MessageBoxWindow(std::string_view text, int set, std::string_view title)
    : title_(title) {
    // Looked up first, so a bad set throws before any layout is done.
    const ButtonSet& bs = button_set(set);
    escape_ = bs.escape;

    lines_ = paint::wrap(text, max_text_width);
    // Room for the frame, a blank row above and below the text, the buttons
    // and the shadow.
    const int max_lines = Screen::rows - 1 - 7;
    // Lines beyond the limit are dropped so that the buttons stay on the screen. At the limit the
    // height is Screen::rows - 1, which leaves the last row for the shadow.
    if (static_cast<int>(lines_.size()) > max_lines) lines_.resize(max_lines);

    int buttons_width = 0;
    for (const ButtonDef& b : bs.buttons) {
        // Room for the frame and the focus marks around the caption.
        const AccessCaption caption = parse_access(b.caption);
        // "OK" needs 2 + 6 = 8 cells and gets the minimum of 10; "Cancel" gets 6 + 6 = 12.
        const int w = std::max(10, static_cast<int>(caption.shown.size()) + 6);
        buttons_.push_back({b.caption, b.code, 0, w, caption.letter()});
        buttons_width += w;
    }
    // Gaps stand only between buttons: OK and Cancel take 10 + 12 + 2 = 24 cells.
    buttons_width += button_gap * (static_cast<int>(buttons_.size()) - 1);

    int text_width = 0;
    for (const auto& l : lines_) text_width = std::max(text_width, static_cast<int>(l.size()));
    width_ = std::max(
        {min_width, text_width + 6, buttons_width + 4, static_cast<int>(title_.size()) + 6});
    // A long title could ask for more than the screen has; title_bar clips the caption to the
    // width left.
    width_ = std::min(width_, Screen::cols - 2);
    // The 7 is two frame rows, a blank row above and below the text, and three button rows.
    // button_row() and the text's start at row 2 in draw() rely on this split.
    height_ = static_cast<int>(lines_.size()) + 7;
    top_ = (Screen::rows - height_) / 2;
    left_ = (Screen::cols - width_) / 2;
    text_col_ = paint::aligned_col(text_width, width_, Align::Center);

    int col = (width_ - buttons_width) / 2;
    for (Button& b : buttons_) {
        b.col = col;
        col += b.width + button_gap;
    }
}

// Turns screen coordinates into window ones first, since button columns are stored relative to the
// window. The gaps between buttons give 0.
int MessageBoxWindow::button_at(int row, int col) const {
    const int r = row - top_ - button_row(), c = col - left_;
    if (r < 0 || r >= 3) return 0;
    for (const Button& b : buttons_)
        if (c >= b.col && c < b.col + b.width) return b.code;
    return 0;
}

int MessageBoxWindow::handle(const Input& in) {
    const int n = static_cast<int>(buttons_.size());
    // A click answers at once and leaves the focus where it was.
    if (in.type == Input::Type::Click) return button_at(in.row, in.col);
    if (in.type != Input::Type::Key) return 0;
    if (const auto action = bound_action(box_keys, in)) {
        switch (*action) {
            case BoxAction::Next:
                focus_ = (focus_ + 1) % n;
                return 0;
            case BoxAction::Previous:
                // Adding n first keeps the remainder from going negative: from the first of three
                // buttons, (0 + 3 - 1) % 3 = 2, the last.
                focus_ = (focus_ + n - 1) % n;
                return 0;
            case BoxAction::Press:
                return buttons_[static_cast<std::size_t>(focus_)].code;
            case BoxAction::Escape:
                // In a set without an Escape answer this is 0, which the caller reads as no button
                // pressed, so the box stays open.
                return escape_;
        }
    }
    // Access letters come after the bound keys, so a blank presses the focused button. The typed
    // letter is raised to upper case because the stored ones are.
    if (in.key == Key::Char) {
        const unsigned char letter = dos::cp850_upper(in.ch);
        for (const Button& b : buttons_)
            if (b.access && b.access == letter) return b.code;
    }
    return 0;
}

void MessageBoxWindow::draw(Screen& screen, int title_fg, int title_bg) const {
    paint::shadow(screen, top_, left_, height_, width_);
    Canvas whole(screen, top_, left_, height_, width_);
    whole.fill(0, 0, height_, width_, ' ', box_fg, box_bg);
    paint::frame(whole, true, box_fg, box_bg);
    // The message box is the active window while it is open.
    Canvas bar = whole.sub(0, 1, 1, width_ - 2);
    paint::title_bar(bar, title_, title_fg, title_bg, true);

    for (std::size_t i = 0; i < lines_.size(); ++i)
        whole.text(2 + static_cast<int>(i), text_col_, lines_[i], box_fg, box_bg);

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        Canvas c = whole.sub(button_row(), b.col, 3, b.width);
        draw_button(c, b.caption, {box_fg, box_bg, static_cast<int>(i) == focus_, true, true});
    }
}

}  // namespace forms
