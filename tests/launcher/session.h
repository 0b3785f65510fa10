// SPDX-License-Identifier: GPL-2.0-or-later
// vorun in a pseudo-terminal on a scratch drive: the game directory C:\DOOM,
// a recording command interpreter (or the bundled one), the About window
// passed, the windows reached with keys along their tab order, and the
// command lines the program handed to the interpreter read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/pty_terminal.h"
#include "tools/recorded_calls.h"
#include "tools/scratch.h"

namespace launcher_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using harness::Key;
using harness::PtyTerminal;
using test_tools::RecordedCall;

// Where a window stands on the screen and the caption on its title bar.
struct Window {
    const char* form;
    const char* caption;
    int row, col, height, width;
};
inline constexpr Window about_window = {"About", "About", 2, 20, 22, 45};
inline constexpr Window vorun_window = {"Vorun", "Vorun", 3, 13, 18, 55};
inline constexpr Window options_window = {"Form1", "Options", 7, 31, 17, 41};
inline constexpr Window skill_window = {"Skill", "Skill", 4, 20, 14, 32};
inline constexpr Window map_window = {"Map", "Map", 3, 22, 20, 40};
inline constexpr Window turbo_window = {"Turbo", "Turbo", 4, 24, 12, 37};
inline constexpr Window netplay_window = {"Netplay", "Number of Players", 3, 15, 12, 31};
inline constexpr Window ldgame_window = {"Ldgame", "Select Game", 3, 26, 17, 25};
inline constexpr Window addfile_window = {"Addfile", "External WAD", 7, 35, 18, 45};
inline constexpr Window config_window = {"Config", "Alternate Configuration", 8, 40, 17, 40};
inline constexpr Window playdemo_window = {"Playdemo", "Select Demo to Play", 7, 39, 18, 41};
inline constexpr Window record_window = {"Record", "Record Demo", 3, 15, 19, 39};

// The controls that take the focus, in tab order, per form. Of the Map
// window's option buttons only the selected one is a stop: "episode".
inline const std::map<std::string, std::vector<std::string>>& tab_orders() {
    static const std::map<std::string, std::vector<std::string>> orders = {
        {"Vorun",
         {"Command1", "Command2", "Picture1", "Command3", "Command4", "runsetup", "Selectskill",
          "addwad"}},
        {"Form1",
         {"Finishoption", "devparm",   "configop", "altdeath",   "deathmatch", "Fast",    "Useleft",
          "Loadgame",     "Net",       "Nojoy",    "Nomonsters", "Nomouse",    "Nomusic", "Nosfx",
          "Nosound",      "pPlaydemo", "rRecord",  "Respawn",    "Right",      "turboe"}},
        {"Skill", {"lstLevel", "skillfinish"}},
        {"Map", {"Finishmap", "Maplist", "episode"}},
        {"Turbo", {"doneturbo", "turboscroll", "Picture1"}},
        {"Netplay", {"Picture1", "netplayfinish", "netplayscroll"}},
        {"Ldgame", {"finishldgame", "ldgamescroll"}},
        {"Addfile", {"File1", "Drive1", "Dir1", "addfilefinish"}},
        {"Config", {"Configfile", "configdirec", "configdrive", "configfinish"}},
        {"Playdemo", {"playdemofile", "playdemofinish"}},
        {"Record", {"recordtext", "recordfinish"}},
    };
    return orders;
}

// A scratch folder: drive C:'s root in "c/", the game directory C:\DOOM, and
// the interpreter's log beside the drive.
class GameTree {
  public:
    GameTree() { fs::create_directories(drive_c() + "/DOOM"); }

    std::string drive_c() const { return scratch_ / "c"; }
    std::string game_dir() const { return drive_c() + "/DOOM"; }
    std::string log() const { return scratch_ / "comspec.log"; }
    // A path on drive C:, e.g. "WADS/MYLEVEL.WAD".
    std::string host(const std::string& rel) const { return drive_c() + "/" + rel; }

