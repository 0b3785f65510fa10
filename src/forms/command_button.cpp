// SPDX-License-Identifier: GPL-2.0-or-later
#include "forms/command_button.h"

#include "dos/cp850.h"
#include "forms/key_table.h"
#include "forms/paint.h"

namespace forms {

namespace {

enum class ButtonAction { Press };

constexpr KeyBinding<ButtonAction> button_keys[] = {
    {Key::Enter, 0, ButtonAction::Press},
    {Key::Char, ' ', ButtonAction::Press},
};

// The access letter is underlined, so that it shows on any terminal; on a
// light grey or white button it is red as well, which reads there as the
// labels of the windows do. Elsewhere (the focus mark) it keeps the
// caption's colour, the one colour sure to read on that paper.
constexpr int access_fg = 4;

int access_letter_fg(int cap_fg, int cap_bg, bool focused) {
    if (focused || (cap_bg != 7 && cap_bg != 15)) return cap_fg;
    return access_fg;
}

// The caption at (row, col), already cut to its room, with its access
// letter marked; focused, in the focus colours with a blank on each side.
void draw_caption(Canvas& canvas, int row, int col, const AccessCaption& caption,
                  const ButtonLook& look, int fg) {
    const int len = static_cast<int>(caption.shown.size());
    int cap_fg = fg, cap_bg = look.bg;
    if (look.focused) {
        cap_fg = paint::focus_fg;
        cap_bg = paint::focus_bg;
        // The blank on each side of the caption takes the mark's colour too,
        // so that a short caption still reads as a highlighted bar.
        canvas.put(row, col - 1, ' ', cap_fg, cap_bg);
        canvas.put(row, col + len, ' ', cap_fg, cap_bg);
    }
    canvas.text(row, col, caption.shown, cap_fg, cap_bg);
    const int at = caption.at;
    if (at >= 0 && at < len && look.enabled)
        canvas.put(row, col + at, static_cast<unsigned char>(caption.shown[at]),
                   access_letter_fg(cap_fg, cap_bg, look.focused), cap_bg, Cell::underline);
}

}  // namespace

AccessCaption parse_access(std::string_view caption) {
    AccessCaption parsed;
    parsed.shown.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (parsed.at < 0 && caption[i] != '&')
                parsed.at = static_cast<int>(parsed.shown.size());
        }
        parsed.shown += caption[i];
    }
    return parsed;
}

unsigned char AccessCaption::letter() const {
    if (at < 0) return 0;
    return dos::cp850_upper(static_cast<unsigned char>(shown[static_cast<std::size_t>(at)]));
}

CommandButton::CommandButton(Form& form, const ControlDef& def)
    : Control(form, def), caption_(def.caption) {}

void CommandButton::draw(Canvas& canvas, bool focused) const {
    draw_button(canvas, caption_, {fg(), bg(), focused, enabled(), false});
}

bool CommandButton::key(const Input& in) {
    if (!bound_action(button_keys, in)) return false;
    raise_click();
    return true;
}

void CommandButton::click(int, int, int) {
    raise_click();
}

void draw_button(Canvas& canvas, std::string_view caption, const ButtonLook& look) {
    const int h = canvas.height(), w = canvas.width();
    const int fg = look.enabled ? look.fg : paint::disabled_fg;
    canvas.fill(0, 0, h, w, ' ', fg, look.bg);
    const bool boxed = h >= 3 && w >= 4;
    if (boxed) paint::frame(canvas, false, fg, look.bg);
    const int row = h / 2;
    // The caption stands between the frame's sides, and between the focus
    // marks when there is room for them.
    const int inner_left = boxed ? 1 : 0, inner_width = boxed ? w - 2 : w;

    AccessCaption parsed =
        look.access ? parse_access(caption) : AccessCaption{std::string(caption)};
    std::string& shown = parsed.shown;
    const int marks = look.focused && inner_width >= static_cast<int>(shown.size()) + 4 ? 1 : 0;
    const int room = inner_width - 2 * marks;
    if (room <= 0) {
        if (look.focused) canvas.set_cursor(row, 0);
        return;
    }
    if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<std::size_t>(room));
    const int len = static_cast<int>(shown.size());
    const int col = inner_left + marks + paint::aligned_col(len, room, Align::Center);

    draw_caption(canvas, row, col, parsed, look, fg);
    if (marks) {
        canvas.put(row, inner_left, glyph::arrow_right, fg, look.bg);
        canvas.put(row, inner_left + inner_width - 1, glyph::arrow_left, fg, look.bg);
    }
    if (look.focused) canvas.set_cursor(row, col);
}

}  // namespace forms
