// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/drive_list.h"

#include <algorithm>

#include "dos/cp850.h"
#include "dos/drives.h"
#include "forms/app.h"
#include "forms/form.h"
#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

namespace {

// The most drives the drop-down shows at once; it scrolls for more.
constexpr int drop_rows = 8;

// One set of actions serves both key tables: the closed list binds Prev, Next and Open, the open
// drop-down Choose and Close.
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

// The cast to unsigned char keeps a letter above 127 from turning negative on its way into the
// code page lookup. 'C' gives "c:".
std::string drive_name(char letter) {
    return std::string(1, static_cast<char>(dos::cp850_lower(static_cast<unsigned char>(letter)))) +
           ":";
}

}  // namespace

// The letters are read once, here, and no change event is raised. A working drive that is not
// among them leaves the first entry current.
DriveList::DriveList(Form& form, const ControlDef& def) : Control(form, def) {
    const dos::Drives& drives = dos::Drives::system();
    letters_ = drives.letters();
    const auto it = std::find(letters_.begin(), letters_.end(), drives.current_drive());
    current_ = it == letters_.end() ? 0 : static_cast<int>(it - letters_.begin());
    // Entry i of the drop-down is letters_[i], so a highlight or search result can be passed to
    // choose() as it is.
    for (char l : letters_) drop_.view.entries.push_back(drive_name(l));
}

std::string DriveList::drive() const {
    // current_ stays 0 when there are no drives, so the empty list has to be tested before
    // indexing.
    return letters_.empty() ? "" : drive_name(letters_[current_]);
}

void DriveList::set_drive(std::string drive) {
    // Only the first character counts, raised to upper case because letters_ is searched for an
    // exact match: "d:\x" looks for 'D'.
    const char letter =
        drive.empty() ? '\0'
                      : static_cast<char>(dos::cp850_upper(static_cast<unsigned char>(drive[0])));
    const auto it = std::find(letters_.begin(), letters_.end(), letter);
    // Raised before choose() runs, so a failed call leaves the current drive and an open drop-down
    // as they were.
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

bool DriveList::dropped_down() const {
    return drop_.is_open();
}

// Every choice ends here. The drop-down closes even when the index is out of range or already
// current. Stepping back from entry 0 passes -1 and does nothing, so the keys don't wrap. current_
// is set before the event, so a handler reads the new drive.
void DriveList::choose(int index) {
    drop_.close();
    if (index < 0 || index >= list_count() || index == current_) return;
    current_ = index;
    raise_change();
}

void DriveList::open() {
    if (!letters_.empty()) drop_.open(current_);
}

std::optional<int> DriveList::typed(const Input& in, int from) {
    // The view points into the stored entries; one made from a fresh drive_name() would dangle.
    const auto name = [this](int i) { return std::string_view(drop_.view.entries[i]); };
    return search_.go(in.ch, App::current().now(), from, list_count(), name);
}

bool DriveList::key(const Input& in) {
    if (!enabled()) return false;
    // A typed letter changes the drive at once here, and is used up even when no drive matches.
    if (is_search_letter(in)) {
        if (const auto to = typed(in, current_)) choose(*to);
        return true;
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
        // closed_keys never yields these two.
        case Act::Choose:
        case Act::Close:
            break;
    }
    return true;
}

// The drop-down is opened by a click on the list's row; once open, a click
// there goes to the drop-down, which closes.
void DriveList::click(int row, int col, int clicks) {
    (void)row;
    (void)col;
    (void)clicks;
    if (enabled()) open();
}

const Form& DriveList::DropDown::form() const {
    return list_.form();
}

int DriveList::DropDown::rows() const {
    return std::min(drop_rows, list_.list_count());
}

// Two rows more than the drives shown: 3 drives give 5, 20 drives give 10.
int DriveList::DropDown::height() const {
    return rows() + 2;
}

int DriveList::DropDown::top() const {
    // Below the row, or above it when the form has no room below.
    const int below = list_.top() + 1;
    // With the list on row 20, a height of 5 and 22 inner rows, 21 + 5 passes the end, so it opens
    // at row 15. If neither side has room it stays below.
    if (below + height() > form().inner_height() && list_.top() - height() >= 0) {
        return list_.top() - height();
    }
    return below;
}

void DriveList::DropDown::open(int index) {
    view.index = index;
    view.reveal(rows());
    App::current().open_layer(*this);
}

void DriveList::DropDown::close() {
    App::current().close_layer(*this);
}

// There is no flag to keep in step: it is open exactly while it is the application's current
// layer.
bool DriveList::DropDown::is_open() const {
    return App::current().layer() == this;
}

bool DriveList::DropDown::contains(int row, int col) const {
    const int r = row - form().inner_top(), c = col - form().inner_left();
    if (c < list_.left() || c >= list_.left() + list_.width()) return false;
    return r == list_.top() || (r >= top() && r < top() + height());
}

// The list keys move the highlight; Enter or Space chooses, Escape closes.
// Any other key, or any key once the list has lost the focus or been
// disabled, closes it and goes on to the form (Tab, F6).
bool DriveList::DropDown::key(const Input& in) {
    if (!list_.enabled() || form().focus() != &list_) {
        close();
        return false;
    }
    if (is_search_letter(in)) {
        // Only the highlight moves; the drive changes when the entry is chosen.
        if (const auto to = list_.typed(in, view.index)) {
            view.index = *to;
            view.reveal(rows());
        }
        return true;
    }
    if (view.key(in, height(), list_.width())) return true;
    const auto act = bound_action(open_keys, in);
    // An unbound key leaves act empty, which is unequal to Choose, so it closes the drop-down like
    // Escape but returns false.
    if (act == Act::Choose) {
        list_.choose(view.index);
    } else {
        close();
    }
    return act.has_value();
}

void DriveList::DropDown::click(int row, int col) {
    const int r = row - form().inner_top(), c = col - form().inner_left();
    if (r == list_.top()) {
        close();
        return;
    }
    // A single click chooses; one that hits no entry leaves the drop-down open.
    if (const auto entry = view.click(r - top(), c - list_.left(), height(), list_.width()))
        list_.choose(*entry);
}

void DriveList::DropDown::wheel(int steps) {
    view.wheel(steps, rows());
}

void DriveList::DropDown::draw(Screen& screen) const {
    Canvas c = form().inner_canvas(screen).sub(top(), list_.left(), height(), list_.width());
    view.draw(c, list_colours(list_.fg(), list_.bg(), true, true));
}

void DriveList::draw(Canvas& canvas, bool focused) const {
    const bool live = focused && enabled();
    const int ink = enabled() ? fg() : paint::disabled_fg;
    const int w = canvas.width();
    canvas.fill(0, 0, canvas.height(), w, ' ', ink, bg());
    // The focused list shows its drive in the focus colours.
    const int text_fg = live ? paint::focus_fg : ink, text_bg = live ? paint::focus_bg : bg();
    // One column short of the width, so that the arrow keeps the list's own colours: at width 10,
    // columns 0 to 8 are filled and the arrow stands in 9.
    canvas.fill(0, 0, 1, w - 1, ' ', text_fg, text_bg);
    canvas.text(0, 0, drive(), text_fg, text_bg);
    canvas.put(0, w - 1, glyph::line_arrow_down, ink, bg());
    if (live) canvas.set_cursor(0, 0);
}

}  // namespace forms
