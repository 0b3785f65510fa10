// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/curses_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <array>
#include <deque>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "terminal/decoder.h"
#include "terminal/glyphs.h"
#include "terminal/guard.h"
#include "terminal/output.h"

namespace terminal {

namespace {

using forms::Input;

// The terminfo key strings the decoder is given; the common xterm and VT
// forms it knows itself.
constexpr std::pair<const char*, forms::Key> terminfo_keys[] = {
    {"kcuu1", forms::Key::Up},       {"kcud1", forms::Key::Down},     {"kcub1", forms::Key::Left},
    {"kcuf1", forms::Key::Right},    {"kpp", forms::Key::PageUp},     {"knp", forms::Key::PageDown},
    {"khome", forms::Key::Home},     {"kend", forms::Key::End},       {"kbs", forms::Key::Backspace},
    {"kdch1", forms::Key::Delete},   {"kcbt", forms::Key::BackTab},   {"kent", forms::Key::Enter},
    {"kf6", forms::Key::F6},         {"kf18", forms::Key::ShiftF6},   {"ka1", forms::Key::Home},
    {"kc1", forms::Key::End},        {"ka3", forms::Key::PageUp},     {"kc3", forms::Key::PageDown},
};

constexpr char mouse_off[] = "\033[?1006l\033[?1000l";
constexpr mmask_t mouse_buttons = BUTTON1_PRESSED | BUTTON1_RELEASED;
// One read: a paste goes in a few.
constexpr std::size_t read_size = 65536;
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

// The terminal's key strings, from the terminfo entry curses has read.
std::vector<KeyString> key_strings() {
    std::vector<KeyString> keys;
    for (auto [name, key] : terminfo_keys) {
        if (const char* s = capability(name)) keys.push_back({s, key});
    }
    return keys;
}

// Makes curses start without catching signals of its own: it catches those
// it finds at their default (its SIGTSTP handler would take the terminal
// back on SIGCONT, even from a child), so for the length of its start they
// are ignored. Those the guard catches are left as they are.
class CursesSignalsAside {
  public:
    CursesSignalsAside() {
        for (std::size_t i = 0; i < signals.size(); ++i) {
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            struct sigaction now = {};
            set[i] = sigaction(signals[i], nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
                     !(now.sa_flags & SA_SIGINFO) &&
                     sigaction(signals[i], &ignore, &saved[i]) == 0;
        }
    }
    ~CursesSignalsAside() {
        for (std::size_t i = 0; i < signals.size(); ++i) {
            if (set[i]) sigaction(signals[i], &saved[i], nullptr);
        }
    }
    CursesSignalsAside(const CursesSignalsAside&) = delete;
    CursesSignalsAside& operator=(const CursesSignalsAside&) = delete;

  private:
    static constexpr std::array signals{SIGTSTP, SIGINT, SIGTERM, SIGWINCH};
    std::array<struct sigaction, signals.size()> saved{};
    std::array<bool, signals.size()> set{};
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

struct CursesBackend::Impl {
    explicit Impl(const Options& options);

    // Where the terminal stands. curses has its screen from the start (its
    // one reading of terminfo, which also checks the terminal), but leaves
    // the terminal as it was until the first frame.
    enum class State {
        Found,       // as the user had it: before the first frame
        LentFound,   // a child's before the first frame: nothing to take back
        Taken,       // the program's: keys read raw, the alternate screen, mouse reports
        Lent,        // a child's, in its normal mode: taken again when it ends
        Stopped,     // as it was found, the program stopped (Ctrl+Z) until fg
        Closed,      // given back for good
    };

    // curses on this terminal, which it leaves as it was.
    void start_curses();
    // ... and its end where the terminal was never taken.
    void end_unseen();
    // The program's modes, the alternate screen, mouse reports: at the
    // first frame.
    void take();
    void set_modes();
    void keypad_transmit() const;
    // Mouse reports on; whether the terminal has them.
    bool set_mouse();
    // The terminal as it was found for a while (a child, a stop): the
    // wanted screen drawn first, so that the way back redraws it.
    void put_aside(bool show_cursor);
    // Back from a loan or a stop: the program's modes, everything redrawn.
    void resume();
    // The terminal as it was found, input still pending discarded.
    void give_back();
    std::string reset_string(bool mouse) const;
    void check_size();
    void read_signals();
    // Ctrl+Z: the terminal as it was found, the process stopped, then
    // as before.
    void stop();
    void accept(Input input);
    // Reads what the terminal has; false when it has hung up.
    bool read_input(bool wait);
    void draw_if_wanted();

    static bool lent(State s) { return s == State::Lent || s == State::LentFound; }

    std::unique_ptr<std::FILE, FileCloser> tty;  // /dev/tty, when opened here
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    int in_fd = -1, out_fd = -1;
    bool signals = false;

    SCREEN* term = nullptr;
    State state = State::Found;
    bool clear_at_end = false;

    Output output;
    Decoder decoder;
    // Left as allocated: only the pages a read fills become resident.
    std::unique_ptr<char[]> buffer{new char[read_size]};
    std::deque<Input> ready;  // decoded, not yet handed out
    std::vector<int> quits;   // signals that end the program, held while lent
    forms::Screen wanted;
    bool have_screen = false;
    bool drawn = true;  // the wanted screen is on the terminal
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
    std::setvbuf(out, nullptr, _IOFBF, output_buffer);
    // Caught before curses starts, which then leaves these signals alone.
    if (signals) guard::catch_signals();
    try {
        start_curses();
    } catch (...) {
        if (signals) guard::release_signals();
        throw;
    }
    decoder = Decoder(key_strings(), locale_is_utf8());
}

void CursesBackend::Impl::start_curses() {
    // curses reads terminfo here, once: a terminal it does not know is
    // refused before anything is shown. It writes nothing yet, and the mode
    // it sets is put back at once: the terminal stays as it was until the
    // first frame.
    termios found{};
    const bool have_mode = tcgetattr(out_fd, &found) == 0;
    {
        // The guard's handlers keep curses off these signals by themselves.
        std::optional<CursesSignalsAside> aside;
        if (guard::signal_fd() < 0) aside.emplace();
        term = newterm(nullptr, out, in);
    }
    if (!term) throw cannot_drive("");
    set_term(term);
    if (have_mode) tcsetattr(out_fd, TCSANOW, &found);
    if (capability("cup") == nullptr) {
        end_unseen();
        throw cannot_drive(": it cannot move the cursor");
    }
    // Without an alternate screen the last picture would stay behind.
    clear_at_end = capability("smcup") == nullptr;
}

void CursesBackend::Impl::end_unseen() {
    // What curses holds to write goes out with its end: the alternate
    // screen entered and left in one write, which shows nothing.
    endwin();
    delscreen(term);
    term = nullptr;
}

void CursesBackend::Impl::take() {
    termios found{};
    const bool have_mode = tcgetattr(out_fd, &found) == 0;
    state = State::Taken;
    // Until its first endwin, ncurses 6.4 takes itself for a bare terminfo
    // user and flushes at every cursor move (a frame in one write per row).
    // Ended before anything else, it enters and leaves the alternate screen
    // in one write, which shows nothing, and every frame after goes out in a
    // few writes.
    endwin();
    // The cursor is hidden by the first frame, on the alternate screen, so
    // that leaving it brings the cursor back.
    set_modes();
    const bool mouse = set_mouse();
    output.start();
    check_size();
    if (signals && have_mode) guard::arm(out_fd, found, reset_string(mouse));
}

void CursesBackend::Impl::set_modes() {
    // The terminal's own signals stay on (Ctrl+C, Ctrl+\ and Ctrl+Z can be
    // lost by no decoding fault); no line editing, no echo, no flow control
    // (Ctrl+S must not freeze the screen), CR kept as CR. The bytes are read
    // here, not by curses, which only learns the mode so that it puts it
    // back after each endwin.
    termios mode{};
    if (tcgetattr(out_fd, &mode) == 0) {
        mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
        mode.c_lflag |= ISIG;
        mode.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        tcsetattr(out_fd, TCSANOW, &mode);
    }
    def_prog_mode();
    keypad_transmit();
}

void CursesBackend::Impl::keypad_transmit() const {
    // While the terminal is taken; curses sends rmkx at each endwin. Sent
    // here rather than by keypad(), which would have curses build its own
    // key decoding tree, unused.
    if (const char* smkx = capability("smkx")) (void)!::write(out_fd, smkx, std::strlen(smkx));
}

bool CursesBackend::Impl::set_mouse() {
    mouseinterval(0);
    // curses switches the terminal's mouse reports on and off; the decoder
    // reads them.
    mousemask(mouse_buttons, nullptr);
    return capability("kmous") != nullptr;
}

std::string CursesBackend::Impl::reset_string(bool mouse) const {
    std::string reset;
    for (const char* cap : {"sgr0", "rmcup", "cnorm", "rmkx"}) {
        if (const char* s = capability(cap)) reset += s;
    }
    if (mouse) reset += mouse_off;
    return reset;
}

void CursesBackend::Impl::resume() {
    reset_prog_mode();
    keypad_transmit();
    mousemask(mouse_buttons, nullptr);
    check_size();
    clearok(curscr, TRUE);
    // The next draw writes everything.
    output.repaint();
    if (have_screen) {
        drawn = false;
    } else {
        wrefresh(stdscr);
    }
}

void CursesBackend::Impl::put_aside(bool show_cursor) {
    if (!drawn && have_screen) output.draw(wanted);
    def_prog_mode();
    if (show_cursor) curs_set(1);
    endwin();
}

void CursesBackend::Impl::give_back() {
    switch (state) {
        case State::Found:
        case State::LentFound:
            end_unseen();
            return;
        case State::Taken:
            if (clear_at_end) output.wipe();
            curs_set(1);
            endwin();
            // Keys and mouse reports not read yet are not the shell's.
            tcflush(in_fd, TCIFLUSH);
            break;
        default:
            break;  // lent or stopped: ended already
    }
    delscreen(term);
    term = nullptr;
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
    bool resize = false, stop_now = false;
    for (int sig : guard::take_signals()) {
        if (sig == SIGWINCH) {
            resize = true;
        } else if (sig == SIGTSTP) {
            stop_now = true;
        } else if (!(lent(state) && (sig == SIGINT || sig == SIGQUIT))) {
            // Ctrl+C and Ctrl+\ while a child runs are the child's.
            quits.push_back(sig);
        }
    }
    if (stop_now && quits.empty()) stop();
    if (resize && state == State::Taken) {
        check_size();
        if (have_screen) drawn = false;
    }
}

void CursesBackend::Impl::stop() {
    // A child's stop is its own, and stops the program with it. Where the
    // program leads its session its process group is orphaned, and the
    // stop would be discarded: nothing is changed then.
    if (state != State::Found && state != State::Taken) return;
    if (getsid(0) == getpid()) return;
    const State before = state;
    if (before == State::Taken) {
        put_aside(true);
        guard::lend();
    }
    state = State::Stopped;
    guard::stop_here();
    state = before;
    if (before == State::Taken) {
        guard::take_back();
        resume();
    }
}

void CursesBackend::Impl::accept(Input input) {
    switch (input.type) {
        case Input::Type::Redraw:
            check_size();
            if (have_screen) drawn = false;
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

void CursesBackend::Impl::draw_if_wanted() {
    if (state != State::Taken || drawn || !have_screen) return;
    output.draw(wanted);
    drawn = true;
}

bool CursesBackend::Impl::read_input(bool wait) {
    int timeout = 0;
    if (wait) {
        timeout = -1;
        if (const auto due = decoder.deadline()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Decoder::Clock::now());
            timeout = static_cast<int>(std::max<long>(0, left.count()));
        }
    }
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {guard::signal_fd(), POLLIN, 0}};
    const int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (fds[0].revents & POLLIN) {
        const ssize_t got = ::read(in_fd, buffer.get(), read_size);
        if (got > 0) {
            const auto now = Decoder::Clock::now();
            for (const Input& input :
                 decoder.feed({buffer.get(), static_cast<std::size_t>(got)}, now))
                accept(input);
            return true;
        }
        // Readable with nothing to read: the terminal is gone.
        if (got == 0 || (errno != EINTR && errno != EAGAIN)) return false;
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // Only a terminal that is gone ends the program.
        return false;
    }
    if (n == 0 && wait) {
        for (const Input& input : decoder.expire(Decoder::Clock::now())) accept(input);
    }
    return true;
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
    m.drawn = false;
    if (m.state == Impl::State::Found) m.take();
    // Drawn only on a terminal the program holds; input already waiting is
    // handled first: a paste is not drawn a key at a time.
    if (m.ready.empty()) m.draw_if_wanted();
}

Input CursesBackend::wait() {
    Impl& m = *impl_;
    if (m.state == Impl::State::Closed) return Input::quit_of(0);
    if (m.state == Impl::State::Found) m.take();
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
        // What came already, then the screen, then a wait for more.
        if (!m.read_input(false)) return Input::quit_of(SIGHUP);
        if (!m.ready.empty() || !m.quits.empty()) continue;
        m.draw_if_wanted();
        if (!m.read_input(true)) return Input::quit_of(SIGHUP);
    }
}

void CursesBackend::beep() {
    Impl& m = *impl_;
    if (m.state == Impl::State::Taken) {
        ::beep();
        return;
    }
    // Nothing drawn on the terminal now: the bell goes straight to it.
    (void)!::write(m.state == Impl::State::Closed ? STDOUT_FILENO : m.out_fd, "\a", 1);
}

void CursesBackend::release() {
    Impl& m = *impl_;
    switch (m.state) {
        case Impl::State::Found:
            m.state = Impl::State::LentFound;
            guard::lend();
            return;
        case Impl::State::Taken:
            m.state = Impl::State::Lent;
            guard::lend();
            m.put_aside(false);
            return;
        default:
            return;
    }
}

void CursesBackend::reclaim() {
    Impl& m = *impl_;
    if (!Impl::lent(m.state)) return;
    m.read_signals();  // what came while lent
    guard::take_back();
    if (m.state == Impl::State::LentFound) {
        m.state = Impl::State::Found;
        return;
    }
    m.state = Impl::State::Taken;
    m.resume();
}

bool CursesBackend::input_waiting() const {
    return !impl_->ready.empty() && impl_->quits.empty();
}

void CursesBackend::close() {
    Impl& m = *impl_;
    if (m.state == Impl::State::Closed) return;
    m.give_back();
    m.state = Impl::State::Closed;
    if (m.signals) guard::release_signals();
    guard::let_go(this);
    m.tty.reset();
}

}  // namespace terminal
