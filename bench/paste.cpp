// SPDX-License-Identifier: GPL-2.0-or-later
// A paste into vorun: 100 kB of typed text written to its terminal at the
// About window as fast as the terminal takes it, then a key whose effect
// shows (Enter on "Finished" brings up the main window): the time until the
// main window is there is the time to read and handle the paste. Then the
// same paste followed by Ctrl+C: the time from the Ctrl+C to the program's
// end. Then the paste into a focused list: External WAD's file list in a
// game directory of many WADs, where letters search the list, followed by
// keys that leave the window and ask to exit: the time until the question
// shows.
//
//   paste [--vorun PATH] [--bytes N] [--rounds N] [--wads N]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

double ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

struct Session {
    pid_t pid = -1;
    int master = -1;
    std::string output;

    Session(const std::string& vorun, const std::string& dir) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid < 0) {
            std::perror("forkpty");
            std::exit(2);
        }
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            for (const char* name : {"LC_ALL", "LC_CTYPE", "LINES", "COLUMNS", "COMSPEC"})
                unsetenv(name);
            execl(vorun.c_str(), "vorun", static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Session() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(master);
    }

    // Writes `bytes` as the terminal takes them, reading the output, until
    // `done` is true of it or the program ends; returns when each of the
    // last byte written and `done` happened (0: never).
    struct Times {
        std::int64_t written = 0, done = 0;
        bool ended = false;
    };
    template <class Done>
    Times drive(const std::string& bytes, Done done, std::int64_t limit_ns = 30'000'000'000) {
        Times t;
        std::size_t at = 0;
        const std::int64_t start = now_ns();
        const std::size_t seen = output.size();
        while (now_ns() - start < limit_ns) {
            pollfd p{master, static_cast<short>(POLLIN | (at < bytes.size() ? POLLOUT : 0)), 0};
            ::poll(&p, 1, 10);
            if (p.revents & POLLOUT) {
                const ssize_t n = ::write(master, bytes.data() + at, bytes.size() - at);
                if (n > 0) at += static_cast<std::size_t>(n);
                if (at == bytes.size() && !t.written) t.written = now_ns();
            }
            char buf[65536];
            ssize_t n;
            while ((n = ::read(master, buf, sizeof buf)) > 0) output.append(buf, static_cast<std::size_t>(n));
            if (n < 0 && errno == EIO) p.revents |= POLLHUP;
            if (at == bytes.size() && done(std::string_view(output).substr(seen))) {
                t.done = now_ns();
                return t;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                t.ended = true;
                t.done = now_ns();
                return t;
            }
        }
        return t;
    }
};

std::string self_dir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    std::string vorun = self_dir() + "/vorun";
    std::size_t bytes = 100'000;
    int rounds = 5;
    std::size_t wads = 10'000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--vorun") vorun = argv[i + 1];
        if (a == "--bytes") bytes = std::stoul(argv[i + 1]);
        if (a == "--rounds") rounds = std::stoi(argv[i + 1]);
        if (a == "--wads") wads = std::stoul(argv[i + 1]);
    }
    const fs::path dir = fs::temp_directory_path() / ("vorun-paste-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "DOOM.EXE") << "";
    const fs::path wad_dir = dir / "WADS";
    fs::create_directories(wad_dir);
    std::ofstream(wad_dir / "DOOM.EXE") << "";
    for (std::size_t i = 0; i < wads; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%c%06zu.WAD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 26], i);
        std::ofstream(wad_dir / name) << "";
    }

    // Letters and digits: none of them does anything at the About window.
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        text += "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];
    }
    std::vector<double> handled, quit, in_list;
    int failures = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            Session s(vorun, dir);
            auto shown = s.drive("", [](std::string_view out) { return out.find("Finished") != std::string_view::npos; });
            if (!shown.done || shown.ended) {
                ++failures;
                continue;
            }
            s.drive("", [](std::string_view) { return false; }, 200'000'000);  // quiet
            const std::int64_t start = now_ns();
            auto t = s.drive(text + "\r", [](std::string_view out) {
                return out.find("Startup Module") != std::string_view::npos;
            });
            if (!t.done || t.ended) {
                ++failures;
                continue;
            }
            handled.push_back(ms(t.done - start));
        }
        {
            Session s(vorun, dir);
            auto shown = s.drive("", [](std::string_view out) { return out.find("Finished") != std::string_view::npos; });
            if (!shown.done || shown.ended) {
                ++failures;
                continue;
            }
            s.drive("", [](std::string_view) { return false; }, 200'000'000);
            auto t = s.drive(text + "\x03", [](std::string_view) { return false; });
            if (!t.ended) {
                ++failures;
                continue;
            }
            quit.push_back(ms(t.done - t.written));
        }
        {
            Session s(vorun, wad_dir);
            auto shown = s.drive("", [](std::string_view out) { return out.find("Finished") != std::string_view::npos; });
            // Finished; Shift+Tab to Add PWAD and open it: its file list has
            // the focus.
            auto opened = s.drive("\r\x1b[Z\r", [](std::string_view out) {
                return out.find("A000000.WAD") != std::string_view::npos;
            });
            if (!shown.done || shown.ended || !opened.done || opened.ended) {
                ++failures;
                continue;
            }
            s.drive("", [](std::string_view) { return false; }, 200'000'000);
            const std::int64_t start = now_ns();
            // Three Tabs to Finished and Enter; back on Add PWAD, two Tabs to
            // Exit and Enter.
            auto t = s.drive(text + "\t\t\t\r\t\t\r", [](std::string_view out) {
                return out.find("EXIT Vorun?") != std::string_view::npos;
            });
            if (!t.done || t.ended) {
                ++failures;
                continue;
            }
            in_list.push_back(ms(t.done - start));
        }
    }
    fs::remove_all(dir);
    auto report = [](const char* what, std::vector<double> v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        std::printf("%-58s median %8.1f ms  (%.1f to %.1f, %zu runs)\n", what, v[v.size() / 2],
                    v.front(), v.back(), v.size());
    };
    report("paste of the text, then Enter: until the main window", handled);
    report("paste of the text, then Ctrl+C: from the Ctrl+C to the end", quit);
    report("paste into External WAD's file list: until Exit asks", in_list);
    if (failures) std::printf("%d runs failed\n", failures);
    return failures == rounds * 3 ? 1 : 0;
}
