// SPDX-License-Identifier: GPL-2.0-or-later
// What the DOS services need of the terminal. The toolkit installs its own at
// start; without one, the services use the process's standard streams.
#pragma once

namespace dos {

class Terminal {
public:
    virtual ~Terminal() = default;
    // Give the terminal to a child program in its normal mode ...
    virtual void release() = 0;
    // ... and take it back, with the screen redrawn.
    virtual void reclaim() = 0;
    // Sound the console's bell.
    virtual void beep() = 0;
};

void install_terminal(Terminal* terminal);  // nullptr: the default
Terminal& terminal();

// The console beep: the BEL character, through the installed terminal.
void beep();

}  // namespace dos
