// SPDX-License-Identifier: GPL-2.0-or-later
// The control of a definition's kind.
#pragma once

#include <memory>

#include "forms/control.h"

namespace forms {

std::unique_ptr<Control> make_control(Form& form, const ControlDef& def);

}  // namespace forms
