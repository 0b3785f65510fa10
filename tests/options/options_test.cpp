// SPDX-License-Identifier: GPL-2.0-or-later
// The Options, Skill and Map windows, driven by events as the user drives them.
#include <string>
#include <vector>

#include "session.h"

namespace vorun_test {
namespace {

using forms::Key;

class Windows : public Session {
  protected:
    void SetUp() override {
        Session::SetUp();
        start();
        press("About", "Command2");
    }
    static std::vector<std::string> entries(const char* form, const char* list) {
        std::vector<std::string> out;
        forms::Control& c = forms::control(form, list);
        for (int i = 0; i < c.list_count(); ++i) out.push_back(c.list(i));
        return out;
    }
};

// Unchecking devparm asks; No checks it again, Yes leaves it off.
TEST_F(Windows, DevparmAsksBeforeGoingOff) {
    press("Vorun", "Command3");
    std::string asked;
    backend.then([&] { asked = last_screen(); });
    backend.chr('n');
    press("Form1", "devparm");
    EXPECT_NE(asked.find("Are you sure?"), std::string::npos) << asked;
    EXPECT_NE(asked.find("commnad"), std::string::npos) << asked;
    EXPECT_EQ(ctl("Form1", "devparm").value(), 1);
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM ");

    backend.chr('y');
    press("Form1", "devparm");
    EXPECT_EQ(ctl("Form1", "devparm").value(), 0);
    EXPECT_EQ(vorun::build_command_line(), "DOOM  ");

    // Checking asks nothing: an empty queue would fail the wait.
    press("Form1", "devparm");
    EXPECT_EQ(ctl("Form1", "devparm").value(), 1);
    EXPECT_TRUE(backend.inputs.empty());
}

// An opener sets its window up on every click, and shows it only when the
// click checked the box; unchecking hides nothing.
TEST_F(Windows, OpenersSetUpOnEveryClickAndShowWhenChecked) {
    struct Row {
        const char* box;
        const char* window;
        const char* file_list;  // "" when there is no set-up
        const char* pattern;
        const char* dir_list;  // "" when no path label is set
    };
    const Row rows[] = {
        {"turboe", "Turbo", "", "", ""},
        {"Loadgame", "Ldgame", "", "", ""},
        {"Net", "Netplay", "", "", ""},
        {"configop", "Config", "Configfile", "*.CFG", "configdirec"},
        {"pPlaydemo", "Playdemo", "playdemofile", "*.LMP", "playdemodir"},
        {"rRecord", "Record", "recordfile", "*.LMP", ""},
    };
    const auto expect_set_up = [](const Row& r) {
        if (*r.file_list) {
            EXPECT_EQ(ctl(r.window, r.file_list).pattern(), r.pattern);
        }
        if (*r.dir_list) {
            EXPECT_EQ(ctl(r.window, "Label2").caption(), ctl(r.window, r.dir_list).path());
        }
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.box);
        press("Form1", r.box);
        EXPECT_EQ(ctl("Form1", r.box).value(), 1);
        EXPECT_EQ(app->active(), &forms::form(r.window));
        expect_set_up(r);

        // Spoil the set-up, then uncheck: it is done again, and nothing is hidden.
        if (*r.file_list) ctl(r.window, r.file_list).set_pattern("*.*");
        if (*r.dir_list) ctl(r.window, "Label2").set_caption("stale");
        ctl("Form1", r.box).set_value(0);
        expect_set_up(r);
        EXPECT_TRUE(forms::form(r.window).visible());

        // Checking again shows the hidden window; unchecking leaves it hidden.
        forms::form(r.window).hide();
        press("Form1", r.box);
        EXPECT_TRUE(forms::form(r.window).visible());
        forms::form(r.window).hide();
        press("Form1", r.box);
        EXPECT_FALSE(forms::form(r.window).visible());
    }
}

TEST_F(Windows, OptionsFinishedKeepsEveryValue) {
    press("Vorun", "Command3");
    press("Form1", "Fast");
    press("Form1", "Nomouse");
    press("Form1", "Finishoption");
    EXPECT_FALSE(forms::form("Form1").visible());
    press("Vorun", "Command3");
    EXPECT_EQ(ctl("Form1", "Fast").value(), 1);
    EXPECT_EQ(ctl("Form1", "Nomouse").value(), 1);
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM -FAST ");
}

TEST_F(Windows, SkillLastSelectionCountsAndStays) {
    press("Vorun", "Selectskill");
    EXPECT_EQ(ctl("Skill", "lstLevel").text(), "");
    select("Skill", "lstLevel", "I'M TOO YOUNG TO DIE");
    select("Skill", "lstLevel", "NITEMARE");
    press("Skill", "skillfinish");
    EXPECT_FALSE(forms::form("Skill").visible());
    press("Vorun", "Selectskill");
    EXPECT_EQ(ctl("Skill", "lstLevel").text(), "NITEMARE");
    EXPECT_EQ(vorun::build_command_line(), "DOOM -SKILL 5  -DEVPARM ");
}

// Entries read "E<episode>M<map>: <name>", maps 1 to 9 in order.
void expect_episode(const std::vector<std::string>& list, char episode) {
    ASSERT_EQ(list.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const std::string prefix = std::string("E") + episode + "M" + char('1' + i) + ": ";
        EXPECT_EQ(list[i].substr(0, 6), prefix) << list[i];
        EXPECT_GT(list[i].size(), 6u);
    }
}

TEST_F(Windows, EpisodesFillTheMapListOnlyOnAChange) {
    press("Vorun", "Command4");
    EXPECT_EQ(ctl("Map", "ep1op").value(), -1);
    EXPECT_TRUE(entries("Map", "Maplist").empty());
    press("Map", "ep1op");  // already selected: nothing
    EXPECT_TRUE(entries("Map", "Maplist").empty());

    press("Map", "ep2op");
    const auto ep2 = entries("Map", "Maplist");
    expect_episode(ep2, '2');
    EXPECT_EQ(ep2[0], "E2M1: Deimos Anomaly");
    EXPECT_EQ(ep2[2], "E2M3: Refinery");
    EXPECT_EQ(ep2[8], "E2M9: Fortress of Mystery");
    EXPECT_EQ(ctl("Map", "ep1op").value(), 0);

    select("Map", "Maplist", "E2M4: Deimos Lab");
    press("Map", "ep2op");  // the selected one: the selection stays
    EXPECT_EQ(ctl("Map", "Maplist").text(), "E2M4: Deimos Lab");

    press("Map", "ep1op");
    const auto ep1 = entries("Map", "Maplist");
    expect_episode(ep1, '1');
    EXPECT_EQ(ep1[0], "E1M1: Hanger");
    EXPECT_EQ(ep1[8], "E1M9: Military Base");
    EXPECT_EQ(ctl("Map", "Maplist").text(), "");
    EXPECT_EQ(vorun::build_command_line(), "DOOM  -DEVPARM ");

    press("Map", "ep3op");
    const auto ep3 = entries("Map", "Maplist");
    expect_episode(ep3, '3');
    EXPECT_EQ(ep3[5], "E3M6: Mt. Erebus");
    EXPECT_EQ(ep3[8], "E3M9: Warrens");
    select("Map", "Maplist", "E3M6: Mt. Erebus");
    press("Map", "Finishmap");
    EXPECT_FALSE(forms::form("Map").visible());
    EXPECT_EQ(vorun::build_command_line(), "DOOM -WARP 3 6  -DEVPARM ");
}

}  // namespace
}  // namespace vorun_test
