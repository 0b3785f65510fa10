// SPDX-License-Identifier: GPL-2.0-or-later
// A horizontal or vertical scroll bar (by its kind): a value between min and
// max moved by small and large changes. Setting another value raises the
// change event at once.
#pragma once

#include "forms/control.h"

namespace forms {

class ScrollBar : public Control {
  public:
    ScrollBar(Form& form, const ControlDef& def);

    int value() const override { return value_; }
    // Outside min..max: "Invalid property value".
    void set_value(int v) override;
    int min() const override { return min_; }
    int max() const override { return max_; }
    int small_change() const { return small_; }
    int large_change() const { return large_; }

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;
    // One small change a notch: up or left toward min, as the arrows go.
    void wheel(int steps) override;

    // The track cell of the thumb, 0 to track length - 1.
    int thumb() const;
    int track_length() const;

  private:
    bool vertical() const { return kind() == Kind::VScrollBar; }
    // Move by `steps` toward max (negative: toward min), clamped.
    void step(int steps);
    int lowest() const;
    int highest() const;

    int value_;
    int min_, max_;
    int small_, large_;
};

}  // namespace forms
