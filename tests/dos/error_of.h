// SPDX-License-Identifier: GPL-2.0-or-later
// The code of the run-time error a call raises.
#pragma once

#include "dos/error.h"

namespace dos_test {

// ErrorCode{} when `f` raises nothing.
template <typename F>
dos::ErrorCode error_of(F&& f) {
    try {
        f();
    } catch (const dos::RuntimeError& e) {
        return e.code();
    }
    return dos::ErrorCode{};
}

}  // namespace dos_test
