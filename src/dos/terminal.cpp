// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/terminal.h"

#include <cstdio>

namespace dos {

namespace {

// Without a toolkit the process's own streams are the terminal: nothing to
// hand over, and the bell goes straight out.
class StandardStreams : public Terminal {
  public:
    void release() override {}
    void reclaim() override {}
    void beep() override {
        std::fputs("\a", stdout);
        std::fflush(stdout);
    }
};

StandardStreams standard_streams;
Terminal* installed_terminal = nullptr;

}  // namespace

void install_terminal(Terminal* t) {
    installed_terminal = t;
}

Terminal& terminal() {
    return installed_terminal ? *installed_terminal : standard_streams;
}

void beep() {
    terminal().beep();
}

}  // namespace dos
