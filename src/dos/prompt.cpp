// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/prompt.h"

#include <climits>
#include <cstdio>
#include <cwchar>

#include "dos/cp850.h"
#include "dos/drives.h"

namespace dos {

// Converts code page 850 text for the terminal, byte by byte, through Unicode to the encoding of
// the current C locale; what cannot be shown becomes a question mark.
std::string locale_text(std::string_view cp850) {
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (char c : cp850) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters would act on the terminal rather than show.
        if (byte < 0x20 || byte == 0x7f) {
            out += '?';
            continue;
        }
        if (byte < 0x80) {
            out += c;
            continue;
        }
        const auto wide = static_cast<wchar_t>(cp850_to_unicode(byte));
        const std::size_t n = std::wcrtomb(bytes, wide, &state);
        if (n == static_cast<std::size_t>(-1)) {
            out += '?';
            // A failed wcrtomb leaves the shift state unspecified, so the next character needs a
            // fresh one.
            state = std::mbstate_t{};
        } else {
            out.append(bytes, n);
        }
    }
    return out;
}

// Echoes a line behind a DOS prompt, as in "C:\DOOM>dir".
void write_prompt(const std::string& line) {
    const Drives& drives = Drives::system();
    const std::string text = locale_text(drives.current_dir(drives.current_drive()) + ">" + line);
    std::fputs((text + "\n").c_str(), stdout);
    // Buffered text could otherwise appear after output written by other means.
    std::fflush(stdout);
}

}  // namespace dos
