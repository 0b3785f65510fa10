// SPDX-License-Identifier: GPL-2.0-or-later
// The game's command line: "DOOM " + file + warp + skill + switches, read
// from the option windows' controls at the moment of the launch.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/launch.h"
#include "core/number_text.h"
#include "core/skill_table.h"
#include "core/vorun.h"
#include "dos/cp850.h"
#include "dos/shell.h"
#include "forms/control.h"

namespace vorun {
namespace {

bool on(const char* box) {
    return forms::control("Form1", box).value() == 1;
}

std::string number_of(const char* form, const char* scroll_bar) {
    return number_text(static_cast<std::int16_t>(forms::control(form, scroll_bar).value()));
}

// "\" between a directory and a name, unless the path already ends with one
// (a root directory).
std::string joined(const std::string& dir, const std::string& name) {
    return dir + (!dir.empty() && dir.back() == '\\' ? "" : "\\") + name;
}

// The demo to play is the file name without its extension (".LMP" with its
// dot); no directory goes into the line. A name too short to have one gives
// no switch at all rather than a broken one.
std::string playdemo_switch() {
    const std::string file = forms::control("Playdemo", "PLAYDEMOFILE").filename();
    if (file.size() <= 4) return "";
    return "-PLAYDEMO " + file.substr(0, file.size() - 4) + " ";
}

// The demo to record: the text up to its first ".", in capitals. It is typed
// by the user and goes into a line for the command interpreter, so the
// characters with which the interpreter redirects or pipes are left out: no
// DOS file name holds them, and a name must not send the game's output
// somewhere.
std::string record_name() {
    std::string text = forms::control("Record", "RECORDTEXT").text();
    if (const auto dot = text.find('.'); dot != std::string::npos) text.resize(dot);
    std::erase_if(text, [](char c) { return c == '<' || c == '>' || c == '|'; });
    return dos::cp850_upper(text);
}

// The switches in the game's order. A box's value is read only while it is on.
std::string switch_fragment() {
    struct Plain {
        const char* box;
        const char* text;
    };
    static constexpr std::array<Plain, 12> plain = {{
        {"DEVPARM", "-DEVPARM "},
        {"ALTDEATH", "-ALTDEATH "},
        {"DEATHMATCH", "-DEATHMATCH "},
        {"FAST", "-FAST "},
        {"USELEFT", "-LEFT "},
        {"NOJOY", "-NOJOY "},
        {"NOMONSTERS", "-NOMONSTERS "},
        {"NOMUSIC", "-NOMUSIC "},
        {"NOSFX", "-NOSFX "},
        {"NOSOUND", "-NOSOUND "},
        {"RESPAWN", "-RESPAWN "},
        {"RIGHT", "-RIGHT "},
    }};
    std::string line = " ";
    for (const Plain& s : plain) {
        if (on(s.box)) line += s.text;
    }
    if (on("TURBOE")) line += "-TURBO " + number_of("Turbo", "TURBOSCROLL") + " ";
    if (on("CONFIGOP")) {
        line += "-CONFIG " +
                joined(forms::control("Config", "CONFIGDIREC").path(),
                       forms::control("Config", "CONFIGFILE").filename()) +
                " ";
    }
    if (on("NET")) line += "-NET " + number_of("Netplay", "NETPLAYSCROLL") + " ";
    if (on("PPLAYDEMO")) line += playdemo_switch();
    // The number text brings its own blank: "-LOADGAME 3 ".
    if (on("LOADGAME")) line += "-LOADGAME" + number_of("Ldgame", "LDGAMESCROLL") + " ";
    if (on("RRECORD")) line += "-RECORD " + record_name() + " ";
    return line;
}

// "E2M3: Refinery" gives "-WARP 2 3 ".
std::string warp_fragment() {
    const std::string entry = forms::control("Map", "MAPLIST").text();
    if (entry.size() < 4) return "";
    return std::string("-WARP ") + entry[1] + " " + entry[3] + " ";
}

std::string skill_fragment() {
    const std::string name = forms::control("Skill", "LSTLEVEL").text();
    for (std::size_t i = 0; i < skill_names.size(); ++i) {
        if (name == skill_names[i]) return "-SKILL " + std::to_string(i + 1) + " ";
    }
    return "";
}

// The game's own WADs need no file switch.
std::string file_fragment() {
    const std::string file = forms::control("Addfile", "FILE1").filename();
    if (file.empty() || file == "DOOM.WAD" || file == "DOOM1.WAD") return "";
    return "-FILE " + joined(forms::control("Addfile", "DIR1").path(), file) + " ";
}

// The steps in their order; `clear_screen` runs between the skill and the
// file fragment, where the launch takes the windows off the screen.
std::string build(const std::function<void()>& clear_screen) {
    const std::string switches = switch_fragment();
    const std::string warp = warp_fragment();
    const std::string skill = skill_fragment();
    if (clear_screen) clear_screen();
    const std::string file = file_fragment();
    return "DOOM " + file + warp + skill + switches;
}

}  // namespace

std::string build_command_line() {
    return build(nullptr);
}

void Command1_click() {
    const std::string line = build([] {
        forms::hide_all();
        forms::colour_panel(7, 219);
        forms::colour_panel(5, 0);
        forms::colour_panel(6, 0);
    });
    dos::shell(line, dos::Echo::Prompt);
    forms::end_program(0);
}

}  // namespace vorun
