// SPDX-License-Identifier: GPL-2.0-or-later
// How long a user waits for the first window: exec to the first complete
// frame of vorun, and of the message boxes of dialog and whiptail that a user
// would reach for instead, each started in a fresh 80 x 25 pseudo-terminal and
// interleaved round by round so that the machine's drift hits all alike. Also
// the two cases that a big game directory makes slow, in directories of
// 1,000, 100,000 and 1,000,000 files: start-up in it, and the first opening
// of the External WAD window there, each against the floor of a bare readdir
// of the same directory timed in the same rounds.
//
// While a program runs the reader only reads and timestamps what arrives
// (CLOCK_MONOTONIC); the screen is worked out afterwards by replaying the
// chunks through libvterm, so the measuring adds next to nothing to what is
// measured. "Complete" is the last chunk that changed a cell: after it the
// screen stays as it is until a key comes.
//
//   first_frame [--rounds N] [--big-rounds N] [--million-rounds N]
//               [--sizes N,N,...] [--no-big] [--work DIR] [--vorun PATH]
//               [--quiet MS] [--screens]
//
// --screens prints each program's last complete frame, to see what was timed.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dos/cp850.h"

namespace {

namespace fs = std::filesystem;

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

std::int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The About window's text, line by line, for the peers' message boxes: the
// same amount of text in a box of the same size.
constexpr const char* about_lines[] = {
    "Vorun v2.1.z",
    "The ultimate DOOM startup utility",
    "Switches, maps, skills, WADs and demos",
    "",
    "Welcome to Vorun",
    "",
    "Choose the game's switches, map, skill",
    "and files, then launch DOOM with them.",
    "Remember: launching ends Vorun",
    "",
    "Keys:           Tab    next control",
    "                F6     next window",
    "                Enter  press a button",
    "",
    "Esc answers Cancel in a message.",
    "Press Finished to begin.",
};

// dialog reads "\n" written out as two characters; whiptail takes the real
// line feed.
std::string about_text(std::string_view line_break) {
    std::string text;
    for (const char* line : about_lines) {
        if (!text.empty()) text += line_break;
        text += line;
    }
    return text;
}

struct Chunk {
    std::int64_t ns;  // when read() returned
    std::size_t offset, size;
};

// One program in a fresh pseudo-terminal and everything it wrote.
class Recording {
  public:
    Recording(const std::vector<std::string>& argv, const std::string& cwd,
              const std::map<std::string, std::string>& env) {
        // The child notes the moment just before its exec here, so that the
        // fork is not counted.
        void* page = mmap(nullptr, sizeof(std::int64_t), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) throw std::runtime_error("mmap failed");
        exec_ns_ = static_cast<std::int64_t*>(page);
        *exec_ns_ = 0;
        bytes_.reserve(1 << 20);
        chunks_.reserve(4096);

        // Everything the child needs is built before the fork.
        std::vector<std::string> env_strings;
        for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : env_strings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = argv;
        std::vector<char*> argp;
        for (auto& s : args) argp.push_back(s.data());
        argp.push_back(nullptr);

        winsize ws{};
        ws.ws_row = screen_rows;
        ws.ws_col = screen_cols;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            munmap(exec_ns_, sizeof(std::int64_t));
            throw std::runtime_error("forkpty failed");
        }
        if (pid_ == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            *exec_ns_ = now_ns();
            execve(argp[0], argp.data(), envp.data());
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Recording() {
        stop();
        if (master_ >= 0) close(master_);
        munmap(exec_ns_, sizeof(std::int64_t));
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::int64_t exec_ns() const { return *exec_ns_; }
    const std::string& bytes() const { return bytes_; }
    const std::vector<Chunk>& chunks() const { return chunks_; }

    // Reads until `quiet_ms` pass without output once `awaited` has come in
    // the raw output (any output, when empty); gives up after `limit_ms`.
    // Returns whether that happened. The text is looked for in the raw bytes
    // because a program may write something early (a terminal set-up) and
    // then nothing for a long time.
    bool settle(int quiet_ms, int limit_ms, std::string_view awaited = {}) {
        const std::int64_t start = now_ns();
        const std::size_t first_byte = bytes_.size();
        std::size_t searched = first_byte;
        bool got = false;
        std::int64_t last = start;
        while (!eof_) {
            const std::int64_t t = now_ns();
            if (got && t - last >= std::int64_t{quiet_ms} * 1'000'000) return true;
            if (t - start >= std::int64_t{limit_ms} * 1'000'000) return false;
            if (!read_some(got ? quiet_ms : 50)) continue;
            last = chunks_.back().ns;
            if (!got && bytes_.size() > first_byte) {
                const std::size_t from =
                    std::max(first_byte, searched > awaited.size() ? searched - awaited.size() : 0);
                got = awaited.empty() ||
                      std::string_view(bytes_).substr(from).find(awaited) != std::string_view::npos;
                searched = bytes_.size();
            }
        }
        return false;
    }

    // Writes bytes as a terminal's keyboard would; returns when they went.
    std::int64_t send(std::string_view keys) {
        const std::int64_t t = now_ns();
        while (!keys.empty()) {
            const ssize_t n = write(master_, keys.data(), keys.size());
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;
            if (n > 0) keys.remove_prefix(static_cast<std::size_t>(n));
        }
        return t;
    }

    // Peak resident size, read while the program still runs: KiB, or -1.
    long vm_hwm_kib() const { return status_kib("VmHWM:"); }
    // Resident size now.
    long vm_rss_kib() const { return status_kib("VmRSS:"); }

    void stop() {
        if (pid_ <= 0) return;
        // A program asked to go restores the terminal and ends; one that does
        // not is killed.
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            read_some(10);
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    long status_kib(std::string_view field) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
        }
        return -1;
    }

    bool read_some(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
        bool got = false;
        char buf[65536];
        for (;;) {
            const ssize_t n = read(master_, buf, sizeof buf);
            const std::int64_t t = now_ns();
            if (n > 0) {
                chunks_.push_back({t, bytes_.size(), static_cast<std::size_t>(n)});
                bytes_.append(buf, static_cast<std::size_t>(n));
                got = true;
                continue;
            }
            // EIO once the child has gone and no one holds the terminal.
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) eof_ = true;
            return got;
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    std::int64_t* exec_ns_ = nullptr;
    std::string bytes_;
    std::vector<Chunk> chunks_;
    bool eof_ = false;
};

// The recorded output replayed through a terminal emulator.
class Replay {
  public:
    Replay() : vt_(vterm_new(screen_rows, screen_cols)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
        cells_ = snapshot();
    }
    ~Replay() { vterm_free(vt_); }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Feeds chunks [from, to) and returns the time of the last one after
    // which the screen's cells differed from before it (0: none did).
    std::int64_t last_change(const Recording& rec, std::size_t from, std::size_t to) {
        std::int64_t when = 0;
        for (std::size_t i = from; i < to && i < rec.chunks().size(); ++i) {
            const Chunk& c = rec.chunks()[i];
            vterm_input_write(vt_, rec.bytes().data() + c.offset, c.size);
            std::vector<std::uint64_t> next = snapshot();
            if (next != cells_) {
                when = c.ns;
                cells_ = std::move(next);
            }
        }
        return when;
    }

    std::string text() const {
        std::string out;
        for (int r = 0; r < screen_rows; ++r) {
            for (int c = 0; c < screen_cols; ++c) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, {r, c}, &cell);
                dos::append_utf8(out, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
            }
            out += '\n';
        }
        return out;
    }

  private:
    // A cell's character, colours and attributes packed for comparison.
    std::vector<std::uint64_t> snapshot() const {
        std::vector<std::uint64_t> cells;
        cells.reserve(screen_rows * screen_cols);
        for (int r = 0; r < screen_rows; ++r) {
            for (int c = 0; c < screen_cols; ++c) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, {r, c}, &cell);
                std::uint64_t fg = 0, bg = 0;
                std::memcpy(&fg, &cell.fg, std::min(sizeof fg, sizeof cell.fg));
                std::memcpy(&bg, &cell.bg, std::min(sizeof bg, sizeof cell.bg));
                const std::uint64_t attrs = std::uint64_t{cell.attrs.bold} |
                                            std::uint64_t{cell.attrs.underline} << 1 |
                                            std::uint64_t{cell.attrs.reverse} << 3;
                cells.push_back(std::uint64_t{cell.chars[0]} | attrs << 21 |
                                (fg & 0xFFFFFFF) << 25);
                cells.push_back(bg);
            }
        }
        return cells;
    }

