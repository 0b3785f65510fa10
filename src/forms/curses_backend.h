// The terminal backend: copies the cell buffer to a terminal through ncursesw
// and turns key bytes, mouse reports and signals into Inputs.
//
// The 80 x 25 screen stands centred in a larger terminal, the rest filled
// with the desktop's colour; a smaller terminal shows a one-line notice until
// it is enlarged. 16 colours where the terminal has them, else 8 with bold for
// bright foregrounds. SIGINT (and Ctrl+C), SIGTERM and SIGHUP come out of
// wait() as Input::Quit; the terminal is restored by close(), by the
// destructor, at exit and when the program dies of an uncaught exception.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "forms/backend.h"
#include "forms/screen.h"

namespace forms {

class CursesBackend : public Backend {
  public:
    struct Options {
        // The terminal's streams; nullptr: /dev/tty, else standard input and
        // output. Both must be the same terminal.
        std::FILE* in = nullptr;
        std::FILE* out = nullptr;
        // Catch SIGINT, SIGTERM, SIGHUP and SIGWINCH (only one backend may).
        bool catch_signals = true;
    };

    CursesBackend();
    explicit CursesBackend(const Options& options);
    ~CursesBackend() override;
    CursesBackend(const CursesBackend&) = delete;
    CursesBackend& operator=(const CursesBackend&) = delete;

    void present(const Screen& screen) override;
    Input wait() override;
    void beep() override;
    void release() override;
    void reclaim() override;
    void close() override;

    // The notice a too small terminal shows instead of the screen.
    static std::string small_notice(int width, int height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace forms
