// SPDX-License-Identifier: GPL-2.0-or-later
// A drive list: the mapped drives as a one-row drop-down ("c:" and an arrow);
// choosing another drive raises the change event at once.
#pragma once

#include <optional>
#include <vector>

#include "forms/control.h"
#include "forms/layer.h"
#include "forms/list_view.h"
#include "forms/type_ahead.h"

namespace forms {

class DriveList : public Control {
  public:
    DriveList(Form& form, const ControlDef& def);

    // "c:"
    std::string drive() const override;
    // Takes the drive letter of `drive` ("c:", "D:\x", "d"); a letter that is
    // not mapped raises "Disk not ready".
    void set_drive(std::string drive) override;
    int list_count() const override;
    std::string list(int index) const override;
    int list_index() const override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

    // Whether its drop-down is open.
    bool dropped_down() const;

  private:
    // The open list of drives, a layer over the form below (or above) the
    // list's row. Its own row belongs to it too, so that a click there closes
    // it rather than opening it again.
    class DropDown : public Layer {
      public:
        explicit DropDown(DriveList& list) : list_(list) {}
        const Form& form() const override;
        bool contains(int row, int col) const override;
        void draw(Screen& screen) const override;
        bool key(const Input& in) override;
        void click(int row, int col) override;
        void wheel(int steps) override;

        // Opens it on entry `index`, shown; closes it when it is open.
        void open(int index);
        void close();
        bool is_open() const;

        ListView view;  // the drives, the highlight

      private:
        // Its rectangle in form-inner coordinates, and the drives it shows
        // at once.
        int top() const;
        int height() const;
        int rows() const;

        DriveList& list_;
    };

    void choose(int index);
    void open();
    // The drive that a typed letter goes to from `from`, if any.
    std::optional<int> typed(const Input& in, int from);

    std::vector<char> letters_;
    int current_ = 0;  // index into letters_
    DropDown drop_{*this};
    TypeAhead search_;
};

}  // namespace forms