    VTerm* vt_;
    VTermScreen* screen_;
    std::vector<std::uint64_t> cells_;
};

// A clean environment as a user's terminal session has it, the same for every
// program: no COMSPEC (vorun uses its own interpreter), no LINES or COLUMNS.
std::map<std::string, std::string> session_env() {
    std::map<std::string, std::string> env = {
        {"TERM", "xterm-256color"},
        {"LANG", "C.UTF-8"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
    };
    if (const char* home = std::getenv("HOME")) env["HOME"] = home;
    return env;
}

struct Sample {
    double ms = -1;  // -1: not measured
    long hwm_kib = -1;
    std::string screen{};
};

struct Peer {
    std::string name;
    std::vector<std::string> argv;
    std::string expect;  // text the complete frame holds
    std::vector<Sample> samples;
};

struct Options {
    int rounds = 21;
    int big_rounds = 5;
    int million_rounds = 3;  // for a million files and more
    std::vector<int> sizes = {1'000, 100'000, 1'000'000};
    bool big = true;
    bool screens = false;
    int quiet_ms = 300;
    fs::path work = fs::temp_directory_path() / "vorun-first-frame";
    fs::path vorun;
};

// Exec to the last change of the screen, then the peak RSS while it shows.
Sample first_frame(const Peer& peer, const std::string& cwd, const Options& o) {
    Recording rec(peer.argv, cwd, session_env());
    const bool quiet = rec.settle(o.quiet_ms, 60'000, peer.expect);
    Sample s;
    s.hwm_kib = rec.vm_hwm_kib();
    Replay replay;
    const std::int64_t done = replay.last_change(rec, 0, rec.chunks().size());
    if (!quiet || done == 0 || replay.text().find(peer.expect) == std::string::npos) {
        std::fprintf(stderr, "first_frame: %s: no complete frame (\"%s\" not shown)\n%s",
                     peer.name.c_str(), peer.expect.c_str(), replay.text().c_str());
        return s;
    }
    s.ms = static_cast<double>(done - rec.exec_ns()) / 1e6;
    s.screen = replay.text();
    return s;
}

// Opening the directory of many files in the External WAD window, from the
// key that opens it to the screen settled again.
struct OpenSample {
    double ms = -1;
    long hwm_before_kib = -1, hwm_after_kib = -1;
    long rss_before_kib = -1, rss_after_kib = -1;
};

// vorun started in `game`; from the key that opens the External WAD window
// ("Add PWAD") to the screen settled with `first_wad` in its file list.
OpenSample open_external_wad(const Options& o, const std::string& game,
                             const std::string& first_wad) {
    Recording rec({o.vorun.string()}, game, session_env());
    OpenSample s;
    // Finished on the About window; Shift+Tab from "Run DOOM" to "Add PWAD".
    const char* steps[] = {"\r", "\x1b[Z"};
    if (!rec.settle(o.quiet_ms, 60'000, "Welcome to Vorun")) return s;
    for (const char* keys : steps) {
        rec.send(keys);
        if (!rec.settle(o.quiet_ms, 10'000)) return s;
    }
    s.hwm_before_kib = rec.vm_hwm_kib();
    s.rss_before_kib = rec.vm_rss_kib();
    Replay replay;
    replay.last_change(rec, 0, rec.chunks().size());
    const std::size_t before = rec.chunks().size();
    const std::int64_t pressed = rec.send("\r");
    const bool quiet = rec.settle(o.quiet_ms, 60'000, first_wad);
    s.hwm_after_kib = rec.vm_hwm_kib();
    s.rss_after_kib = rec.vm_rss_kib();
    const std::int64_t done = replay.last_change(rec, before, rec.chunks().size());
    if (!quiet || done == 0 || replay.text().find(first_wad) == std::string::npos) {
        std::fprintf(stderr, "first_frame: External WAD: \"%s\" not listed\n%s", first_wad.c_str(),
                     replay.text().c_str());
        return s;
    }
    s.ms = static_cast<double>(done - pressed) / 1e6;
    return s;
}

// The floor for a directory: opendir, readdir to the end, closedir, in this
// process.
double bare_readdir_ms(const std::string& dir) {
    const std::int64_t start = now_ns();
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    std::size_t n = 0;
    while (readdir(d)) ++n;
    closedir(d);
    const std::int64_t end = now_ns();
    return n > 0 ? static_cast<double>(end - start) / 1e6 : -1;
}

void touch(const fs::path& p) {
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + p.string());
    close(fd);
}

// WORK/small: a game directory as it comes (only DOOM.EXE matters at start).
// WORK/files-N: DOOM.EXE and N files, half of them WADs (M0000000.WAD ...,
// F0000000 ...), all 8.3 names as in a DOS game directory. Made once and
// kept: a marker names the count it was made with.
fs::path big_dir(const Options& o, int entries) {
    return o.work / ("files-" + std::to_string(entries));
}

void make_tree(const Options& o) {
    fs::create_directories(o.work / "small");
    touch(o.work / "small" / "DOOM.EXE");
    if (!o.big) return;
    for (int entries : o.sizes) {
        const fs::path big = big_dir(o, entries);
        const fs::path marker = big / ".complete";
        {
            std::ifstream in(marker);
            int made = 0;
            if (in >> made && made == entries) continue;
        }
        std::fprintf(stderr, "first_frame: making %s (once)\n", big.c_str());
        std::error_code ignored;
        fs::remove_all(big, ignored);
        fs::create_directories(big);
        touch(big / "DOOM.EXE");
        char name[32];
        for (int i = 0; i < entries; ++i) {
            std::snprintf(name, sizeof name, i % 2 == 0 ? "M%07d.WAD" : "F%07d", i / 2);
            touch(big / name);
        }
        std::ofstream(marker) << entries << '\n';
    }
}

std::vector<double> figures(const std::vector<Sample>& samples, bool memory) {
    std::vector<double> v;
    for (const Sample& s : samples) {
        const double x = memory ? static_cast<double>(s.hwm_kib) / 1024.0 : s.ms;
        if (x >= 0) v.push_back(x);
    }
    std::sort(v.begin(), v.end());
    return v;
}

double median(const std::vector<double>& sorted) {
    if (sorted.empty()) return -1;
    const std::size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

void print_row(const char* what, const char* unit, const std::vector<double>& v) {
    if (v.empty()) {
        std::printf("  %-34s  not measured\n", what);
        return;
    }
    std::printf("  %-34s  median %8.2f %s  range %.2f–%.2f %s  (n=%zu)\n", what, median(v), unit,
                v.front(), v.back(), unit, v.size());
}

std::optional<fs::path> on_path(const std::string& name) {
    for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"}) {
        const fs::path p = fs::path(dir) / name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return std::nullopt;
}

int usage() {
    std::fputs(
        "usage: first_frame [--rounds N] [--big-rounds N] [--million-rounds N] [--sizes N,N,...]\n"
        "                   [--no-big] [--work DIR] [--vorun PATH] [--quiet MS] [--screens]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.vorun = fs::absolute(argv[0]).parent_path() / "vorun";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--no-big") {
            o.big = false;
        } else if (a == "--screens") {
            o.screens = true;
        } else if (a == "--rounds" && has_value) {
            o.rounds = std::atoi(argv[++i]);
        } else if (a == "--big-rounds" && has_value) {
            o.big_rounds = std::atoi(argv[++i]);
        } else if (a == "--million-rounds" && has_value) {
            o.million_rounds = std::atoi(argv[++i]);
        } else if (a == "--sizes" && has_value) {
            o.sizes.clear();
            for (std::string_view list = argv[++i]; !list.empty();) {
                const std::size_t comma = std::min(list.find(','), list.size());
                o.sizes.push_back(std::atoi(std::string(list.substr(0, comma)).c_str()));
                list.remove_prefix(std::min(comma + 1, list.size()));
            }
        } else if (a == "--work" && has_value) {
            o.work = argv[++i];
        } else if (a == "--vorun" && has_value) {
            o.vorun = argv[++i];
        } else if (a == "--quiet" && has_value) {
            o.quiet_ms = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }
    const bool sizes_ok = !o.sizes.empty() &&
                          std::all_of(o.sizes.begin(), o.sizes.end(), [](int n) { return n > 0; });
    if (o.rounds < 1 || !sizes_ok || o.quiet_ms < 1) return usage();
    o.vorun = fs::absolute(o.vorun);
    if (access(o.vorun.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "first_frame: no vorun at %s (give --vorun PATH)\n", o.vorun.c_str());
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    o.work = fs::absolute(o.work);
    make_tree(o);

    std::vector<Peer> peers;
    peers.push_back({"vorun", {o.vorun.string()}, "Welcome to Vorun", {}});
    if (auto p = on_path("dialog")) {
        peers.push_back({"dialog",
                         {p->string(), "--msgbox", about_text("\\n"), "22", "45"},
                         "Welcome to Vorun",
                         {}});
    }
    if (auto p = on_path("whiptail")) {
        peers.push_back({"whiptail",
                         {p->string(), "--msgbox", about_text("\n"), "22", "45"},
                         "Welcome to Vorun",
                         {}});
    }

    std::printf(
        "first frame, exec to the screen settled, 80 x 25, TERM=xterm-256color, "
        "LANG=C.UTF-8, %d rounds, order rotated each round\n",
        o.rounds);
    std::printf("  vorun: %s\n", o.vorun.c_str());
    const std::string small = (o.work / "small").string();
    for (int r = 0; r < o.rounds; ++r) {
        for (std::size_t k = 0; k < peers.size(); ++k) {
            Peer& p = peers[(k + static_cast<std::size_t>(r)) % peers.size()];
            p.samples.push_back(first_frame(p, small, o));
        }
    }
    if (o.screens) {
        for (const Peer& p : peers) {
            if (!p.samples.empty())
                std::printf("%s:\n%s", p.name.c_str(), p.samples.back().screen.c_str());
        }
    }
    for (const Peer& p : peers) {
        print_row((p.name + " first frame").c_str(), "ms", figures(p.samples, false));
    }
    for (const Peer& p : peers) {
        print_row((p.name + " VmHWM at the frame").c_str(), "MiB", figures(p.samples, true));
    }
    if (peers.size() > 1 && peers[1].name == "dialog") {
        const double v = median(figures(peers[0].samples, false));
        const double d = median(figures(peers[1].samples, false));
        const double vm = median(figures(peers[0].samples, true));
        const double dm = median(figures(peers[1].samples, true));
        std::vector<double> per_round;
        for (std::size_t i = 0; i < peers[0].samples.size(); ++i) {
            const Sample& a = peers[0].samples[i];
            const Sample& b = peers[1].samples[i];
            if (a.ms > 0 && b.ms > 0) per_round.push_back(a.ms / b.ms);
        }
        std::sort(per_round.begin(), per_round.end());
        if (v > 0 && d > 0 && !per_round.empty()) {
            std::printf("  vorun / dialog, time: %.2f (medians), per round %.2f–%.2f\n", v / d,
                        per_round.front(), per_round.back());
        }
        if (vm > 0 && dm > 0) std::printf("  vorun / dialog, VmHWM: %.2f (medians)\n", vm / dm);
    }

    std::ptrdiff_t missed = 0;
    for (const Peer& p : peers) {
        missed += std::count_if(p.samples.begin(), p.samples.end(),
                                [](const Sample& x) { return x.ms < 0; });
    }
    if (o.big) {
        Peer empty{"vorun", {o.vorun.string()}, "Welcome to Vorun", {}};
        for (int entries : o.sizes) {
            const int rounds = entries >= 1'000'000 ? o.million_rounds : o.big_rounds;
            if (rounds < 1) continue;
            const std::string dir = big_dir(o, entries).string();
            std::printf("game directory of %d files (half *.WAD), %d rounds, order rotated\n",
                        entries, rounds);
            Peer in_big{"vorun", {o.vorun.string()}, "Welcome to Vorun", {}};
            std::vector<Sample> floor, starts_empty, opens, open_growth, open_kept;
            std::vector<double> start_ratio, open_ratio;
            for (int r = 0; r < rounds; ++r) {
                Sample f, e, b;
                OpenSample x;
                for (int k = 0; k < 4; ++k) {
                    switch ((k + r) % 4) {
                        case 0:
                            f.ms = bare_readdir_ms(dir);
                            break;
                        case 1:
                            e = first_frame(empty, small, o);
                            break;
                        case 2:
                            b = first_frame(in_big, dir, o);
                            break;
                        case 3:
                            x = open_external_wad(o, dir, "M0000000.WAD");
                            break;
                    }
                }
                floor.push_back(f);
                starts_empty.push_back(e);
                in_big.samples.push_back(b);
                opens.push_back({x.ms, x.hwm_after_kib});
                open_growth.push_back({x.ms, x.hwm_after_kib >= 0 && x.hwm_before_kib >= 0
                                                 ? x.hwm_after_kib - x.hwm_before_kib
                                                 : -1});
                open_kept.push_back({x.ms, x.rss_after_kib >= 0 && x.rss_before_kib >= 0
                                               ? x.rss_after_kib - x.rss_before_kib
                                               : -1});
                if (f.ms > 0 && e.ms > 0 && b.ms > 0) start_ratio.push_back((b.ms - e.ms) / f.ms);
                if (f.ms > 0 && x.ms > 0) open_ratio.push_back(x.ms / f.ms);
                missed += (e.ms < 0) + (b.ms < 0) + (x.ms < 0);
            }
            print_row("floor: bare readdir of it", "ms", figures(floor, false));
            print_row("start-up, empty directory", "ms", figures(starts_empty, false));
            print_row("start-up in it, first frame", "ms", figures(in_big.samples, false));
            print_row("start-up in it, VmHWM", "MiB", figures(in_big.samples, true));
            print_row("External WAD: opening it", "ms", figures(opens, false));
            print_row("External WAD: VmHWM after", "MiB", figures(opens, true));
            const std::vector<double> growth = figures(open_growth, true);
            print_row("External WAD: VmHWM growth", "MiB", growth);
            const std::vector<double> kept = figures(open_kept, true);
            print_row("External WAD: VmRSS growth (kept)", "MiB", kept);
            std::sort(start_ratio.begin(), start_ratio.end());
            std::sort(open_ratio.begin(), open_ratio.end());
            // Per round, against that round's floor and empty start-up.
            if (!start_ratio.empty()) {
                std::printf(
                    "  start-up: (in it - empty) / floor  %.2f (rounds %.2f–%.2f)  goal <= 1.30\n",
                    median(start_ratio), start_ratio.front(), start_ratio.back());
            }
            if (!open_ratio.empty()) {
                std::printf(
                    "  External WAD: opening / floor      %.2f (rounds %.2f–%.2f)  goal <= 1.30\n",
                    median(open_ratio), open_ratio.front(), open_ratio.back());
            }
            // The peak counts from the start-up's own peak, which may hide
            // part of it; the resident size is what the open window keeps.
            const double wads = (entries + 1) / 2;
            if (!growth.empty() && !kept.empty()) {
                std::printf(
                    "  External WAD: per listed WAD, VmHWM growth %.0f bytes, VmRSS growth %.0f "
                    "bytes\n",
                    median(growth) * 1048576.0 / wads, median(kept) * 1048576.0 / wads);
            }
        }
    }
    // A figure is never a failure; a frame that never came is.
    return missed == 0 ? 0 : 1;
}
