// SPDX-License-Identifier: GPL-2.0-or-later
// A scratch directory for the DOS view's tests.
#pragma once

#include "tools/scratch.h"

namespace dos_test {

struct ScratchDir : test_tools::Scratch {
    ScratchDir() : test_tools::Scratch("vorun-dos") {}
};

}  // namespace dos_test
