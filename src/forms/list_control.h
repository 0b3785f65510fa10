// SPDX-License-Identifier: GPL-2.0-or-later
// What list boxes, file lists and directory lists share: a scrolling list of
// entries with a highlight, moved by the list keys, by typing the first
// letters of an entry and by clicks; the wheel scrolls it.
#pragma once

#include "forms/control.h"
#include "forms/list_view.h"
#include "forms/type_ahead.h"

namespace forms {

class ListControl : public Control {
  public:
    ListControl(Form& form, const ControlDef& def) : Control(form, def) {}

    int list_count() const override;
    std::string list(int index) const override;  // "" outside the list
    int list_index() const override;
    // -1 (none) to list_count - 1, else "Invalid property value".
    void set_list_index(int index) override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;
    // Three entries a notch; the highlight stays.
    void wheel(int steps) override;

  protected:
    // Called before the entries are used: a kind that reads its entries only
    // once they are needed (the file list) reads them here.
    virtual void fill() const {}

    // The text of entry `index` that typing searches: the entry itself unless
    // a kind shows more than the name.
    virtual std::string_view search_text(int index) const { return view_.entries[index]; }

    // Mutable so that such a kind can fill it from a query.
    mutable ListView view_;
    TypeAhead search_;
};

}  // namespace forms