    void file(const std::string& rel, const std::string& content = "", mode_t mode = 0644) const {
        fs::create_directories(fs::path(host(rel)).parent_path());
        std::ofstream(host(rel), std::ios::binary) << content;
        chmod(host(rel).c_str(), mode);
    }
    bool exists(const std::string& rel) const { return fs::exists(host(rel)); }
    std::optional<std::string> read(const std::string& rel) const {
        std::ifstream in(host(rel), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

  private:
    test_tools::Scratch scratch_{"vorun-launcher"};
};

struct Launch {
    bool recording = true;      // COMSPEC the recording interpreter; else unset
    bool game = true;           // DOOM.EXE in the game directory
    std::string more_drives{};  // added to VORUN_DRIVES, e.g. ";D=/nonexistent"
    std::map<std::string, std::optional<std::string>> env{};
    std::string dir = "DOOM";  // the game directory, on drive C:
    int rows = 25;             // of the terminal
    bool utf8 = true;  // the terminal decodes UTF-8; else bytes above 127 are Latin-1
    // Started as a job of a job-control shell; else leading its own session
    // (harness::Options::job_control).
    bool job_control = false;
};

inline harness::Options options_for(const GameTree& tree, const Launch& l) {
    if (l.game) tree.file(l.dir + "/DOOM.EXE", "");
    harness::Options o;
    o.job_control = l.job_control;
    o.rows = l.rows;
    o.utf8 = l.utf8;
    o.argv = {VORUN_BIN};
    fs::create_directories(tree.host(l.dir));
    o.cwd = tree.host(l.dir);
    o.env["VORUN_DRIVES"] = "C=" + tree.drive_c() + l.more_drives;
    if (l.recording) {
        o.env["COMSPEC"] = RECORDING_COMSPEC;
        o.env["RECORD_COMSPEC_LOG"] = tree.log();
    } else {
        o.env["COMSPEC"] = std::nullopt;
    }
    for (const auto& [k, v] : l.env) o.env[k] = v;
    return o;
}

class Vorun {
  public:
    explicit Vorun(const GameTree& tree, const Launch& launch = {})
        : tree_(tree), t_(options_for(tree, launch)) {}

    PtyTerminal& t() { return t_; }

    // The About window's one button, then the main window with the focus on
    // "Run DOOM".
    testing::AssertionResult past_about() {
        if (!t_.wait_for_text("Finished")) return fail("no About window");
        t_.key(Key::Enter);
        if (!t_.wait_for_text("Startup Module")) return fail("no main window");
        return testing::AssertionSuccess();
    }

    // Moves the focus of the active window `form` to `control` with Tab or
    // Shift+Tab, whichever is shorter, as the form's tab order says. The
    // focus each window was left with is remembered, as the program does.
    void focus(const std::string& form, const std::string& control) {
        const auto& stops = tab_orders().at(form);
        int target = -1;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            if (stops[i] == control) target = static_cast<int>(i);
        }
        if (target < 0) throw std::logic_error(control + " is no tab stop of " + form);
        const int n = static_cast<int>(stops.size());
        int& at = focus_[form];
        const int forward = ((target - at) % n + n) % n;
        if (forward <= n - forward) {
            for (int i = 0; i < forward; ++i) t_.key(Key::Tab);
        } else {
            for (int i = 0; i < n - forward; ++i) t_.key(Key::BackTab);
        }
        at = target;
    }
    // Focus, then Enter (a button) or Space (a check box).
    void press(const std::string& form, const std::string& control) {
        focus(form, control);
        t_.key(Key::Enter);
    }
    void toggle(const std::string& form, const std::string& control) {
        focus(form, control);
        t_.type(" ");
    }
    void keys(Key k, int times) {
        for (int i = 0; i < times; ++i) t_.key(k);
    }

    // The window stands on the screen: its caption on its title row.
    testing::AssertionResult shown(const Window& w) {
        if (t_.wait_until([&] { return find(w, w.caption).first == w.row; })) {
            return testing::AssertionSuccess();
        }
        return fail(std::string("the window ") + w.caption + " is not shown");
    }
    // Waits for `text` inside the window, and returns where it begins.
    std::pair<int, int> wait_in(const Window& w, std::string_view text) {
        t_.wait_until([&] { return find(w, text).first >= 0; });
        return find(w, text);
    }
    // The first place where `text` stands inside the window, {-1, -1} if none.
    std::pair<int, int> find(const Window& w, std::string_view text) const {
        for (int r = w.row; r < w.row + w.height && r < t_.rows(); ++r) {
            std::string line;
            std::vector<int> cols;  // column of each byte of the UTF-8 row
            for (int c = w.col; c < w.col + w.width && c < t_.cols(); ++c) {
                std::string cell = t_.cell(r, c).text;
                line += cell;
                cols.insert(cols.end(), cell.size(), c);
            }
            if (auto at = line.find(text); at != std::string::npos) return {r, cols[at]};
        }
        return {-1, -1};
    }
    // Clicks the middle of `text` inside the window.
    testing::AssertionResult click(const Window& w, std::string_view text) {
        auto [r, c] = wait_in(w, text);
        if (r < 0) return fail("'" + std::string(text) + "' is not in the window " + w.caption);
        t_.click(r, c + static_cast<int>(text.size()) / 2);
        return testing::AssertionSuccess();
    }

    // Presses "Run DOOM" on the main window, which must be the active one,
    // and waits for the program to end.
    std::optional<harness::ExitStatus> run_doom() {
        press("Vorun", "Command1");
        return t_.wait_exit();
    }

    std::vector<RecordedCall> calls() const { return test_tools::read_recorded_calls(tree_.log()); }
    // What the interpreter was given after the two calls of the game test.
    std::vector<RecordedCall> later_calls() const {
        auto all = calls();
        if (all.size() < 2) return {};
        return {all.begin() + 2, all.end()};
    }
    // The one command line run after start-up; empty when there is not
    // exactly one, or when it did not come as "/C" and the line.
    std::string game_line() const {
        auto later = later_calls();
        if (later.size() != 1 || later[0].size() != 2 || later[0][0] != "/C") return "";
        return later[0][1];
    }
    // Everything needed to see why a test failed.
    std::string screen() const { return "screen:\n" + t_.text(); }

  private:
    testing::AssertionResult fail(const std::string& what) const {
        return testing::AssertionFailure() << what << "\n" << screen();
    }

    const GameTree& tree_;
    PtyTerminal t_;
    std::map<std::string, int> focus_;
};

// The line printed with its blanks visible, for failure messages.
inline std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace launcher_test
