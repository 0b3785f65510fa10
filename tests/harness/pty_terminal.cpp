// SPDX-License-Identifier: GPL-2.0-or-later
#include "harness/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "dos/cp850.h"

// Runs a program on a pseudo-terminal so that a test can send it keys and inspect its screen. The
// constructor builds the arguments and environment, forks, and learns through close-on-exec pipes
// whether the exec worked. pump and wait_quiet read the program's output from master_ and hand it
// to feed, which keeps the raw bytes, adapts them for libvterm and follows private modes itself.
// Keys go out through libvterm's encoder and its output callback, or straight to master_. No
// thread reads in the background, so the screen is as fresh as the last waiting call.
extern char** environ;

namespace harness {

namespace {

// Decodes UTF-8; a malformed byte stands for itself.
std::vector<char32_t> utf8_chars(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the string is not decoded: its lead byte becomes a
        // character by itself.
        if (i + extra >= s.size()) extra = 0;
        // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask
        // 0x1F, leaving 3; then 3 << 6 | 0x29 gives 0xE9.
        char32_t u = extra == 0 ? b : (b & (0x3F >> extra));
        for (std::size_t k = 1; k <= extra; ++k) {
            u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(u);
        i += extra + 1;
    }
    return out;
}

// ANSI colour numbers have red in bit 0 and blue in bit 2; DOS the reverse.
int dos_colour(const VTermColor& c, bool is_default) {
    if (is_default) return default_colour;
    if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx >= 16) return other_colour;
    int i = c.indexed.idx;
    // Red 1 becomes 4, and bright blue 12 becomes 9: the intensity bit 8 and the green bit 2 stay
    // where they are.
    return (i & 8) | ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2);
}

// Copes with partial writes, interruptions and a full buffer by trying again. Any other error,
// such as the descriptor of -1 after hang_up, ends the call with the rest unsent and nothing
// reported.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

// libvterm hands back the user pointer given at registration, here the PtyTerminal. The struct
// stays outside the unnamed namespace because the class names harness::Callbacks as its friend.
struct Callbacks {
    static void output(const char* bytes, std::size_t len, void* user) {
        auto* t = static_cast<PtyTerminal*>(user);
        // Carries encoded keys and also the emulator's replies to queries from the program, so
        // feeding output can itself write to the program's input.
        write_all(t->master_, std::string_view(bytes, len));
    }
    static int termprop(VTermProp prop, VTermValue* val, void* user) {
        auto* t = static_cast<PtyTerminal*>(user);
        switch (prop) {
            case VTERM_PROP_ALTSCREEN:
                t->alt_screen_ = val->boolean;
                break;
            case VTERM_PROP_CURSORVISIBLE:
                t->cursor_visible_ = val->boolean;
                break;
            default:
                break;
        }
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<PtyTerminal*>(user)->bells_;
        return 1;
    }
};

