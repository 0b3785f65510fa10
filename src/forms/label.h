// SPDX-License-Identifier: GPL-2.0-or-later
// A label: its caption in its colours, aligned, word-wrapped over its rows
// and clipped to its size. Border style 1 draws a single-line frame.
#pragma once

#include "forms/control.h"

namespace forms {

class Label : public Control {
  public:
    Label(Form& form, const ControlDef& def);

    std::string caption() const override { return caption_; }
    void set_caption(std::string caption) override { caption_ = std::move(caption); }

    void draw(Canvas& canvas, bool focused) const override;

  private:
    std::string caption_;
};

}  // namespace forms
