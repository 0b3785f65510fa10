// SPDX-License-Identifier: GPL-2.0-or-later
// The loop: the start with the main form, the program's ends, the report of
// an error that no handler trapped, the colour panel and the terminal hooks.
#include "dos/terminal.h"
#include "toolkit.h"

namespace forms::testing {
namespace {

using Loop = Toolkit;

ControlDef button(const char* name, Handler h) {
    return {.kind = Kind::CommandButton,
            .name = name,
            .height = 3,
            .width = 12,
            .caption = name,
            .click = std::move(h)};
}

TEST_F(Loop, TheMainFormIsShownAfterItsLoadUnlessItHidItself) {
    app.define({.name = "About", .height = 8, .width = 20, .controls = {button("Finished", [] {
                                                               end_program(4);
                                                           })}});
    app.define({.name = "Vorun", .visible = true, .load = [] {
                    forms::form("vorun").hide();
                    forms::form("about").show();
                }});
    backend.key(Key::Enter);
    EXPECT_EQ(app.run("VORUN"), 4);
    EXPECT_FALSE(app.form("Vorun").visible());
    EXPECT_TRUE(app.report().empty());

    // Nothing was drawn before the load handler returned.
    EXPECT_EQ(backend.presents, 1);
}

TEST_F(Loop, AMainFormMarkedVisibleIsShownAndTheLoopRunsUntilTheProgramEnds) {
    bool shown_in_load = true;
    app.define({.name = "Main",
                .height = 8,
                .width = 20,
                .visible = true,
                .controls = {button("Exit", [] { end_program(); })},
                .load = [&] { shown_in_load = forms::form("Main").visible(); }});
    backend.push({Input{Input::Type::Redraw}, Input::key_of(Key::Tab), Input::key_of(Key::Enter)});
    EXPECT_EQ(app.run("Main"), 0);
    EXPECT_FALSE(shown_in_load);
    EXPECT_EQ(app.z_order().size(), 1u);
}

TEST_F(Loop, AQuitInputEndsWithTheSignalsStatus) {
    app.define({.name = "Main", .visible = true});
    backend.push(Input{.type = Input::Type::Quit, .signal = 2});
    EXPECT_EQ(app.run("Main"), 130);
}

TEST_F(Loop, AnUntrappedErrorIsReportedWithWhereItHappened) {
    auto fail = [] { throw RuntimeError(ErrorCode::IllegalFunctionCall); };
    struct Case {
        const char* name;
        FormDef def;
        std::vector<Input> before_report;
        const char* report;
    } cases[] = {
        {"in a click",
         {.name = "Vorun",
          .height = 8,
          .width = 20,
          .visible = true,
          .controls = {button("Command1", fail)}},
         {Input::key_of(Key::Enter)},
         "Illegal function call in Vorun.Command1_Click"},
        {"in the load",
         {.name = "Vorun", .load = [] { throw RuntimeError(ErrorCode::FileNotFound); }},
         {},
         "File not found in Vorun.Form_Load"},
        // The innermost handler is named: box's click, raised inside the
        // button's by setting its value.
        {"in a nested event",
         {.name = "Vorun",
          .height = 8,
          .width = 20,
          .visible = true,
          .controls = {button("go", [] { forms::control("Vorun", "box").set_value(1); }),
                       {.kind = Kind::CheckBox, .name = "box", .row = 4, .click = fail}}},
         {Input::key_of(Key::Enter)},
         "Illegal function call in Vorun.box_Click"},
    };
    for (Case& c : cases) {
        QueueBackend b;
        App a(b);
        a.define(c.def);
        b.inputs.assign(c.before_report.begin(), c.before_report.end());
        // The report waits for a key: a redraw and a click do not end it.
        b.push({Input{Input::Type::Redraw}, Input::click_at(3, 3), Input::char_of('x')});
        EXPECT_EQ(a.run("vorun"), 1) << c.name;
        EXPECT_EQ(a.report(), c.report) << c.name;
        EXPECT_TRUE(b.inputs.empty()) << c.name;
        // Row 0 is not on a terminal of 80 x 24.
        EXPECT_EQ(b.last.row_text(1).substr(0, a.report().size()), a.report()) << c.name;
        EXPECT_EQ(b.last.text_at(3, 0, 33), "Press any key to return to system") << c.name;
    }
}

TEST_F(Loop, AnErrorATrappingHandlerCatchesGoesNoFurther) {
    std::string where;
    app.define({.name = "Vorun",
                .height = 8,
                .width = 20,
                .visible = true,
                .controls = {button("go", [&] {
                    try {
                        forms::control("Vorun", "nothere");
                    } catch (const RuntimeError& e) {
                        where = e.where();
                        end_program(7);
                    }
                })}});
    backend.key(Key::Enter);
    EXPECT_EQ(app.run("Vorun"), 7);
    EXPECT_EQ(where, "");  // still inside the handler that trapped it
}

class Panel : public Toolkit {
  protected:
    void SetUp() override {
        app.define({.name = "W", .row = 5, .col = 10, .height = 5, .width = 20, .caption = "W"});
    }
};

TEST_F(Panel, TheDesktopTakesItsFillAndColours) {
    forms::colour_panel(7, 219);
    forms::colour_panel(6, 4);
    forms::colour_panel(5, 0);
    const Screen& s = drawn();
    EXPECT_EQ(s.at(0, 0), (Cell{glyph::full_block, 4, 0}));
    EXPECT_EQ(s.at(24, 79), (Cell{glyph::full_block, 4, 0}));
    forms::colour_panel(7, 176);
    EXPECT_EQ(drawn().at(12, 40), (Cell{glyph::light_shade, 4, 0}));

    for (auto [index, value] : {std::pair{5, 16}, {6, -1}, {7, 256}, {16, 99}, {3, 1}})
        EXPECT_THROW(forms::colour_panel(index, value), RuntimeError) << index;
    EXPECT_EQ(app.panel(5), 0);
}

TEST_F(Panel, FillZeroMakesTheScreenAsShownTheDesktop) {
    // At the start nothing has been shown: the screen is blank.
    forms::colour_panel(7, 0);
    EXPECT_EQ(drawn().at(0, 0), (Cell{' ', 7, 0}));

    forms::colour_panel(7, 176);
    app.form("W").show();
    const Screen with_window = drawn();
    forms::colour_panel(7, 0);
    app.form("W").hide();
    // The window's image stays on the desktop after the window has gone.
    EXPECT_EQ(drawn(), with_window);
    // Colours set meanwhile do not touch the captured desktop.
    forms::colour_panel(5, 2);
    EXPECT_EQ(drawn(), with_window);
}

TEST_F(Panel, TheActiveTitleBarTakesItsColours) {
    forms::colour_panel(16, 4);
    forms::colour_panel(17, 15);
    app.form("W").show();
    const Screen& s = drawn();
    EXPECT_EQ(s.at(5, 11), (Cell{' ', 15, 4}));
    EXPECT_EQ(s.at(5, 19), (Cell{'W', 15, 4}));
}

TEST_F(Loop, TheDosServicesReachTheTerminalThroughTheToolkit) {
    dos::beep();
    EXPECT_EQ(backend.beeps, 1);
    // Before the first frame a child program gets the terminal as it is:
    // nothing is drawn for it.
    dos::terminal().release();
    dos::terminal().reclaim();
    EXPECT_EQ(backend.presents, 0);
    EXPECT_EQ(backend.releases, 1);
    EXPECT_EQ(backend.reclaims, 1);
    // Later it gets the screen as it stands, drawn again when it comes back.
    app.present();
    dos::terminal().release();
    EXPECT_EQ(backend.presents, 2);
    EXPECT_EQ(backend.releases, 2);
    dos::terminal().reclaim();
    EXPECT_EQ(backend.reclaims, 2);
    EXPECT_EQ(backend.presents, 3);
    {
        QueueBackend other;
        App inner(other);
        dos::beep();
        EXPECT_EQ(other.beeps, 1);
        EXPECT_EQ(&App::current(), &inner);
    }
    // The outer one is back, with its terminal.
    EXPECT_EQ(&App::current(), &app);
    dos::beep();
    EXPECT_EQ(backend.beeps, 2);
}

}  // namespace
}  // namespace forms::testing
