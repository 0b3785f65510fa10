// SPDX-License-Identifier: GPL-2.0-or-later
// A list box: entries added and removed by the program, one of them selected
// by the user (or none). Its text is the selected entry, "" when none.
#pragma once

#include "forms/list_control.h"

namespace forms {

class ListBox : public ListControl {
  public:
    ListBox(Form& form, const ControlDef& def) : ListControl(form, def) {}

    std::string text() const override;
    void add_item(std::string item, int index = -1) override;
    void remove_item(int index) override;
    void clear() override;
};

}  // namespace forms
