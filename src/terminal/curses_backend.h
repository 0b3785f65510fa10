// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal backend: the toolkit's screen and inputs on a real terminal,
// through ncursesw. Output (output.h), input decoding (decoder.h) and the
// process guard (guard.h) are its parts; this ties them to one terminal.
//
// The terminal is checked when the backend is made (terminfo must know it
// and it must move the cursor; its key strings are read then), but only
// taken (keys read as bytes, the alternate screen, mouse reports) when the
// first frame is drawn, so that shell calls before it change nothing on the
// screen. curses only writes; the bytes are read here and decoded by the
// Decoder. SIGINT and SIGQUIT (Ctrl+C, Ctrl+\ from the terminal itself),
// SIGTERM and SIGHUP come out of wait() as Input::Quit, as does a hang-up of
// the terminal; SIGTSTP (Ctrl+Z) puts the terminal back, stops, and takes it
// again with everything redrawn. The terminal is restored by close(), by the destructor, at exit,
// on an uncaught exception and on any signal that ends the process; input
// still pending then is discarded.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "forms/backend.h"
#include "forms/screen.h"

namespace terminal {

class CursesBackend : public forms::Backend {
  public:
    struct Options {
        // The terminal's streams; nullptr: /dev/tty, else standard input and
        // output. Both must be the same terminal.
        std::FILE* in = nullptr;
        std::FILE* out = nullptr;
        // Catch the signals of the process guard (only one backend may).
        bool catch_signals = true;
    };

    // Throws std::runtime_error, saying why, for a terminal it cannot drive.
    CursesBackend();
    explicit CursesBackend(const Options& options);
    ~CursesBackend() override;
    CursesBackend(const CursesBackend&) = delete;
    CursesBackend& operator=(const CursesBackend&) = delete;

    void present(const forms::Screen& screen) override;
    forms::Input wait() override;
    void beep() override;
    void release() override;
    void reclaim() override;
    void close() override;
    bool input_waiting() const override;

    // The notice a too small terminal shows instead of the screen.
    static std::string small_notice(int width, int height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace terminal