namespace {

// The modes of a terminal, every field, as text.
std::string modes_of(int fd) {
    // The fields are joined as decimal text so that two readings compare as plain strings. A
    // descriptor that gives no modes yields an empty string.
    termios t{};
    if (tcgetattr(fd, &t) != 0) return "";
    std::string out = std::to_string(t.c_iflag) + ":" + std::to_string(t.c_oflag) + ":" +
                      std::to_string(t.c_cflag) + ":" + std::to_string(t.c_lflag);
    for (cc_t c : t.c_cc) out += ":" + std::to_string(c);
    return out;
}

// In the forked child, which leads the new session: starts the program as a
// job of its own and waits for it as a job-control shell does, telling the
// harness the job's pid. When the job stops, the terminal is the shell's
// again until SIGUSR1 ("fg"). The shell's own modes are not put back, so
// that the program alone answers for them. It ends as the job ends.
void be_the_shell(int report, int exec_report, int master) {
    ::close(master);  // the harness's alone: closing it is the hang-up
    ::signal(SIGTTOU, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    // Blocked before the fork, so that a SIGUSR1 arriving ahead of sigwait stays pending instead
    // of killing this process.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, nullptr);
    const pid_t job = fork();
    if (job < 0) _exit(127);
    if (job == 0) {
        // A signal mask and ignored signals survive an exec. Without this reset the program would
        // start with SIGUSR1 blocked and hang-ups ignored.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        setpgid(0, 0);
        // The job's new group is still in the background here, where this call raises SIGTTOU. The
        // signal must therefore be ignored until the terminal is taken, and only then set back to
        // its default.
        tcsetpgrp(0, getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::close(report);
        // Only the job returns to the constructor; the shell stays in the loop below until it
        // exits.
        return;  // on to the exec
    }
    ::close(exec_report);  // the job's exec says how it went
    // Parent and job both make these two calls, so the group exists and owns the terminal
    // whichever runs first. If the job has already reached its exec, setpgid fails here and
    // nothing is lost.
    setpgid(job, job);
    tcsetpgrp(0, job);
    (void)!::write(report, &job, sizeof job);
    ::close(report);
    for (;;) {
        int st = 0;
        // WUNTRACED makes a stop return as well as an end. With SIGHUP ignored, this process
        // outlives a hang-up and can still pass on how the job ended.
        if (waitpid(job, &st, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            _exit(127);
        }
        if (WIFSTOPPED(st)) {
            tcsetpgrp(0, getpgrp());
            int sig = 0;
            sigwait(&usr1, &sig);
            // The terminal is handed over before SIGCONT; a job continued in the background would
            // be stopped again at its first read. The negative pid reaches the whole group.
            tcsetpgrp(0, job);
            kill(-job, SIGCONT);
            continue;
        }
        // The job's end is repeated as this process's own, exit code or signal, because wait_exit
        // sees only this process. For a signal, the default action and an empty mask are needed
        // first, or raise might not kill.
        if (WIFEXITED(st)) _exit(WEXITSTATUS(st));
        ::signal(WTERMSIG(st), SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        raise(WTERMSIG(st));
        _exit(128 + WTERMSIG(st));
    }
}

}  // namespace

PtyTerminal::PtyTerminal(const Options& options) : rows_(options.rows), cols_(options.cols) {
    if (options.argv.empty()) throw std::runtime_error("no program to start");

    // Everything the child needs is built before the fork.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view kv(*e);
        // Only the first '=' separates, so "A=b=c" gives A the value "b=c".
        auto eq = kv.find('=');
        if (eq == std::string_view::npos) continue;
        env[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
    }
    env["TERM"] = "xterm-256color";
    env["LANG"] = "C.UTF-8";
    // LC_ALL and LC_CTYPE take precedence over LANG, and ncurses prefers LINES and COLUMNS to the
    // window size, so inherited values would defeat the settings made here.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LINES", "COLUMNS", "ESCDELAY"}) env.erase(name);
    for (const auto& [name, value] : options.env) {
        if (value) {
            env[name] = *value;
        } else {
            env.erase(name);
        }
    }
    std::vector<std::string> env_strings;
    for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once env_strings is complete, since a growing vector moves its
    // strings. The same holds for args and argv below, and both must live until the exec.
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = options.argv;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // The program must not inherit the master: with a copy of it open there, closing this one
    // would not hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    std::string slave_name = ptsname(master_);
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    ioctl(master_, TIOCSWINSZ, &ws);
    // Held open here too, so that the line discipline can be read after the
    // program ends and its last output is not lost.
    slave_ = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("cannot open " + slave_name);

    // Read before the fork, while the program cannot yet have changed anything; modes_as_found
    // compares against this.
    found_modes_ = modes_of(slave_);
    int report[2];
    // A successful exec closes the write end and the reader sees end of file; a failed one sends
    // errno first. The second pipe brings the pid of the job from the shell.
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    int job_report[2];
    if (pipe2(job_report, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::close(report[0]);
        // Blocked and ignored signals of the test runner would otherwise pass through the exec to
        // the program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGWINCH, SIGTSTP}) {
            ::signal(sig, SIG_DFL);
        }
        // Only a session leader without a controlling terminal can acquire one, so setsid has to
        // precede TIOCSCTTY.
        setsid();
        int fd = ::open(slave_name.c_str(), O_RDWR);
        if (fd >= 0) {
            ioctl(fd, TIOCSCTTY, 0);
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            if (fd > 2) ::close(fd);
        }
        // From here on the code runs in the job or, without job_control, in the session leader
        // itself.
        if (fd >= 0 && options.job_control) be_the_shell(job_report[1], report[1], master_);
        int err = 0;
        if (fd < 0) {
            err = errno;
        } else if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
            err = errno;
        } else {
            // Returns only on failure. The search for argv[0] uses this process's PATH, not the
            // one in envp.
            execvpe(argv[0], argv.data(), envp.data());
            err = errno;
        }
        (void)!::write(report[1], &err, sizeof err);
        // _exit skips the exit handlers and stdio buffers copied from the test runner, which exit
        // would run and flush a second time.
        _exit(127);
    }
    ::close(report[1]);
    ::close(job_report[1]);
    if (options.job_control) {
        pid_t job = -1;
        // Anything but a full pid, such as end of file when the shell could not fork, leaves job_
        // at -1.
        if (::read(job_report[0], &job, sizeof job) == static_cast<ssize_t>(sizeof job)) job_ = job;
    }
    ::close(job_report[0]);
    int err = 0;
    ssize_t n;
    // Blocks until the exec succeeds or fails. This needs every write end closed, by this process
    // and by the shell; a copy left open in the shell would hold the read for the job's whole
    // life.
    do n = ::read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(err));
    }

    vt_ = vterm_new(rows_, cols_);
    // libvterm has no Latin-1 set: outside UTF-8 it reads a byte above 127
    // as the ASCII one below it (0xE9 as 'i'). It decodes UTF-8 here, and a
    // Latin-1 terminal's output is given to it as UTF-8.
    utf8_ = options.utf8;
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &Callbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = {
        nullptr,          nullptr, nullptr, &Callbacks::termprop,
        &Callbacks::bell, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm has no second buffer and does not follow a program to the alternate
    // screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
    // The job has a process group of its own, so killing the shell alone would not be a SIGKILL
    // for it. Once status_ is set the pids may have been reused, and neither is signalled.
    if (job_ > 0 && !status_) kill(job_, SIGKILL);
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (vt_) vterm_free(vt_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

// libvterm 0.1.4 takes a REP that reaches the last column for one past it
// and wraps the next character to the next row (scrolling the screen at the
// bottom), which no real terminal does; ncurses uses REP for runs of an ASCII
// character (line-drawing letters too). The emulator gets the repeats instead.
std::string PtyTerminal::expand_repeats(const char* bytes, std::size_t len) {
    // For "-" followed by ESC [ 5 b, the dash is passed on and remembered, the sequence is held
    // back, and 'b' appends five more dashes. A sequence cut by the end of a read waits in
    // sequence_ for the next call.
    std::string out;
    for (std::size_t i = 0; i < len; ++i) {
        const char c = bytes[i];
        if (sequence_.empty() && c != '\033') {
            last_graphic_ = c >= 0x20 && c < 0x7f ? c : '\0';
            out += c;
            continue;
        }
        sequence_ += c;
        // Held back are ESC, ESC [ and the digits after it; the first other byte settles whether
        // this is a REP.
        if (sequence_.size() == 1 || (sequence_.size() > 2 && c >= '0' && c <= '9')) continue;
        if (sequence_ == "\033[") continue;
        // The size test demands a count, so ESC [ b passes through unchanged. last_graphic_
        // survives a REP, and a second one repeats the same character.
        if (c == 'b' && sequence_.size() > 3 && sequence_[1] == '[' && last_graphic_ != '\0') {
            out.append(static_cast<std::size_t>(std::stoi(sequence_.substr(2))), last_graphic_);
        } else {
            out += sequence_;
            last_graphic_ = '\0';
        }
        sequence_.clear();
    }
    return out;
}

void PtyTerminal::feed(const char* raw, std::size_t raw_len) {
    output_.append(raw, raw_len);
    std::string expanded = expand_repeats(raw, raw_len);
    if (!utf8_) {
        std::string latin1;
        latin1.swap(expanded);
        // Each Latin-1 byte is its own code point: 0xE9 becomes C3 A9.
        for (char c : latin1) dos::append_utf8(expanded, static_cast<unsigned char>(c));
    }
    const char* bytes = expanded.data();
    const std::size_t len = expanded.size();
    vterm_input_write(vt_, bytes, len);
    vterm_screen_flush_damage(screen_);
    // libvterm takes only the first mode of "ESC [ ? 1006 ; 1000 h": the
    // private modes are followed here as well.
    for (std::size_t i = 0; i < len; ++i) {
        char c = bytes[i];
        switch (scan_) {
            case Scan::Text:
                if (c == '\033') scan_ = Scan::Esc;
                break;
            case Scan::Esc:
                scan_ = c == '[' ? Scan::Csi : Scan::Text;
                break;
            case Scan::Csi:
                if (c == '?') {
                    scan_ = Scan::Private;
                    params_.clear();
                } else {
                    scan_ = Scan::Text;
                }
                break;
            case Scan::Private:
                if ((c >= '0' && c <= '9') || c == ';') {
                    params_ += c;
                } else {
                    if (c == 'h' || c == 'l') {
                        std::size_t at = 0;
                        while (at <= params_.size()) {
                            std::size_t end = params_.find(';', at);
                            if (end == std::string::npos) end = params_.size();
                            // Empty parameters are skipped, which keeps std::stoi from throwing on
                            // an empty string.
                            if (end > at)
                                modes_[std::stoi(params_.substr(at, end - at))] = c == 'h';
                            at = end + 1;
                        }
                    }
                    scan_ = c == '\033' ? Scan::Esc : Scan::Text;
                }
                break;
        }
    }
}

bool PtyTerminal::private_mode(int mode) const {
    auto it = modes_.find(mode);
    // A mode the program has never mentioned counts as off.
    return it != modes_.end() && it->second;
}

bool PtyTerminal::mouse_reports() const {
    // These modes turn reports on. 1006 only chooses their format and is not counted.
    return private_mode(9) || private_mode(1000) || private_mode(1002) || private_mode(1003);
}

// With 0ms it drains what is already waiting. After hang_up the descriptor is -1, which poll
// ignores, so the call merely lets the time pass.
void PtyTerminal::pump(Millis wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    char buf[8192];
    for (;;) {
        auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        pollfd p{master_, POLLIN, 0};
        int n = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the time is up
        if (!(p.revents & POLLIN)) return;
        ssize_t got = ::read(master_, buf, sizeof buf);
        if (got <= 0) return;  // EIO: nobody holds the other side
        feed(buf, static_cast<std::size_t>(got));
    }
}

bool PtyTerminal::wait_until(const std::function<bool()>& done, Millis timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Output is read before the condition is tested, and the test precedes the deadline check,
        // so even a zero timeout gets one attempt.
        pump(0ms);
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pump(20ms);
    }
}

bool PtyTerminal::wait_for_text(std::string_view utf8, Millis timeout) {
    return wait_until([&] { return contains(utf8); }, timeout);
}

bool PtyTerminal::wait_for_no_text(std::string_view utf8, Millis timeout) {
    return wait_until([&] { return !contains(utf8); }, timeout);
}

bool PtyTerminal::wait_quiet(Millis quiet, Millis timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buf[8192];
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        // Quiet is measured from the call or the last output, so a program that has not yet
        // written anything also counts as quiet. This test comes before the timeout.
        if (now - last >= quiet) return true;
        if (now >= deadline) return false;
        pollfd p{master_, POLLIN, 0};
        int n = ::poll(&p, 1, 10);
        if (n > 0 && (p.revents & POLLIN)) {
            ssize_t got = ::read(master_, buf, sizeof buf);
            if (got > 0) {
                feed(buf, static_cast<std::size_t>(got));
                last = std::chrono::steady_clock::now();
            } else {
                return true;
            }
        }
    }
}

std::optional<ExitStatus> PtyTerminal::wait_exit(Millis timeout) {
    // A process can be reaped only once, so later calls answer from the stored status.
    if (status_) return status_;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            ExitStatus s;
            s.exited = WIFEXITED(st);
            s.code = s.exited ? WEXITSTATUS(st) : -1;
            s.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
            status_ = s;
            // Collects the last output; slave_ is still open, which keeps those bytes readable.
            pump(0ms);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Reading while waiting keeps the program from blocking on a full terminal buffer and
        // never reaching its exit.
        pump(20ms);
    }
}

CellView PtyTerminal::cell(int r, int c) const {
    VTermScreenCell vc{};
    CellView out;
    // A position outside the screen gives a default cell: ch is a space, but text is empty.
    if (vterm_screen_get_cell(screen_, VTermPos{r, c}, &vc) == 0) return out;
    if (vc.chars[0] == static_cast<uint32_t>(-1)) {
        out.ch = 0;  // the right half of a wide character
    } else {
        out.ch = vc.chars[0] == 0 ? U' ' : static_cast<char32_t>(vc.chars[0]);
        dos::append_utf8(out.text, out.ch);
        // Combining characters go into text only; ch holds the base character.
        for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && vc.chars[0] && vc.chars[i]; ++i) {
            dos::append_utf8(out.text, static_cast<char32_t>(vc.chars[i]));
        }
    }
    out.fg = dos_colour(vc.fg, VTERM_COLOR_IS_DEFAULT_FG(&vc.fg));
    out.bg = dos_colour(vc.bg, VTERM_COLOR_IS_DEFAULT_BG(&vc.bg));
    out.bold = vc.attrs.bold;
    out.reverse = vc.attrs.reverse;
    out.underline = vc.attrs.underline != 0;
    return out;
}

