// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/curses_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "terminal/decoder.h"
#include "terminal/guard.h"
#include "terminal/output.h"

namespace terminal {

namespace {

using forms::Input;

// Sequences some terminals send that their terminfo entry does not name
// (cursor keys outside application mode, the other Home and End forms).
constexpr std::pair<const char*, int> extra_sequences[] = {
    {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033[H", KEY_HOME}, {"\033[F", KEY_END},  {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},
    {"\033OH", KEY_HOME}, {"\033OF", KEY_END},  {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
};

constexpr char sgr_mouse_start[] = "\033[<";
constexpr char mouse_off[] = "\033[?1006l\033[?1000l";
constexpr mmask_t mouse_buttons = BUTTON1_PRESSED | BUTTON1_RELEASED;
constexpr mmask_t button_down = BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED;
constexpr mmask_t button_up = BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED;
// Room for a few frames: each goes out in a few writes.
constexpr std::size_t output_buffer = 16384;

// A string capability of the current terminal; nullptr when it has none.
const char* capability(const char* name) {
    const char* s = tigetstr(name);
    return s == reinterpret_cast<const char*>(-1) || (s && *s == '\0') ? nullptr : s;
}

std::runtime_error cannot_drive(const std::string& why) {
    const char* name = std::getenv("TERM");
    return std::runtime_error(std::string("cannot drive this terminal (TERM=") +
                              (name ? name : "") + ")" + why);
}

// Refuses a terminal that terminfo does not know, or that cannot place the
// cursor (TERM=dumb), before anything is shown; nothing is written to it.
void check_terminal(int fd) {
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) throw cannot_drive("");
    const bool addressable = capability("cup") != nullptr;
    del_curterm(cur_term);
    if (!addressable) throw cannot_drive(": it cannot move the cursor");
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

struct CursesBackend::Impl {
    explicit Impl(const Options& options);

    // Raw keys, the alternate screen, mouse reports: at the first frame.
    void take();
    void set_keyboard();
    // Mouse reports on; whether the terminal has them.
    bool set_mouse();
    // The terminal as it was found, input still pending discarded.
    void give_back();
    std::string reset_string(bool mouse) const;
    void check_size();
    void read_signals();
    Read next_read();
    void accept(Input input);
    // Waits for input or a signal; false when the terminal has hung up.
    bool wait_readable();

    std::unique_ptr<std::FILE, FileCloser> tty;  // /dev/tty, when opened here
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    int in_fd = -1, out_fd = -1;
    bool signals = false;

    SCREEN* term = nullptr;
    bool taken = false;  // the terminal is in curses' hands
    bool lent = false;   // a child program has it
    bool closed = false;
    bool clear_at_end = false;

    Output output;
    Decoder decoder;
    std::deque<Input> ready;  // decoded, not yet handed out
    std::vector<int> quits;   // signals that end the program, held while lent
    forms::Screen wanted;
    bool have_screen = false;
};

CursesBackend::Impl::Impl(const Options& options) : signals(options.catch_signals) {
    // Only the character type: the user's encoding, as the user has it.
    std::setlocale(LC_CTYPE, "");
    in = options.in;
    out = options.out;
    if (!in || !out) {
        // Close-on-exec: the children (the interpreter, the game) get the
        // terminal as their standard streams, not this descriptor.
        tty.reset(std::fopen("/dev/tty", "r+e"));
        in = tty ? tty.get() : stdin;
        out = tty ? tty.get() : stdout;
    }
    in_fd = fileno(in);
    out_fd = fileno(out);
    check_terminal(out_fd);
    if (signals) guard::catch_signals();
}

void CursesBackend::Impl::take() {
    termios found{};
    const bool have_mode = tcgetattr(out_fd, &found) == 0;
    std::setvbuf(out, nullptr, _IOFBF, output_buffer);
    term = newterm(nullptr, out, in);
    if (!term) throw cannot_drive("");
    set_term(term);
    taken = true;
    // Until its first endwin, ncurses 6.4 takes itself for a bare terminfo
    // user and flushes at every cursor move (a frame in one write per row).
    // Ended before anything else, it enters and leaves the alternate screen
    // in one write, which shows nothing, and every frame after goes out in a
    // few writes. The cursor is hidden by the first frame, on the alternate
    // screen, so that leaving it brings the cursor back.
    endwin();
    // Without an alternate screen the last picture would stay behind.
    clear_at_end = capability("smcup") == nullptr;
    set_keyboard();
    const bool mouse = set_mouse();
    output.start();
    check_size();
    if (signals && have_mode) guard::arm(out_fd, found, reset_string(mouse));
}

void CursesBackend::Impl::set_keyboard() {
    raw();  // Ctrl+C arrives as a key, and no flow control stops the screen
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    for (auto [seq, code] : extra_sequences) {
        if (key_defined(seq) == 0) define_key(seq, code);
    }
}

bool CursesBackend::Impl::set_mouse() {
    mouseinterval(0);
    // ncurses switches the terminal's mouse reports on and off; where they
    // are SGR reports, the decoder reads them, since ncurses folds reports
    // that arrive together into one and loses clicks.
    mousemask(mouse_buttons, nullptr);
    const char* kmous = capability("kmous");
    if (kmous && std::strcmp(kmous, sgr_mouse_start) == 0) {
        define_key(nullptr, KEY_MOUSE);
        define_key(sgr_mouse_start, sgr_mouse_code);
    }
    return kmous != nullptr;
}

std::string CursesBackend::Impl::reset_string(bool mouse) const {
    std::string reset;
    for (const char* cap : {"sgr0", "rmcup", "cnorm", "rmkx"}) {
        if (const char* s = capability(cap)) reset += s;
    }
    if (mouse) reset += mouse_off;
    return reset;
}

void CursesBackend::Impl::give_back() {
    if (!lent) {
        if (clear_at_end) output.wipe();
        curs_set(1);
        endwin();
        // Keys and mouse reports not read yet are not the shell's.
        tcflush(in_fd, TCIFLUSH);
    }
    delscreen(term);
    term = nullptr;
    taken = false;
}

void CursesBackend::Impl::check_size() {
    int rows = LINES, cols = COLS;
    struct winsize ws = {};
    if (ioctl(in_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    }
    output.fit(rows, cols);
    decoder.forget_clicks();  // the screen may have moved
}

void CursesBackend::Impl::read_signals() {
    bool resize = false;
    for (int sig : guard::take_signals()) {
        if (sig == SIGWINCH) {
            resize = true;
        } else if (!(lent && sig == SIGINT)) {  // Ctrl+C while a child runs is the child's
            quits.push_back(sig);
        }
    }
    if (resize && taken && !lent) {
        check_size();
        if (have_screen) output.draw(wanted);
    }
}

Read CursesBackend::Impl::next_read() {
    wint_t wch = 0;
    const int status = wget_wch(stdscr, &wch);
    if (status == ERR) return Read::idle();
    if (status == OK) return Read::chr(wch);
    MEVENT ev;
    if (wch != KEY_MOUSE || getmouse(&ev) != OK || !(ev.bstate & (button_down | button_up)))
        return Read::code(static_cast<int>(wch));
    return Read::mouse(ev.y, ev.x, ev.bstate & button_down, ev.bstate & button_up);
}

void CursesBackend::Impl::accept(Input input) {
    switch (input.type) {
        case Input::Type::Redraw:
            check_size();
            if (have_screen) output.draw(wanted);
            return;
        case Input::Type::Quit:
            quits.push_back(input.signal);
            return;
        default:
            break;
    }
    // While the notice is up nothing can be seen: keys and clicks would act
    // blind.
    if (output.too_small()) return;
    if (input.type == Input::Type::Press || input.type == Input::Type::Release ||
        input.type == Input::Type::Wheel) {
        const auto cell = output.screen_cell(input.row, input.col);
        // A press or a wheel beside the screen is nobody's; a release there
        // still ends the press.
        if (!cell && input.type != Input::Type::Release) return;
        std::tie(input.row, input.col) = cell.value_or(std::make_pair(-1, -1));
    }
    ready.push_back(input);
}

bool CursesBackend::Impl::wait_readable() {
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {guard::signal_fd(), POLLIN, 0}};
    if (::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) < 0) return errno == EINTR;
    // Only a terminal that is gone ends the program; bytes that decode to
    // nothing (a stray byte of a broken character) are dropped.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    int waiting = 0;
    return !(fds[0].revents & POLLIN) || ioctl(in_fd, FIONREAD, &waiting) != 0 || waiting > 0;
}

CursesBackend::CursesBackend() : CursesBackend(Options{}) {}

CursesBackend::CursesBackend(const Options& options) : impl_(std::make_unique<Impl>(options)) {
    guard::hold(this);
}

CursesBackend::~CursesBackend() {
    close();
}

std::string CursesBackend::small_notice(int width, int height) {
    return Output::small_notice(width, height);
}

void CursesBackend::present(const forms::Screen& screen) {
    Impl& m = *impl_;
    m.wanted = screen;
    m.have_screen = true;
    if (m.closed || m.lent) return;
    if (!m.taken) m.take();
    m.output.draw(m.wanted);
}

Input CursesBackend::wait() {
    Impl& m = *impl_;
    if (m.closed) return Input::quit_of(0);
    if (!m.taken) m.take();
    for (;;) {
        m.read_signals();
        if (!m.quits.empty()) {
            const int sig = m.quits.front();
            m.quits.clear();
            return Input::quit_of(sig);
        }
        if (!m.ready.empty()) {
            const Input in = m.ready.front();
            m.ready.pop_front();
            return in;
        }
        const Read read = m.next_read();
        for (const Input& in : m.decoder.feed(read, Decoder::Clock::now())) m.accept(in);
        if (read.kind == Read::Kind::Idle && m.ready.empty() && m.quits.empty() &&
            !m.wait_readable())
            return Input::quit_of(SIGHUP);
    }
}

void CursesBackend::beep() {
    Impl& m = *impl_;
    if (m.taken && !m.lent && !m.closed) {
        ::beep();
        return;
    }
    // Nothing drawn on the terminal now: the bell goes straight to it.
    (void)!::write(m.closed ? STDOUT_FILENO : m.out_fd, "\a", 1);
}

void CursesBackend::release() {
    Impl& m = *impl_;
    if (m.closed || m.lent) return;
    m.lent = true;
    if (!m.taken) return;
    def_prog_mode();
    endwin();
    guard::disarm();
}

void CursesBackend::reclaim() {
    Impl& m = *impl_;
    if (m.closed || !m.lent) return;
    m.read_signals();  // what came while lent
    m.lent = false;
    if (!m.taken) return;
    guard::rearm();
    reset_prog_mode();
    keypad(stdscr, TRUE);
    mousemask(mouse_buttons, nullptr);
    m.check_size();
    clearok(curscr, TRUE);
    // The next present() draws everything.
    m.output.repaint();
    if (!m.have_screen) wrefresh(stdscr);
}

void CursesBackend::close() {
    Impl& m = *impl_;
    if (m.closed) return;
    m.closed = true;
    if (m.taken) m.give_back();
    if (m.signals) guard::release_signals();
    guard::let_go(this);
    m.tty.reset();
}

}  // namespace terminal
