// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse as the terminal reports it: a press, then a release. A click is
// both on the same control and acts on the release.
#include "toolkit.h"

namespace forms::testing {
namespace {

using Mouse = Toolkit;

// Where `text` stands on the screen last drawn; {-1, -1} when nowhere.
std::pair<int, int> find(const Screen& s, const std::string& text) {
    for (int r = 0; r < Screen::rows; ++r) {
        const auto at = s.row_text(r).find(text);
        if (at != std::string::npos) return {r, static_cast<int>(at)};
    }
    return {-1, -1};
}

class MouseOnButtons : public Mouse {
  protected:
    void SetUp() override {
        app.define({.name = "F",
                    .row = 2,
                    .col = 2,
                    .height = 10,
                    .width = 40,
                    .controls = {
                        {.kind = Kind::CommandButton, .name = "Run", .row = 1, .col = 1,
                         .height = 3, .width = 10, .caption = "Run", .click = note("Run")},
                        {.kind = Kind::CommandButton, .name = "Exit", .row = 1, .col = 20,
                         .height = 3, .width = 10, .caption = "Exit", .click = note("Exit")},
                    }});
        app.form("F").show();
        run = find(drawn(), "Run");
        exit = find(drawn(), "Exit");
        ASSERT_GE(run.first, 0);
        ASSERT_GE(exit.first, 0);
    }
    std::pair<int, int> run, exit;
};

TEST_F(MouseOnButtons, AClickActsOnTheRelease) {
    app.dispatch(Input::press_at(run.first, run.second));
    EXPECT_TRUE(log.empty()) << "acted on the press";
    app.dispatch(Input::release_at(run.first, run.second + 1));  // the same button
    EXPECT_EQ(log, (std::vector<std::string>{"Run"}));
}

TEST_F(MouseOnButtons, ReleasedElsewhereDoesNothing) {
    struct Case {
        const char* name;
        int row, col;
    };
    const Case cases[] = {
        {"on another button", exit.first, exit.second},
        {"on the bare window", run.first + 4, run.second},
        {"off the screen", -1, -1},
    };
    for (const auto& c : cases) {
        app.dispatch(Input::press_at(run.first, run.second));
        app.dispatch(Input::release_at(c.row, c.col));
        EXPECT_TRUE(log.empty()) << c.name;
        // A release with no press of its own does nothing either.
        app.dispatch(Input::release_at(run.first, run.second));
        EXPECT_TRUE(log.empty()) << c.name;
    }
    // A new press starts again.
    app.dispatch(Input::press_at(exit.first, exit.second));
    app.dispatch(Input::release_at(exit.first, exit.second));
    EXPECT_EQ(log, (std::vector<std::string>{"Exit"}));
}

TEST_F(Mouse, MessageBoxButtonsClickOnTheRelease) {
    // Where the box's buttons stand: drawn once, then the box is left.
    backend.push({Input{Input::Type::Redraw}, Input::quit_of(15)});
    EXPECT_THROW(app.msgbox("Proceed?", mb_ok_cancel, "Q"), ProgramEnd);
    const auto ok = find(backend.last, "OK");
    const auto cancel = find(backend.last, "Cancel");
    ASSERT_GE(ok.first, 0);
    ASSERT_GE(cancel.first, 0);

    backend.push({Input::press_at(ok.first, ok.second),
                  Input::release_at(cancel.first, cancel.second),  // nothing
                  Input::release_at(ok.first, ok.second),          // no press of its own
                  Input::press_at(cancel.first, cancel.second),
                  Input::release_at(cancel.first, cancel.second + 1)});
    EXPECT_EQ(app.msgbox("Proceed?", mb_ok_cancel, "Q"), id_cancel);
    EXPECT_TRUE(backend.inputs.empty());
}

}  // namespace
}  // namespace forms::testing
