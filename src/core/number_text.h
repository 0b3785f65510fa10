// SPDX-License-Identifier: GPL-2.0-or-later
// A signed 16-bit value as text: one sign character (a blank for 0 and above,
// "-" below 0), then the decimal digits. 150 gives " 150", -3 gives "-3".
#pragma once

#include <cstdint>
#include <string>

namespace vorun {

inline std::string number_text(std::int16_t value) {
    const int v = value;
    std::string text(1, v < 0 ? '-' : ' ');
    text += std::to_string(v < 0 ? -v : v);
    return text;
}

}  // namespace vorun
