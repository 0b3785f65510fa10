// SPDX-License-Identifier: GPL-2.0-or-later
// Events raised inside property sets, loading on first use, names without
// regard to case, and option groups.
#include "toolkit.h"

namespace forms::testing {
namespace {

using Events = Toolkit;

// Each test defines a small form whose handlers append to a shared log, drives it by setting
// properties or dispatching input, and then compares the log with the exact sequence expected. The
// log therefore shows both which events were raised and in what order, and it is cleared between
// steps so that setup does not count. The first tests use single controls and name lookups; the
// later ones share a fixture with a group of three option buttons, where focus, selection and
// events have to agree.
TEST_F(Events, SettingACheckBoxRaisesItsClickInsideTheSet) {
    // box1's handler sets box2, whose handler runs before box1's goes on.
    app.define({.name = "F",
                .controls = {
                    {.kind = Kind::CheckBox,
                     .name = "box1",
                     .click =
                         [this] {
                             // Logging the value from inside the handler shows that the new value
                             // is stored before click is raised: it reads 1, not 0.
                             log.push_back("box1 " +
                                           std::to_string(forms::control("F", "box1").value()));
                             forms::control("f", "BOX2").set_value(1);
                             log.push_back("box2 is " +
                                           std::to_string(forms::control("F", "box2").value()));
                         }},
                    {.kind = Kind::CheckBox,
                     .name = "box2",
                     .click = [this] { log.push_back("box2 click"); }},
                }});
    Control& box1 = ctl("F", "box1");
    box1.set_value(1);
    EXPECT_EQ(log, (std::vector<std::string>{"box1 1", "box2 click", "box2 is 1"}));

    // The same value again raises nothing; grayed is a value of its own.
    log.clear();
    // Both boxes already hold 1, box2 because box1's handler set it, so neither call is a change.
    box1.set_value(1);
    ctl("F", "box2").set_value(1);
    EXPECT_TRUE(log.empty());
    // The handler runs again and sets box2 to the 1 it already has, so "box2 click" is not logged
    // this time.
    box1.set_value(2);
    EXPECT_EQ(log.front(), "box1 2");
    // A value outside 0 to 2 is refused before anything is stored, so the box keeps its 2.
    EXPECT_THROW(box1.set_value(3), RuntimeError);
    EXPECT_EQ(box1.value(), 2);
}

TEST_F(Events, UserTogglesACheckBox) {
    app.define({.name = "F",
                .height = 5,
                .width = 20,
                .controls = {
                    {.kind = Kind::CheckBox, .name = "box", .width = 10, .click = note("click")}}});
    app.form("F").show();
    Control& box = ctl("F", "box");
    struct Case {
        int from;
        Input in;
        int to;
    } cases[] = {
        {0, Input::char_of(' '), 1},   {1, Input::char_of(' '), 0},
        {2, Input::char_of(' '), 0},    // grayed: a toggle clears it
        {0, Input::click_at(1, 1), 1},  // anywhere on it
        {1, Input::click_at(1, 9), 0}, {0, Input::key_of(Key::Enter), 0},  // not a check box key
        {0, Input::char_of('x'), 0},
    };
    for (const Case& c : cases) {
        // This set can raise click itself: the third case goes from the 0 left by the second to 2.
        // The log is cleared after it, so that only the user's input is counted.
        box.set_value(c.from);
        log.clear();
        app.dispatch(c.in);
        EXPECT_EQ(box.value(), c.to) << c.from;
        EXPECT_EQ(log.size(), c.from != c.to ? 1u : 0u) << c.from;
    }
}

TEST_F(Events, NoEventWhileLoadingAndTheLoadHandlerRunsOnceOnFirstUse) {
    int loads = 0;
    // Defining the form does not run its load handler, so loads stays 0 until the first lookup
    // that needs the form.
    app.define(
        {.name = "Opts",
         .controls =
             {{.kind = Kind::CheckBox, .name = "devparm", .value = 1, .click = note("click")},
              {.kind = Kind::OptionButton, .name = "o1", .value = -1, .click = note("o1")}},
         .load = [&] {
             ++loads;
             // Its own form is found by name, not loaded again.
             EXPECT_FALSE(forms::form("OPTS").visible());
             // devparm goes from its declared 1 to 0, a real change, and raises the one click in
             // the log. The declared values themselves, 1 and -1, raise none.
             forms::control("opts", "devparm").set_value(0);
         }});
    EXPECT_FALSE(app.loaded("opts"));
    EXPECT_EQ(forms::control("OPTS", "DevParm").value(), 0);  // the load ran first
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(log, std::vector<std::string>{"click"});  // only the load's own set
    // Showing, hiding and reading a control all find the form already loaded; hiding it does not
    // unload it.
    forms::form("opts").show();
    forms::form("Opts").hide();
    forms::control("opts", "o1").value();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(app.loaded("OPTS"));
    EXPECT_FALSE(app.form("Opts").visible());
}

TEST_F(Events, UnknownNamesAreRunTimeErrors) {
    app.define({.name = "F", .controls = {{.kind = Kind::Label, .name = "l"}}});
    // Runs f and returns the code of the RuntimeError it throws, or the default ErrorCode if it
    // returns normally, so a call that wrongly succeeds shows up as a mismatch.
    auto code = [](auto f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.code();
        }
        return ErrorCode{};
    };
    EXPECT_EQ(code([] { forms::form("G"); }), ErrorCode::ObjectNotFound);
    EXPECT_EQ(code([] { forms::control("F", "m"); }), ErrorCode::ObjectNotFound);
    // A label has no value.
    EXPECT_EQ(code([] { forms::control("F", "L").value(); }), ErrorCode::PropertyNotSupported);
    EXPECT_EQ(code([] { forms::control("F", "L").set_fg(16); }), ErrorCode::InvalidPropertyValue);
}

class Options : public Toolkit {
  protected:
    void SetUp() override {
        // An option button is selected at -1 and not selected at 0. Its name also serves as
        // caption and as the text its click logs.
        auto option = [this](const char* name, int row, int tab, int value) {
            return ControlDef{.kind = Kind::OptionButton,
                              .name = name,
                              .row = row,
                              .width = 12,
                              .caption = name,
                              .tab_index = tab,
                              .value = value,
                              .click = note(name)};
        };
        // The button "ok" is declared between the options but comes first by tab index, so the
        // tests can tell tab order from declaration order.
        app.define({.name = "Map",
                    .height = 10,
                    .width = 20,
                    .controls = {option("doom1", 0, 1, -1),
                                 option("doom2", 1, 2, 0),
                                 {.kind = Kind::CommandButton,
                                  .name = "ok",
                                  .row = 4,
                                  .height = 3,
                                  .width = 8,
                                  .tab_index = 0},
                                 option("none", 2, 3, 0)}});
        app.form("Map").show();
    }
    std::vector<int> values() {
        return {ctl("Map", "doom1").value(), ctl("Map", "doom2").value(),
                ctl("Map", "none").value()};
    }
};

TEST_F(Options, SelectingOneDeselectsTheOthersAndSelectingTheSelectedRaisesNothing) {
    EXPECT_EQ(values(), (std::vector<int>{-1, 0, 0}));
    ctl("Map", "doom1").set_value(-1);
    EXPECT_TRUE(log.empty());
    // doom1 drops to 0 without a click of its own; only the newly selected button logs one.
    ctl("Map", "none").set_value(-1);
    EXPECT_EQ(values(), (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(log, std::vector<std::string>{"none"});
    // A click on the selected one, or Space on it, raises nothing either.
    log.clear();
    click(1 + 2, 1 + 1);  // "none", inside the frame
    press({Input::char_of(' ')});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(focused("Map"), "none");
    click(1 + 1, 1 + 5);
    EXPECT_EQ(values(), (std::vector<int>{0, -1, 0}));
    EXPECT_EQ(log, std::vector<std::string>{"doom2"});
}

TEST_F(Options, OnlyTheSelectedOneIsATabStopAndArrowsMoveTheSelection) {
    std::vector<std::string> order;
    for (Control* c : app.form("Map").tab_order()) order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "doom1"}));

