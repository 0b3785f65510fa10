// SPDX-License-Identifier: GPL-2.0-or-later
// A program under test in a pseudo-terminal, its output read by a real
// terminal emulator (libvterm). Tests send keys as a terminal sends them and
// read back the screen's text and colours.
//
//   harness::PtyTerminal t({.argv = {bin("forms_demo")}});
//   ASSERT_TRUE(t.wait_for_text("Gallery"));
//   t.key(harness::Key::Tab);
//   t.click(5, 10);
//   EXPECT_EQ(t.cell(0, 0).bg, 1);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace harness {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Long enough for a loaded machine running sanitised builds in parallel.
inline constexpr Millis default_timeout = 15s;

enum class Key {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Tab,
    BackTab,
    Enter,
    Escape,
    Backspace,
    Delete,
    F6,
    ShiftF6,
};

// A colour as the harness reports it: a DOS colour 0 to 15, or one of these.
inline constexpr int default_colour = -1;  // the terminal's own foreground or background
inline constexpr int other_colour = -2;    // outside the 16 (256-colour index, RGB)

struct CellView {
    char32_t ch = U' ';
    std::string text;  // UTF-8
    int fg = default_colour, bg = default_colour;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
};

struct ExitStatus {
    bool exited = false;  // by exit(): code; else killed by signal
    int code = -1;
    int signal = 0;
};

struct Options {
    std::vector<std::string> argv;
    // Added to (or, with no value, removed from) the environment, after the
    // defaults: TERM=xterm-256color, LANG=C.UTF-8, no LC_ALL, LC_CTYPE,
    // LINES or COLUMNS.
    std::map<std::string, std::optional<std::string>> env;
    std::string cwd;  // "" the test's own
    int rows = 25, cols = 80;
    // The terminal's charset: UTF-8, else Latin-1 (bytes 128 to 255 written
    // are those characters, and typed ones are sent as their one byte).
    bool utf8 = true;
    // Started as a job-control shell starts a job: a small session leader
    // runs the program in a process group of its own, in the foreground,
    // and takes the terminal back when it stops. Without it the program
    // leads the session itself (as under xterm -e or ssh -t), where the
    // kernel discards the terminal's stop signals.
    bool job_control = false;
};

class PtyTerminal {
  public:
    // Starts the program; throws std::runtime_error when it cannot.
    explicit PtyTerminal(const Options& options);
    ~PtyTerminal();  // kills the program if it still runs
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    pid_t pid() const { return pid_; }

    // Output. Each reads what the program writes while it waits; pump reads
    // for the whole time given.
    void pump(Millis wait);
    bool wait_until(const std::function<bool()>& done, Millis timeout = default_timeout);
    bool wait_for_text(std::string_view utf8, Millis timeout = default_timeout);
    bool wait_for_no_text(std::string_view utf8, Millis timeout = default_timeout);
    // Until nothing has come for `quiet`.
    bool wait_quiet(Millis quiet = 200ms, Millis timeout = default_timeout);
    std::optional<ExitStatus> wait_exit(Millis timeout = default_timeout);

    // The screen.
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::string row(int r) const;        // UTF-8, the whole width
    std::string text() const;            // every row, each ended by '\n'
    std::string row_cp850(int r) const;  // '?' where a character has no byte
    CellView cell(int r, int c) const;
    bool contains(std::string_view utf8) const;
    // The terminal's modes, as the program left them.
    bool alt_screen() const { return alt_screen_; }
    bool cursor_visible() const { return cursor_visible_; }
    // A DEC private mode ("ESC [ ? n h"), and whether any mouse reports are on.
    bool private_mode(int mode) const;
    bool mouse_reports() const;
    // Where the cursor stands (row, column), and how often the bell rang.
    std::pair<int, int> cursor() const;
    int bells() const { return bells_; }
    // Bytes sent to the program that nobody has read (yet).
    int unread_input() const;
    // Every byte the program wrote, in order.
    const std::string& output() const { return output_; }
    // Line discipline of the pseudo-terminal: canonical input with echo.
    bool line_mode() const;
    // The line discipline's modes (as stty -g shows them) are those the
    // pseudo-terminal had before the program started.
    bool modes_as_found() const;
    // Everything a user would find back after the program: the normal
    // screen, a visible cursor, no mouse reports, line input with echo.
    bool terminal_restored() const;

    // Input, as a terminal sends it in its current modes.
    void send(std::string_view bytes);
    void key(Key k);
    void type(std::string_view utf8);  // in Latin-1 only characters it has
    void alt(char c);                  // Alt+letter: ESC then the letter
    void ctrl(char c);                 // Ctrl+letter: its control byte
    // A left click at a 0-based cell, as an SGR mouse report (press, release).
    void click(int row, int col);
    void double_click(int row, int col);
    // One notch of the mouse wheel at a 0-based cell, away from the user
    // (down) or towards (up), as an SGR report (button 65 or 64).
    void wheel(int row, int col, bool down);
    void resize(int rows, int cols);
    // Tells the program of a size without resizing the emulator (a size no
    // emulator could hold).
    void announce_size(int rows, int cols);
    void signal(int sig);
    // Closes the terminal, as a window closed by the user does (a hang-up).
    void hang_up();

    // With job_control: the program's own process id, whether it is
    // stopped now, and the shell's "fg" (the job in the foreground again and
    // continued).
    pid_t job() const { return job_; }
    bool job_stopped() const;
    bool wait_stopped(Millis timeout = default_timeout);
    void fg();

  private:
    friend struct Callbacks;

    pid_t pid_ = -1;
    pid_t job_ = -1;
    std::string found_modes_;
    int master_ = -1;
    int slave_ = -1;
    int rows_, cols_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool utf8_ = true;
    bool alt_screen_ = false;
    bool cursor_visible_ = true;
    void feed(const char* bytes, std::size_t len);
    // The bytes with each REP (ESC [ n b) written out as its repeats.
    std::string expand_repeats(const char* bytes, std::size_t len);
    std::string sequence_;      // an escape sequence not yet known to be a REP
    char last_graphic_ = '\0';  // the ASCII character a REP repeats
    enum class Scan { Text, Esc, Csi, Private } scan_ = Scan::Text;
    std::string params_;
    std::map<int, bool> modes_;
    int bells_ = 0;
    std::string output_;
    std::optional<ExitStatus> status_;
};

}  // namespace harness
