#include "forms/curses_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <vector>

#include "dos/cp850.h"

namespace forms {

namespace {

// The terminal has this string capability (terminfo name).
bool capability(const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// Signals reach wait() through a pipe: the handler writes the signal's number.
int signal_pipe[2] = {-1, -1};

extern "C" void on_signal(int sig) {
    int saved = errno;
    auto b = static_cast<unsigned char>(sig);
    if (signal_pipe[1] >= 0) (void)!::write(signal_pipe[1], &b, 1);
    errno = saved;
}

constexpr std::array caught_signals{SIGINT, SIGTERM, SIGHUP, SIGWINCH};

// A program that crashes (a fault, an abort) gets the terminal back too:
// the line discipline as it was and the terminfo strings that leave the
// alternate screen, show the cursor and stop mouse reports, all written with
// async-signal-safe calls. Then the signal goes on to its earlier handler.
constexpr std::array crash_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
struct sigaction crash_old[crash_signals.size()] = {};
volatile std::sig_atomic_t crash_armed = 0;
int crash_fd = -1;
termios crash_termios{};
char crash_reset[256];
std::size_t crash_reset_len = 0;

extern "C" void on_crash(int sig) {
    if (crash_armed) {
        crash_armed = 0;
        tcsetattr(crash_fd, TCSANOW, &crash_termios);
        (void)!::write(crash_fd, crash_reset, crash_reset_len);
    }
    for (std::size_t i = 0; i < crash_signals.size(); ++i) {
        if (crash_signals[i] == sig) sigaction(sig, &crash_old[i], nullptr);
    }
    raise(sig);
}

void add_reset(const char* cap) {
    const char* str = tigetstr(const_cast<char*>(cap));
    if (!str || str == reinterpret_cast<char*>(-1)) return;
    std::size_t n = std::strlen(str);
    if (crash_reset_len + n > sizeof crash_reset) return;
    std::memcpy(crash_reset + crash_reset_len, str, n);
    crash_reset_len += n;
}

// The backend that holds the terminal, for the exit and terminate paths.
CursesBackend* live_backend = nullptr;
std::terminate_handler previous_terminate = nullptr;

void close_live_backend() {
    if (live_backend) live_backend->close();
}

[[noreturn]] void terminate_restoring() {
    close_live_backend();
    if (previous_terminate) previous_terminate();
    std::abort();
}

// DOS colour numbers have blue in bit 0 and red in bit 2; curses the reverse.
short curses_colour(int dos) {
    return static_cast<short>((dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2));
}

constexpr int sgr_mouse_key = KEY_MAX + 1;

constexpr auto double_click_time = std::chrono::milliseconds(400);

bool locale_is_utf8() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Where the terminal cannot show Unicode: a plain ASCII stand-in.
wchar_t ascii_glyph(char32_t u) {
    if (u >= 0x20 && u < 0x7f) return static_cast<wchar_t>(u);
    if (u == 0x2500 || u == 0x2550) return L'-';
    if (u == 0x2502 || u == 0x2551) return L'|';
    if (u >= 0x2500 && u < 0x2580) return L'+';
    if (u >= 0x2580 && u < 0x25a0) return L'#';
    if (u == 0x2191 || u == 0x25b2) return L'^';
    if (u == 0x2193 || u == 0x25bc) return L'v';
    if (u == 0x2192 || u == 0x25ba) return L'>';
    if (u == 0x2190 || u == 0x25c4) return L'<';
    if (u == 0x2022 || u == 0x25cf) return L'*';
    return L'?';
}

struct KeyBinding {
    int code;
    Key key;
};

constexpr KeyBinding key_codes[] = {
    {KEY_UP, Key::Up},       {KEY_DOWN, Key::Down},     {KEY_LEFT, Key::Left},
    {KEY_RIGHT, Key::Right}, {KEY_PPAGE, Key::PageUp},  {KEY_NPAGE, Key::PageDown},
    {KEY_HOME, Key::Home},   {KEY_END, Key::End},       {KEY_BACKSPACE, Key::Backspace},
    {KEY_DC, Key::Delete},   {KEY_BTAB, Key::BackTab},  {KEY_ENTER, Key::Enter},
    {KEY_F(6), Key::F6},     {KEY_F(18), Key::ShiftF6}, {KEY_A1, Key::Home},
    {KEY_C1, Key::End},      {KEY_A3, Key::PageUp},     {KEY_C3, Key::PageDown},
};

// Sequences some terminals send that their terminfo entry does not name
// (cursor keys outside application mode, the other Home and End forms).
constexpr std::pair<const char*, int> extra_sequences[] = {
    {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033[H", KEY_HOME}, {"\033[F", KEY_END},  {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},
    {"\033OH", KEY_HOME}, {"\033OF", KEY_END},  {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
};

}  // namespace

struct CursesBackend::Impl {
    SCREEN* term = nullptr;
    std::FILE* in_file = nullptr;
    std::FILE* out_file = nullptr;
    std::FILE* owned = nullptr;  // /dev/tty, when opened here
    int in_fd = -1;
    bool signals = false;
    bool crash_handlers = false;
    struct sigaction old_actions[caught_signals.size()] = {};

    bool closed = false;
    bool released = false;
    bool utf8 = true;
    int colours = 0;

    // The screen last asked for, and what the terminal shows of it.
    Screen wanted;
    Screen shown;
    bool have_screen = false;
    bool full = true;    // the next draw repaints everything
    bool small = false;  // the notice is up
    bool clear_at_end = false;
    int top = 0, left = 0;
    int surround_bg = -1;

    // Colour pairs, allocated on first use: key bg * 16 + fg.
    std::array<short, 256> pairs{};
    short next_pair = 1;

    // Double clicks.
    bool button_down = false;
    int last_row = -1, last_col = -1;
    std::chrono::steady_clock::time_point last_press{};

    std::vector<int> pending_quit;  // signals held while the terminal was lent

    void start(const Options& options);
    void install_signals();
    void restore_signals();
    void set_colours();
    short pair_for(int fg, int bg);
    void put_cell(int row, int col, const Cell& c);
    void draw();
    void place_cursor();
    void check_size();
    // A quit that a signal asks for, when there is one and the terminal is
    // not lent; reads what the signal pipe holds first.
    bool read_signals(Input& quit);
    // Queue the quits that came through the pipe, redraw after a resize.
    void read_signal_pipe();
    bool decode(int status, wint_t wch, Input& in);
    bool decode_mouse(Input& in);
    bool decode_sgr_mouse(Input& in);
    bool press_at(int y, int x, Input& in);
};

CursesBackend::CursesBackend() : CursesBackend(Options{}) {}

CursesBackend::CursesBackend(const Options& options) : impl_(std::make_unique<Impl>()) {
    impl_->start(options);
    live_backend = this;
    static bool hooks = false;
    if (!hooks) {
        hooks = true;
        std::atexit(close_live_backend);
        previous_terminate = std::set_terminate(terminate_restoring);
    }
}

CursesBackend::~CursesBackend() {
    close();
}

void CursesBackend::Impl::start(const Options& options) {
    std::setlocale(LC_ALL, "");
    if (!locale_is_utf8()) {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
    }
    utf8 = locale_is_utf8();

    in_file = options.in;
    out_file = options.out;
    if (!in_file || !out_file) {
        owned = std::fopen("/dev/tty", "r+");
        if (owned) {
            in_file = out_file = owned;
        } else {
            in_file = stdin;
            out_file = stdout;
        }
    }
    in_fd = fileno(in_file);

    if (options.catch_signals) install_signals();
    crash_fd = fileno(out_file);
    bool have_termios = tcgetattr(crash_fd, &crash_termios) == 0;

    term = newterm(nullptr, out_file, in_file);
    if (!term) {
        restore_signals();
        if (owned) std::fclose(owned);
        const char* name = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot drive this terminal (TERM=") +
                                 (name ? name : "") + ")");
    }
    set_term(term);
    // A terminal that cannot place the cursor (TERM=dumb) cannot show a screen.
    if (!capability("cup")) {
        endwin();
        delscreen(term);
        term = nullptr;
        restore_signals();
        if (owned) std::fclose(owned);
        const char* name = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot drive this terminal (TERM=") +
                                 (name ? name : "") + "): it cannot move the cursor");
    }
    // Without an alternate screen the last picture would stay behind.
    clear_at_end = !capability("smcup");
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
    mouseinterval(0);
    // ncurses switches the terminal's mouse reports on and off; where they
    // are SGR reports, the backend reads them itself.
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
    const char* kmous = tigetstr("kmous");
    if (kmous && kmous != reinterpret_cast<char*>(-1) && std::strcmp(kmous, "\033[<") == 0) {
        define_key(nullptr, KEY_MOUSE);
        define_key("\033[<", sgr_mouse_key);
    }
    curs_set(0);
    set_colours();
    check_size();

    if (options.catch_signals && have_termios) {
        static constexpr char mouse_off[] = "\033[?1006l\033[?1000l";
        crash_reset_len = 0;
        add_reset("sgr0");
        add_reset("rmcup");
        add_reset("cnorm");
        add_reset("rmkx");
        if (kmous && kmous != reinterpret_cast<char*>(-1) &&
            crash_reset_len + sizeof mouse_off <= sizeof crash_reset) {
            std::memcpy(crash_reset + crash_reset_len, mouse_off, sizeof mouse_off - 1);
            crash_reset_len += sizeof mouse_off - 1;
        }
        struct sigaction sa = {};
        sa.sa_handler = on_crash;
        sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < crash_signals.size(); ++i) {
            sigaction(crash_signals[i], &sa, &crash_old[i]);
        }
        crash_armed = 1;
        crash_handlers = true;
    }
}

void CursesBackend::Impl::install_signals() {
    if (signal_pipe[0] < 0) {
        if (pipe(signal_pipe) != 0) return;
        for (int fd : signal_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    // Installed before ncurses starts, which then leaves these signals to us.
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < caught_signals.size(); ++i) {
        sigaction(caught_signals[i], &sa, &old_actions[i]);
    }
    signals = true;
}

void CursesBackend::Impl::restore_signals() {
    crash_armed = 0;
    if (crash_handlers) {
        for (std::size_t i = 0; i < crash_signals.size(); ++i) {
            sigaction(crash_signals[i], &crash_old[i], nullptr);
        }
        crash_handlers = false;
    }
    if (!signals) return;
    for (std::size_t i = 0; i < caught_signals.size(); ++i) {
        sigaction(caught_signals[i], &old_actions[i], nullptr);
    }
    signals = false;
}

void CursesBackend::Impl::set_colours() {
    colours = 0;
    if (!has_colors() || start_color() == ERR) return;
    use_default_colors();
    // 16 colours need the bright ones as backgrounds too; with fewer, bright
    // foregrounds are drawn bold and bright backgrounds as their dark twins,
    // so no pair ever names a colour the terminal lacks.
    colours = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
    if (COLOR_PAIRS < 2) colours = 0;
}

short CursesBackend::Impl::pair_for(int fg, int bg) {
    if (colours == 8) {
        fg &= 7;
        bg &= 7;
    }
    int key = bg * 16 + fg;
    if (pairs[key] != 0) return pairs[key];
    if (next_pair < COLOR_PAIRS && next_pair < 32767 &&
        init_pair(next_pair, curses_colour(fg), curses_colour(bg)) != ERR) {
        pairs[key] = next_pair++;
        return pairs[key];
    }
    // Out of pairs: keep the background, which shapes the screen most.
    for (int f = 0; f < 16; ++f) {
        if (f != fg && f != bg && pairs[bg * 16 + f] != 0) return pairs[bg * 16 + f];
    }
    return 0;
}

void CursesBackend::Impl::put_cell(int row, int col, const Cell& c) {
    char32_t u = dos::cp850_to_unicode(c.ch);
    // A glyph the locale does not count as one column would shift the row.
    auto w = static_cast<wchar_t>(u);
    wchar_t wc[2] = {utf8 && wcwidth(w) == 1 ? w : ascii_glyph(u), L'\0'};
    attr_t attr = A_NORMAL;
    short pair = 0;
    if (colours == 16) {
        pair = pair_for(c.fg, c.bg);
    } else if (colours == 8) {
        int fg = c.fg & 7, bg = c.bg & 7;
        bool bold = c.fg >= 8;
        // Folding must not hide text: a bright colour on its own dark twin
        // (grey on black under a shadow, white on grey) would become one
        // colour on itself, so it gets the plain contrasting colour instead.
        if (fg == bg && c.fg != c.bg) {
            fg = bg == 0 ? 7 : 0;
            bold = bg != 0;
        }
        pair = pair_for(fg, bg);
        if (bold) attr |= A_BOLD;
    } else {
        // No colour: light backgrounds in reverse video.
        if ((c.bg & 7) == 7 || c.bg >= 9) attr |= A_REVERSE;
        if (c.fg >= 8 && !(attr & A_REVERSE)) attr |= A_BOLD;
    }
    if (c.attr & Cell::underline) attr |= A_UNDERLINE;
    cchar_t cc;
    setcchar(&cc, wc, attr, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

void CursesBackend::Impl::check_size() {
    int rows = LINES, cols = COLS;
    struct winsize ws = {};
    if (ioctl(in_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    }
    if (rows != LINES || cols != COLS) {
        resize_term(rows, cols);
        last_row = last_col = -1;  // the screen moved: no double click across it
    }
    full = true;
}

void CursesBackend::Impl::place_cursor() {
    if (!small && wanted.cursor_row >= 0 && wanted.cursor_col >= 0 &&
        Screen::inside(wanted.cursor_row, wanted.cursor_col)) {
        wmove(stdscr, top + wanted.cursor_row, left + wanted.cursor_col);
        curs_set(wanted.cursor_visible ? 1 : 0);
        leaveok(stdscr, FALSE);
    } else {
        curs_set(0);
        leaveok(stdscr, TRUE);
    }
}

void CursesBackend::Impl::draw() {
    bool too_small = LINES < Screen::rows || COLS < Screen::cols;
    if (too_small) {
        if (!small || full) {
            wattrset(stdscr, A_NORMAL);
            wbkgdset(stdscr, ' ');
            werase(stdscr);
            // One line where it fits; in a very narrow terminal, broken at blanks.
            std::string notice = small_notice(COLS, LINES);
            auto width = static_cast<std::size_t>(std::max(COLS, 1));
            int row = 0;
            while (!notice.empty() && row < LINES) {
                std::size_t cut = notice.size();
                if (cut > width) {
                    cut = notice.rfind(' ', width);
                    // "60 x 20" stays on one line.
                    while (cut != std::string::npos && cut > 0 &&
                           (notice.compare(cut, 3, " x ") == 0 ||
                            (cut >= 2 && notice.compare(cut - 2, 3, " x ") == 0))) {
                        cut = notice.rfind(' ', cut - 1);
                    }
                    if (cut == std::string::npos || cut == 0) cut = width;
                }
                mvwaddnstr(stdscr, row++, 0, notice.c_str(), static_cast<int>(cut));
                notice.erase(0, cut);
                while (!notice.empty() && notice.front() == ' ') notice.erase(0, 1);
            }
            small = true;
            full = false;
        }
        place_cursor();
        wnoutrefresh(stdscr);
        doupdate();
        return;
    }
    if (small) {
        small = false;
        full = true;
    }
    top = (LINES - Screen::rows) / 2;
    left = (COLS - Screen::cols) / 2;
    const Cell& corner = wanted.at(0, 0);
    bool larger = LINES > Screen::rows || COLS > Screen::cols;
    if (larger && corner.bg != surround_bg) full = true;
    if (full) {
        clearok(curscr, TRUE);
        if (larger) {
            // Around the screen, the desktop's colour.
            Cell blank{' ', corner.bg, corner.bg};
            for (int r = 0; r < LINES; ++r) {
                for (int c = 0; c < COLS; ++c) {
                    if (r < top || r >= top + Screen::rows || c < left || c >= left + Screen::cols)
                        put_cell(r, c, blank);
                }
            }
        }
        surround_bg = corner.bg;
    }
    for (int r = 0; r < Screen::rows; ++r) {
        for (int c = 0; c < Screen::cols; ++c) {
            const Cell& cell = wanted.at(r, c);
            if (full || !(cell == shown.at(r, c))) put_cell(top + r, left + c, cell);
        }
    }
    shown = wanted;
    full = false;
    place_cursor();
    wnoutrefresh(stdscr);
    doupdate();
}

std::string CursesBackend::small_notice(int width, int height) {
    return "Vorun needs a terminal of at least 80 x 25; this one is " + std::to_string(width) +
           " x " + std::to_string(height) + ".";
}

void CursesBackend::present(const Screen& screen) {
    Impl& m = *impl_;
    m.wanted = screen;
    m.have_screen = true;
    if (m.closed || m.released) return;
    m.draw();
}

bool CursesBackend::Impl::read_signals(Input& quit) {
    // Signals already waiting are answered before the pipe is read again.
    if ((pending_quit.empty() || released) && signal_pipe[0] >= 0) read_signal_pipe();
    if (pending_quit.empty() || released) return false;
    quit = Input::quit_of(pending_quit.front());
    pending_quit.clear();
    return true;
}

void CursesBackend::Impl::read_signal_pipe() {
    unsigned char buf[64];
    ssize_t n;
    bool resize = false;
    while ((n = ::read(signal_pipe[0], buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            int sig = buf[i];
            if (sig == SIGWINCH) {
                resize = true;
            } else if (released && sig == SIGINT) {
                // Ctrl+C while a child holds the terminal is the child's.
            } else {
                pending_quit.push_back(sig);
            }
        }
    }
    if (resize && !released) {
        check_size();
        if (have_screen) draw();
    }
}

bool CursesBackend::Impl::decode_mouse(Input& in) {
    MEVENT ev;
    if (getmouse(&ev) != OK) return false;
    // A click counts at the press. When press and release come in one read,
    // ncurses may report only the release: that one counts then.
    bool press = ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED);
    bool release = ev.bstate & BUTTON1_RELEASED;
    bool counts = press || (release && !button_down);
    button_down = press && !release;
    return counts && press_at(ev.y, ev.x, in);
}

// The rest of an SGR mouse report after "ESC [ <": "b;x;y" then M (press)
// or m (release). Read here rather than by ncurses, which folds reports
// that arrive together into one and loses clicks.
bool CursesBackend::Impl::decode_sgr_mouse(Input& in) {
    int fields[3] = {0, 0, 0};
    int field = 0;
    wtimeout(stdscr, 50);  // the report's rest is on its way
    bool ok = false;
    wchar_t end = 0;
    for (int n = 0; n < 24; ++n) {
        wint_t c;
        if (wget_wch(stdscr, &c) != OK) break;
        if (c >= L'0' && c <= L'9') {
            fields[field] = std::min(fields[field] * 10 + static_cast<int>(c - L'0'), 100000);
        } else if (c == L';' && field < 2) {
            ++field;
        } else {
            ok = (c == L'M' || c == L'm') && field == 2;
            end = static_cast<wchar_t>(c);
            break;
        }
    }
    nodelay(stdscr, TRUE);
    // Left button (any modifiers), no motion, no wheel; pressed.
    if (!ok || end != L'M' || (fields[0] & ~(4 | 8 | 16)) != 0) return false;
    return press_at(fields[2] - 1, fields[1] - 1, in);
}

bool CursesBackend::Impl::press_at(int y, int x, Input& in) {
    int row = y - top, col = x - left;
    if (small || !Screen::inside(row, col)) {
        last_row = last_col = -1;
        return false;
    }
    auto now = std::chrono::steady_clock::now();
    int clicks = 1;
    if (row == last_row && col == last_col && now - last_press <= double_click_time) {
        clicks = 2;
        last_row = last_col = -1;  // a third press starts again
    } else {
        last_row = row;
        last_col = col;
        last_press = now;
    }
    in = Input::click_at(row, col, clicks);
    return true;
}

bool CursesBackend::Impl::decode(int status, wint_t wch, Input& in) {
    if (status == KEY_CODE_YES) {
        if (wch == KEY_MOUSE) return decode_mouse(in);
        if (wch == static_cast<wint_t>(sgr_mouse_key)) return decode_sgr_mouse(in);
        if (wch == KEY_RESIZE) {
            check_size();
            if (have_screen) draw();
            return false;
        }
        for (const auto& b : key_codes) {
            if (static_cast<wint_t>(b.code) == wch) {
                in = Input::key_of(b.key);
                return true;
            }
        }
        return false;
    }
    switch (wch) {
        case L'\r':
        case L'\n':
            in = Input::key_of(Key::Enter);
            return true;
        case L'\t':
            in = Input::key_of(Key::Tab);
            return true;
        case 8:
        case 127:
            in = Input::key_of(Key::Backspace);
            return true;
        case 3:
            in = Input::quit_of(SIGINT);
            return true;
        case 27: {
            // Escape alone, or Alt with the key that follows at once.
            wint_t next;
            int st = wget_wch(stdscr, &next);
            if (st == OK && next >= 32 && next != 127) {
                Input ch;
                if (decode(st, next, ch) && ch.key == Key::Char) {
                    in = Input::char_of(ch.ch, true);
                    return true;
                }
            } else if (st == KEY_CODE_YES) {
                ungetch(static_cast<int>(next));
            } else if (st == OK) {
                unget_wch(static_cast<wchar_t>(next));
            }
            in = Input::key_of(Key::Escape);
            return true;
        }
        default:
            break;
    }
    if (wch < 32) return false;
    auto c = dos::unicode_to_cp850(static_cast<char32_t>(wch));
    // A character with no printable code page 850 byte comes as 0, to be refused.
    in = Input::char_of(c && *c >= 32 && *c != 127 ? *c : 0);
    return true;
}

Input CursesBackend::wait() {
    Impl& m = *impl_;
    if (m.closed) {
        return Input::quit_of(0);
    }
    int dead_reads = 0;
    for (;;) {
        Input in;
        if (m.read_signals(in)) return in;
        wint_t wch;
        int st = wget_wch(stdscr, &wch);
        if (st != ERR) {
            dead_reads = 0;
            // While the notice is up nothing can be seen: keys and clicks
            // would act blind, so only a quit gets through.
            if (m.decode(st, wch, in) && (!m.small || in.type == Input::Type::Quit)) return in;
            continue;
        }
        pollfd fds[2] = {{m.in_fd, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        int n = ::poll(fds, signal_pipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0 && errno != EINTR) {
            return Input::quit_of(SIGHUP);
        }
        if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            // Readable but nothing read, again and again: the terminal is gone.
            if (++dead_reads > 3 ||
                (fds[0].revents & (POLLHUP | POLLERR) && !(fds[0].revents & POLLIN))) {
                return Input::quit_of(SIGHUP);
            }
        }
    }
}

void CursesBackend::beep() {
    if (impl_->closed || impl_->released) {
        (void)!::write(STDOUT_FILENO, "\a", 1);
        return;
    }
    ::beep();
}

void CursesBackend::release() {
    Impl& m = *impl_;
    if (m.closed || m.released) return;
    def_prog_mode();
    endwin();
    m.released = true;
    crash_armed = 0;
}

void CursesBackend::reclaim() {
    Impl& m = *impl_;
    if (m.closed || !m.released) return;
    Input ignored;
    m.read_signals(ignored);  // what came while lent: Ctrl+C was the child's
    m.released = false;
    if (m.crash_handlers) crash_armed = 1;
    reset_prog_mode();
    keypad(stdscr, TRUE);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
    m.check_size();
    clearok(curscr, TRUE);
    // The next present() draws everything.
    m.full = true;
    if (!m.have_screen) wrefresh(stdscr);
}

void CursesBackend::close() {
    Impl& m = *impl_;
    if (m.closed) return;
    m.closed = true;
    if (!m.released) {
        if (m.clear_at_end) {
            wattrset(stdscr, A_NORMAL);
            wbkgdset(stdscr, ' ');
            werase(stdscr);
            wrefresh(stdscr);
        }
        curs_set(1);
        endwin();
    }
    delscreen(m.term);
    m.term = nullptr;
    m.restore_signals();
    if (m.owned) {
        std::fclose(m.owned);
        m.owned = nullptr;
    }
    if (live_backend == this) live_backend = nullptr;
}

}  // namespace forms
