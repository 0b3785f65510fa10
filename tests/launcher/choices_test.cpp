// SPDX-License-Identifier: GPL-2.0-or-later
// The Options, Skill and Map windows reached from the main window with keys
// along their tab order (and once with the mouse), and the command line that
// "Run DOOM" then hands to the interpreter.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "session.h"

namespace launcher_test {
namespace {

struct ChoiceCase {
    const char* name;
    std::function<void(Vorun&)> choose;  // from the main window, back to it
    std::string line;
};
// Named in test listings by its name alone.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class E2eChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(E2eChoices, GiveTheirCommandLine) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    GetParam().choose(v);
    if (HasFatalFailure()) return;
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(quoted(v.game_line()), quoted(GetParam().line));
}

// The Options window opened, `boxes` toggled with Space, "Finished".
std::function<void(Vorun&)> options(std::vector<std::string> boxes) {
    return [boxes](Vorun& v) {
        v.press("Vorun", "Command3");
        ASSERT_TRUE(v.shown(options_window));
        for (const auto& b : boxes) v.toggle("Form1", b);
        v.press("Form1", "Finishoption");
        ASSERT_TRUE(v.t().wait_for_no_text("-Nomonsters")) << v.screen();
    };
}

// Unchecking -Devparm asks; Escape answers nothing, then `answer` does.
std::function<void(Vorun&)> devparm_off(char answer) {
    return [answer](Vorun& v) {
        v.press("Vorun", "Command3");
        ASSERT_TRUE(v.shown(options_window));
        v.toggle("Form1", "devparm");
        ASSERT_TRUE(v.t().wait_for_text("Are you sure?")) << v.screen();
        EXPECT_TRUE(v.t().contains("commnad")) << "the message as it stands\n" << v.screen();
        EXPECT_TRUE(v.t().contains("&Yes") || v.t().contains("Yes")) << v.screen();
        v.t().key(Key::Escape);
        v.t().wait_quiet(150ms);
        EXPECT_TRUE(v.t().contains("Are you sure?")) << "Escape answered the question";
        v.t().type(std::string(1, answer));
        ASSERT_TRUE(v.t().wait_for_no_text("Are you sure?")) << v.screen();
        const char* box = answer == 'y' ? "[ ] -Devparm" : "[X] -Devparm";
        EXPECT_GE(v.wait_in(options_window, box).first, 0) << v.screen();
        v.press("Form1", "Finishoption");
        ASSERT_TRUE(v.t().wait_for_no_text("-Nomonsters")) << v.screen();
    };
}

// The Skill window: `downs` Down keys in the list, then End when `to_end`.
std::function<void(Vorun&)> skill(int downs, bool to_end) {
    return [downs, to_end](Vorun& v) {
        v.press("Vorun", "Selectskill");
        ASSERT_TRUE(v.shown(skill_window));
        ASSERT_GE(v.wait_in(skill_window, "NITEMARE").first, 0) << v.screen();
        v.focus("Skill", "lstLevel");
        v.keys(Key::Down, downs);
        if (to_end) v.t().key(Key::End);
        v.press("Skill", "skillfinish");
        ASSERT_TRUE(v.t().wait_for_no_text("NITEMARE")) << v.screen();
    };
}

// The Map window: the option button `episode_downs` steps down from
// "Knee Deep in the Dead", then `map_downs` Down keys in the list.
std::function<void(Vorun&)> map(int episode_downs, int map_downs) {
    return [=](Vorun& v) {
        v.press("Vorun", "Command4");
        ASSERT_TRUE(v.shown(map_window));
        v.focus("Map", "episode");
        v.keys(Key::Down, episode_downs);
        const char* first = episode_downs == 1 ? "E2M1: Deimos Anomaly" : "E3M1: Hell Keep";
        ASSERT_GE(v.wait_in(map_window, first).first, 0) << v.screen();
        v.focus("Map", "Maplist");
        v.keys(Key::Down, map_downs);
        v.press("Map", "Finishmap");
        ASSERT_TRUE(v.t().wait_for_no_text(first)) << v.screen();
    };
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, E2eChoices,
    testing::Values(ChoiceCase{"DevparmOffWithYes", devparm_off('y'), "DOOM  "},
                    ChoiceCase{"DevparmKeptWithNo", devparm_off('n'), "DOOM  -DEVPARM "},
                    // Checked in tab order, given in the builder's order.
                    ChoiceCase{
                        "TwelvePlainSwitches",
                        options({"altdeath", "deathmatch", "Fast", "Useleft", "Nojoy", "Nomonsters",
                                 "Nomusic", "Nosfx", "Nosound", "Respawn", "Right"}),
                        "DOOM  -DEVPARM -ALTDEATH -DEATHMATCH -FAST -LEFT -NOJOY -NOMONSTERS "
                        "-NOMUSIC -NOSFX -NOSOUND -RESPAWN -RIGHT "},
                    ChoiceCase{"NomouseChangesNothing", options({"Nomouse"}), "DOOM  -DEVPARM "},
                    ChoiceCase{"CheckedTwiceIsOff", options({"Fast", "Fast", "Right"}),
                               "DOOM  -DEVPARM -RIGHT "},
                    ChoiceCase{"UltraViolence", skill(4, false), "DOOM -SKILL 4  -DEVPARM "},
                    ChoiceCase{"LastSkillCounts", skill(1, true), "DOOM -SKILL 5  -DEVPARM "},
                    ChoiceCase{"SkillWindowWithoutChoice", skill(0, false), "DOOM  -DEVPARM "},
                    ChoiceCase{"Refinery", map(1, 3), "DOOM -WARP 2 3  -DEVPARM "},
                    ChoiceCase{"Limbo", map(2, 7), "DOOM -WARP 3 7  -DEVPARM "}),
    [](const testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

// The selected episode does nothing; another drops the list's selection
// with its entries, so the line has no warp.
TEST(E2eMapWindow, EpisodeSwitchDropsTheSelection) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command4");
    ASSERT_TRUE(v.shown(map_window));
    v.focus("Map", "episode");
    v.t().type(" ");  // "Knee Deep in the Dead" is already selected
    v.t().wait_quiet();
    EXPECT_LT(v.find(map_window, "E1M1").first, 0) << "the list should stay empty\n" << v.screen();
    v.t().key(Key::Down);
    ASSERT_GE(v.wait_in(map_window, "E2M9: Fortress of Mystery").first, 0) << v.screen();
    v.focus("Map", "Maplist");
    v.keys(Key::Down, 4);  // E2M4: Deimos Lab
    v.focus("Map", "episode");
    v.t().key(Key::Down);
    ASSERT_GE(v.wait_in(map_window, "E3M9: Warrens").first, 0) << v.screen();
    EXPECT_LT(v.find(map_window, "E2M4").first, 0) << v.screen();
    v.t().key(Key::Up);
    v.t().key(Key::Up);  // back to episode 1: its nine entries, E1M1 on top
    ASSERT_GE(v.wait_in(map_window, "E1M9: Military Base").first, 0) << v.screen();
    auto [top, col] = v.find(map_window, "E1M1: Hanger");
    EXPECT_EQ(top, map_window.row + 3) << v.screen();
    EXPECT_LT(v.find(map_window, "E3M").first, 0) << v.screen();
    v.press("Map", "Finishmap");
    ASSERT_TRUE(v.t().wait_for_no_text("E1M1: Hanger")) << v.screen();
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(quoted(v.game_line()), quoted("DOOM  -DEVPARM "));
}

// The active window's title bar is red; the caption on it names the window.
bool in_front(Vorun& v, const Window& w) {
    return v.t().wait_until([&] {
        auto [r, c] = v.find(w, w.caption);
        return r == w.row && v.t().cell(r, c).bg == 4;
    });
}

// Options, Map, Skill and Add PWAD opened one after the other from the main
// window stay open together, each keeping the choice made in it, and Run
// DOOM reads them all while they are still open.
TEST(E2eWindows, FourOpenAtOnce) {
    GameTree tree;
    tree.file("DOOM/MINE.WAD");
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command3");
    ASSERT_TRUE(v.shown(options_window));
    v.toggle("Form1", "Fast");
    v.t().key(Key::ShiftF6);  // the front one to the back: the main window is in front
    ASSERT_TRUE(in_front(v, vorun_window)) << v.screen();

    v.press("Vorun", "Command4");
    ASSERT_TRUE(v.shown(map_window));
    v.focus("Map", "episode");
    v.t().key(Key::Down);
    ASSERT_GE(v.wait_in(map_window, "E2M1").first, 0) << v.screen();
    v.focus("Map", "Maplist");
    v.keys(Key::Down, 3);
    v.t().key(Key::ShiftF6);
    ASSERT_TRUE(in_front(v, vorun_window)) << v.screen();

    v.press("Vorun", "Selectskill");
    ASSERT_TRUE(v.shown(skill_window));
    v.keys(Key::Down, 4);
    v.t().key(Key::ShiftF6);
    ASSERT_TRUE(in_front(v, vorun_window)) << v.screen();

    v.press("Vorun", "addwad");
    ASSERT_TRUE(v.shown(addfile_window));
    ASSERT_GE(v.wait_in(addfile_window, "MINE.WAD").first, 0) << v.screen();
    v.t().key(Key::Down);
    v.t().key(Key::ShiftF6);
    ASSERT_TRUE(in_front(v, vorun_window)) << v.screen();

    // F6 brings each of the five to the front in turn, back to the main one.
    for (const Window* w :
         {&addfile_window, &skill_window, &map_window, &options_window, &vorun_window}) {
        v.t().key(Key::F6);
        EXPECT_TRUE(in_front(v, *w)) << w->caption << "\n" << v.screen();
    }
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(quoted(v.game_line()),
              quoted("DOOM -FILE C:\\DOOM\\MINE.WAD -WARP 2 3 -SKILL 4  -DEVPARM -FAST "));
}

// The same kinds of choice with the mouse: buttons, a check box, an option
// button and a list entry.
TEST(E2eMouse, ClicksChooseLikeKeys) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    ASSERT_TRUE(v.click(vorun_window, "Options"));
    ASSERT_TRUE(v.shown(options_window));
    ASSERT_TRUE(v.click(options_window, "-Fast"));
    ASSERT_GE(v.wait_in(options_window, "[X] -Fast").first, 0) << v.screen();
    ASSERT_TRUE(v.click(options_window, "Finished"));
    ASSERT_TRUE(v.t().wait_for_no_text("-Nomonsters")) << v.screen();

    ASSERT_TRUE(v.click(vorun_window, "Map"));
    ASSERT_TRUE(v.shown(map_window));
    ASSERT_TRUE(v.click(map_window, "The Shores of Hell"));
    ASSERT_TRUE(v.click(map_window, "E2M3: Refinery"));
    ASSERT_TRUE(v.click(map_window, "Finished"));
    ASSERT_TRUE(v.t().wait_for_no_text("E2M3: Refinery")) << v.screen();

    ASSERT_TRUE(v.click(vorun_window, "Run DOOM"));
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(quoted(v.game_line()), quoted("DOOM -WARP 2 3  -DEVPARM -FAST "));
}

// Twelve switches, a warp and a skill make 128 characters: the shell call
// refuses the line, the toolkit reports where, and nothing runs.
TEST(E2eLaunch, LineOverTheLimitIsRefused) {
    GameTree tree;
    Vorun v(tree);
    ASSERT_TRUE(v.past_about());
    options({"altdeath", "deathmatch", "Fast", "Useleft", "Nojoy", "Nomonsters", "Nomusic", "Nosfx",
             "Nosound", "Respawn", "Right"})(v);
    if (HasFatalFailure()) return;
    map(1, 3)(v);
    if (HasFatalFailure()) return;
    skill(4, false)(v);
    if (HasFatalFailure()) return;
    v.press("Vorun", "Command1");
    ASSERT_TRUE(v.t().wait_for_text("Press any key to return to system")) << v.screen();
    EXPECT_TRUE(v.t().contains("Illegal function call in Vorun.Command1_Click")) << v.screen();
    EXPECT_FALSE(v.t().wait_exit(200ms)) << "the report waits for a key";
    v.t().type("x");
    auto status = v.t().wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    EXPECT_TRUE(v.t().terminal_restored());
    EXPECT_TRUE(v.t().contains("Illegal function call")) << "the report stays\n" << v.screen();
    EXPECT_TRUE(v.later_calls().empty());
}

}  // namespace
}  // namespace launcher_test