    // Tab moves the focus from "ok" to doom1, which is already selected, so it adds nothing to the
    // log.
    press(Key::Tab);
    ASSERT_EQ(focused("Map"), "doom1");
    press(Key::Down);
    EXPECT_EQ(values(), (std::vector<int>{0, -1, 0}));
    EXPECT_EQ(focused("Map"), "doom2");
    // Right steps forward just as Down does, here from doom2 to "none".
    press(Key::Right);
    press(Key::Down);  // wraps to the first of the group
    EXPECT_EQ(values(), (std::vector<int>{-1, 0, 0}));
    press(Key::Up);  // and back
    EXPECT_EQ(focused("Map"), "none");
    // One entry for each of the four arrow presses, naming the button arrived at.
    EXPECT_EQ(log, (std::vector<std::string>{"doom2", "none", "doom1", "none"}));

    // A disabled one is passed over.
    ctl("Map", "doom1").set_enabled(false);
    // From "none" the step wraps round to doom1, which is disabled, and goes on to doom2.
    press(Key::Down);
    EXPECT_EQ(focused("Map"), "doom2");

    // With none selected, the first of the group in tab order is the stop.
    ctl("Map", "doom1").set_enabled(true);
    // doom2 was the selected one, so setting it to 0 leaves the whole group unselected.
    ctl("Map", "doom2").set_value(0);
    order.clear();
    for (Control* c : app.form("Map").tab_order()) order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "doom1"}));
}

}  // namespace
}  // namespace forms::testing
