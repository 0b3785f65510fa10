// SPDX-License-Identifier: GPL-2.0-or-later
// Every window of the program, for the toolkit to load by name.
#pragma once

#include "forms/app.h"

namespace vorun {

// Defines every form of the program in the toolkit.
void define_forms(forms::App& app);

}  // namespace vorun
