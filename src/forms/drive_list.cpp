#include "forms/drive_list.h"

#include <algorithm>
#include <array>

#include "dos/cp850.h"
#include "dos/drives.h"
#include "forms/form.h"

namespace forms {

namespace {

// The most drives the drop-down shows at once; it scrolls for more.
constexpr int drop_rows = 8;

enum class Act { Prev, Next, Open };

constexpr std::array<std::pair<Key, Act>, 5> closed_keys = {{
    {Key::Up, Act::Prev},
    {Key::Left, Act::Prev},
    {Key::Down, Act::Next},
    {Key::Right, Act::Next},
    {Key::Enter, Act::Open},  // and Space
}};

// Space does what Enter does: open the drop-down, or choose in it.
Key key_of(const Input& in) {
    return in.key == Key::Char && in.ch == ' ' && !in.alt ? Key::Enter : in.key;
}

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
    if (!enabled() || in.type != Input::Type::Key) return false;
    const Key k = key_of(in);
    if (open_) {
        const auto to = drop_.target(k, drop_height() - 2);
        if (to) {
            if (*to >= 0) drop_.index = *to;
            drop_.reveal(drop_height() - 2);
            return true;
        }
        if (k == Key::Enter) {
            choose(drop_.index);
            return true;
        }
        // Any other key closes it; Escape does nothing else.
        open_ = false;
        return k == Key::Escape;
    }
    const auto* it = std::find_if(closed_keys.begin(), closed_keys.end(),
                                  [&](const auto& b) { return b.first == k; });
    if (it == closed_keys.end()) return false;
    switch (it->second) {
        case Act::Prev:
            choose(current_ - 1);
            break;
        case Act::Next:
            choose(current_ + 1);
            break;
        case Act::Open:
            open();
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

bool DriveList::overlay_contains(int row, int col) const {
    return open_ && row >= drop_top() && row < drop_top() + drop_height() && col >= left() &&
           col < left() + width();
}

void DriveList::overlay_click(int row, int col) {
    if (!overlay_contains(row, col)) return;
    const int rows = drop_height() - 2;
    const auto hit = drop_.hit(row - drop_top(), col - left(), drop_height(), width());
    using Part = ListView::Hit::Part;
    switch (hit.part) {
        case Part::Entry:
            choose(hit.entry);
            break;
        case Part::ScrollUp:
            drop_.scroll(-1, rows);
            break;
        case Part::ScrollDown:
            drop_.scroll(1, rows);
            break;
        case Part::PageUp:
            drop_.scroll(-rows, rows);
            break;
        case Part::PageDown:
            drop_.scroll(rows, rows);
            break;
        case Part::None:
            break;
    }
}

void DriveList::draw_overlay(Canvas& form_inner) const {
    if (!open_) return;
    Canvas c = form_inner.sub(drop_top(), left(), drop_height(), width());
    drop_.draw(c, list_colours(fg(), bg(), true, true));
}

void DriveList::draw(Canvas& canvas, bool focused) const {
    const bool live = focused && enabled();
    const int ink = enabled() ? fg() : 8;
    const int w = canvas.width();
    canvas.fill(0, 0, canvas.height(), w, ' ', ink, bg());
    // The focused list shows its drive in the focus colours.
    const int text_fg = live ? 15 : ink, text_bg = live ? 1 : bg();
    canvas.fill(0, 0, 1, w - 1, ' ', text_fg, text_bg);
    canvas.text(0, 0, drive(), text_fg, text_bg);
    canvas.put(0, w - 1, glyph::line_arrow_down, ink, bg());
}

}  // namespace forms
