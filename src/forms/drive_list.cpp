// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/drive_list.h"

#include <algorithm>

#include "dos/cp850.h"
#include "dos/drives.h"
#include "forms/form.h"
#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

namespace {

// The most drives the drop-down shows at once; it scrolls for more.
constexpr int drop_rows = 8;

enum class Act { Prev, Next, Open, Choose, Close };

constexpr KeyBinding<Act> closed_keys[] = {
    {Key::Up, 0, Act::Prev},    {Key::Left, 0, Act::Prev},  {Key::Down, 0, Act::Next},
    {Key::Right, 0, Act::Next}, {Key::Enter, 0, Act::Open}, {Key::Char, ' ', Act::Open},
};
// With the drop-down open, the list keys move in it, and these.
constexpr KeyBinding<Act> open_keys[] = {
    {Key::Enter, 0, Act::Choose},
    {Key::Char, ' ', Act::Choose},
    {Key::Escape, 0, Act::Close},
};

std::string drive_name(char letter) {
    return std::string(1, static_cast<char>(dos::cp850_lower(static_cast<unsigned char>(letter)))) +
           ":";
}

}  // namespace

DriveList::DriveList(Form& form, const ControlDef& def) : Control(form, def) {
    const dos::Drives& drives = dos::Drives::system();
    letters_ = drives.letters();
    const auto it = std::find(letters_.begin(), letters_.end(), drives.current_drive());
    current_ = it == letters_.end() ? 0 : static_cast<int>(it - letters_.begin());
    for (char l : letters_) drop_.entries.push_back(drive_name(l));
}

std::string DriveList::drive() const {
    return letters_.empty() ? "" : drive_name(letters_[current_]);
}

void DriveList::set_drive(std::string drive) {
    const char letter =
        drive.empty() ? '\0'
                      : static_cast<char>(dos::cp850_upper(static_cast<unsigned char>(drive[0])));
    const auto it = std::find(letters_.begin(), letters_.end(), letter);
    if (letter == '\0' || it == letters_.end()) throw RuntimeError(ErrorCode::DiskNotReady);
    choose(static_cast<int>(it - letters_.begin()));
}

int DriveList::list_count() const {
    return static_cast<int>(letters_.size());
}

std::string DriveList::list(int index) const {
    if (index < 0 || index >= list_count()) return "";
    return drive_name(letters_[index]);
}

int DriveList::list_index() const {
    return letters_.empty() ? -1 : current_;
}

void DriveList::choose(int index) {
    open_ = false;
    if (index < 0 || index >= list_count() || index == current_) return;
    current_ = index;
    raise_change();
}

void DriveList::open() {
    if (letters_.empty()) return;
    open_ = true;
    drop_.index = current_;
    drop_.reveal(drop_height() - 2);
}

int DriveList::drop_height() const {
    return std::min(drop_rows, list_count()) + 2;
}

int DriveList::drop_top() const {
    // Below the row, or above it when the form has no room below.
    const int below = top() + 1;
    if (below + drop_height() > form().inner_height() && top() - drop_height() >= 0) {
        return top() - drop_height();
    }
    return below;
}

bool DriveList::key(const Input& in) {
    if (!enabled()) return false;
    if (open_) {
        if (drop_.key(in, drop_height(), width())) return true;
        const auto act = bound_action(open_keys, in);
        // Any other key closes it and goes on to the form (Tab, F6).
        open_ = false;
        if (act == Act::Choose) choose(drop_.index);
        return act.has_value();
    }
    const auto act = bound_action(closed_keys, in);
    if (!act) return false;
    switch (*act) {
        case Act::Prev:
            choose(current_ - 1);
            break;
        case Act::Next:
            choose(current_ + 1);
            break;
        case Act::Open:
            open();
            break;
        case Act::Choose:
        case Act::Close:
            break;
    }
    return true;
}

void DriveList::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
    if (!enabled()) return;
    if (open_) {
        open_ = false;
    } else {
        open();
    }
}

// The open drop-down takes in its own row too, so that a click there closes
// it rather than opening it again.
bool DriveList::overlay_contains(int row, int col) const {
    if (!open_ || col < left() || col >= left() + width()) return false;
    return row == top() || (row >= drop_top() && row < drop_top() + drop_height());
}

void DriveList::overlay_click(int row, int col) {
    if (!overlay_contains(row, col)) return;
    if (row == top()) {
        open_ = false;
        return;
    }
    if (const auto entry = drop_.click(row - drop_top(), col - left(), drop_height(), width()))
        choose(*entry);
}

void DriveList::draw_overlay(Canvas& form_inner) const {
    if (!open_) return;
    Canvas c = form_inner.sub(drop_top(), left(), drop_height(), width());
    drop_.draw(c, list_colours(fg(), bg(), true, true));
}

void DriveList::draw(Canvas& canvas, bool focused) const {
    const bool live = focused && enabled();
    const int ink = enabled() ? fg() : paint::disabled_fg;
    const int w = canvas.width();
    canvas.fill(0, 0, canvas.height(), w, ' ', ink, bg());
    // The focused list shows its drive in the focus colours.
    const int text_fg = live ? paint::focus_fg : ink, text_bg = live ? paint::focus_bg : bg();
    canvas.fill(0, 0, 1, w - 1, ' ', text_fg, text_bg);
    canvas.text(0, 0, drive(), text_fg, text_bg);
    canvas.put(0, w - 1, glyph::line_arrow_down, ink, bg());
    if (live) canvas.set_cursor(0, 0);
}

}  // namespace forms
