// A list box: entries added and removed by the program, one of them selected
// by the user (or none). Its text is the selected entry, "" when none.
#pragma once

#include "forms/control.h"
#include "forms/list_view.h"

namespace forms {

class ListBox : public Control {
  public:
    ListBox(Form& form, const ControlDef& def);

    std::string text() const override;
    int list_count() const override;
    std::string list(int index) const override;
    int list_index() const override;
    void set_list_index(int index) override;
    void add_item(std::string item, int index = -1) override;
    void remove_item(int index) override;
    void clear() override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    int top_entry() const { return view_.top; }

  private:
    ListView view_;
};

}  // namespace forms