std::string PtyTerminal::row(int r) const {
    std::string out;
    // The right half of a wide character adds nothing, so neither byte nor character offsets in
    // the result are reliable columns.
    for (int c = 0; c < cols_; ++c) out += cell(r, c).text;
    return out;
}

std::string PtyTerminal::text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += row(r) + "\n";
    return out;
}

std::string PtyTerminal::row_cp850(int r) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) {
        // Each cell gives exactly one byte, so an index into the result is a column.
        auto b = dos::unicode_to_cp850(cell(r, c).ch);
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

bool PtyTerminal::contains(std::string_view utf8) const {
    for (int r = 0; r < rows_; ++r) {
        // Rows are searched one by one; text wrapped over two rows is not found.
        if (row(r).find(utf8) != std::string::npos) return true;
    }
    return false;
}

std::pair<int, int> PtyTerminal::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row, pos.col};
}

int PtyTerminal::unread_input() const {
    int n = 0;
    return ioctl(slave_, FIONREAD, &n) == 0 ? n : -1;
}

bool PtyTerminal::line_mode() const {
    termios t{};
    if (tcgetattr(slave_, &t) != 0) return false;
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

bool PtyTerminal::modes_as_found() const {
    return modes_of(slave_) == found_modes_;
}

bool PtyTerminal::terminal_restored() const {
    // The first three follow from output already fed, so the caller has to pump first; line_mode
    // asks the kernel directly.
    return !alt_screen_ && cursor_visible_ && !mouse_reports() && line_mode();
}

void PtyTerminal::send(std::string_view bytes) {
    write_all(master_, bytes);
}

void PtyTerminal::key(Key k) {
    struct Binding {
        Key key;
        VTermKey vkey;
        VTermModifier mod;
    };
    // libvterm picks the bytes, which depend on modes the program has set, such as application
    // cursor keys. A Key without a row here sends nothing.
    static constexpr Binding bindings[] = {
        {Key::Up, VTERM_KEY_UP, VTERM_MOD_NONE},
        {Key::Down, VTERM_KEY_DOWN, VTERM_MOD_NONE},
        {Key::Left, VTERM_KEY_LEFT, VTERM_MOD_NONE},
        {Key::Right, VTERM_KEY_RIGHT, VTERM_MOD_NONE},
        {Key::Home, VTERM_KEY_HOME, VTERM_MOD_NONE},
        {Key::End, VTERM_KEY_END, VTERM_MOD_NONE},
        {Key::PageUp, VTERM_KEY_PAGEUP, VTERM_MOD_NONE},
        {Key::PageDown, VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE},
        {Key::Tab, VTERM_KEY_TAB, VTERM_MOD_NONE},
        {Key::BackTab, VTERM_KEY_TAB, VTERM_MOD_SHIFT},
        {Key::Enter, VTERM_KEY_ENTER, VTERM_MOD_NONE},
        {Key::Escape, VTERM_KEY_ESCAPE, VTERM_MOD_NONE},
        {Key::Backspace, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE},
        {Key::Delete, VTERM_KEY_DEL, VTERM_MOD_NONE},
        {Key::F6, static_cast<VTermKey>(VTERM_KEY_FUNCTION(6)), VTERM_MOD_NONE},
        {Key::ShiftF6, static_cast<VTermKey>(VTERM_KEY_FUNCTION(6)), VTERM_MOD_SHIFT},
    };
    for (const auto& b : bindings) {
        if (b.key == k) vterm_keyboard_key(vt_, b.vkey, b.mod);
    }
}

void PtyTerminal::type(std::string_view utf8) {
    for (char32_t u : utf8_chars(utf8)) {
        if (utf8_ || u < 0x80) {
            vterm_keyboard_unichar(vt_, u, VTERM_MOD_NONE);
        } else if (u <= 0xff) {
            // Sent directly, since libvterm in UTF-8 mode would write two bytes for it.
            const char b = static_cast<char>(u);
            send(std::string_view(&b, 1));
        } else {
            throw std::logic_error("a Latin-1 terminal has no key for a character above U+00FF");
        }
    }
}

void PtyTerminal::alt(char c) {
    vterm_keyboard_unichar(vt_, static_cast<unsigned char>(c), VTERM_MOD_ALT);
}

void PtyTerminal::ctrl(char c) {
    // Keeps the low five bits: 'c' (0x63) and 'C' (0x43) both give 3.
    char b = static_cast<char>(c & 0x1f);
    send(std::string_view(&b, 1));
}

void PtyTerminal::click(int row, int col) {
    // Reports are 1-based with the column first: click(5, 10) sends "11;6". They go out whether or
    // not the program has asked for mouse reports.
    std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    send("\033[<0;" + at + "M");
    send("\033[<0;" + at + "m");
}

void PtyTerminal::wheel(int row, int col, bool down) {
    send(std::string("\033[<") + (down ? "65;" : "64;") + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + "M");
}

void PtyTerminal::double_click(int row, int col) {
    click(row, col);
    click(row, col);
}

void PtyTerminal::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // The emulator is resized before the kernel is told, so the redraw prompted by SIGWINCH meets
    // a screen of the new size.
    vterm_set_size(vt_, rows, cols);
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

void PtyTerminal::announce_size(int rows, int cols) {
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::hang_up() {
    if (master_ >= 0) ::close(master_);
    // Prevents a second close in the destructor.
    master_ = -1;
}

bool PtyTerminal::job_stopped() const {
    if (job_ <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may itself contain spaces or ')', so the last one is sought; the
    // state letter stands two places on, as in "42 (my prog) T". A process that is gone gives an
    // empty line and false.
    const auto end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
}

bool PtyTerminal::wait_stopped(Millis timeout) {
    return wait_until([&] { return job_stopped(); }, timeout);
}

void PtyTerminal::fg() {
    // Wakes the shell's sigwait, so it is meant for job_control; otherwise pid_ is the program
    // itself. Sent before a stop, the signal stays pending and the next stop is undone at once.
    if (pid_ > 0 && !status_) kill(pid_, SIGUSR1);
}

void PtyTerminal::signal(int sig) {
    // With job_control this reaches the shell, not the program, whose pid is job().
    if (pid_ > 0 && !status_) kill(pid_, sig);
}

}  // namespace harness
