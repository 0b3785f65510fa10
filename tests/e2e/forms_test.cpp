// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit end to end: forms_demo in a pseudo-terminal, read through a
// terminal emulator. Each event of the demo writes what happened into the
// Gallery's "echo" label, so these tests see which control got a key or a
// click, and read glyphs and colours cell by cell.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "harness/pty_terminal.h"
#include "tools/scratch.h"

namespace {

using namespace std::chrono_literals;
using harness::Key;
using harness::PtyTerminal;
namespace fs = std::filesystem;

// Where the demo's controls stand on the 80 x 25 screen: the Gallery's inside
// starts at row 2, column 2, the Files window's at row 7, column 41.
constexpr int echo_row = 2;
struct At {
    int row, col;
};
constexpr At press_button{5, 8}, show_button{5, 19}, ask_button{5, 31}, fail_button{5, 41};
constexpr At quit_button{20, 20}, check_box{8, 4}, speed_right{12, 22}, level_down{18, 19};
constexpr At third_map{17, 5}, files_visible{13, 62}, done_button{18, 47}, sub_dir{13, 46};

// A drive D: over a scratch tree, the demo started in D:\doom.
class Demo {
  public:
    explicit Demo(harness::Options o = {})
        : root_(make_tree(scratch_)), t_(with_demo(std::move(o), root_)) {
        ready_ = t_.wait_for_text("ready") && t_.wait_quiet(100ms);
    }
    PtyTerminal& t() { return t_; }
    bool ready() const { return ready_; }
    std::string echo() const { return t_.row(echo_row); }
    bool echoes(const std::string& what) { return t_.wait_for_text("\xe2\x95\x91 " + what + " "); }
    void click(At at) { t_.click(at.row, at.col); }
    bool title_active(At at) const { return t_.cell(at.row, at.col).bg == 4; }

  private:
    static fs::path make_tree(const test_tools::Scratch& scratch) {
        fs::path root = scratch.path();
        fs::create_directories(root / "doom" / "sub");
        std::ofstream(root / "doom" / "DOOM1.WAD") << "IWAD";
        std::ofstream(root / "doom" / "readme.txt") << "hello";
        return root;
    }
    static harness::Options with_demo(harness::Options o, const fs::path& root) {
        o.argv = {FORMS_DEMO};
        o.cwd = (root / "doom").string();
        o.env["VORUN_DRIVES"] = "D=" + root.string();
        return o;
    }
    test_tools::Scratch scratch_{"vorun-e2e"};
    fs::path root_;
    PtyTerminal t_;
    bool ready_ = false;
};

constexpr At gallery_title{1, 10}, files_title{6, 60};

// Where the characters `text` first stand side by side on the screen;
// {-1, -1} if nowhere.
At find_cells(const PtyTerminal& t, std::u32string_view text) {
    for (int r = 0; r < t.rows(); ++r) {
        for (int c = 0; c + static_cast<int>(text.size()) <= t.cols(); ++c) {
            std::size_t k = 0;
            while (k < text.size() && t.cell(r, c + static_cast<int>(k)).ch == text[k]) ++k;
            if (k == text.size()) return {r, c};
        }
    }
    return {-1, -1};
}

TEST(Forms, LookOfTheScreen) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    struct Expected {
        int row, col;
        const char* text;
        int fg, bg;  // -3: any
    };
    const Expected cells[] = {
        {0, 0, "\xe2\x96\x91", 7, 1},    // desktop: light shade, panel colours
        {1, 1, "\xe2\x95\x94", -3, -3},  // double frame
        {1, 50, "\xe2\x95\x97", -3, -3},
        {22, 1, "\xe2\x95\x9a", -3, -3},
        {22, 20, "\xe2\x95\x90", -3, -3},
        {10, 1, "\xe2\x95\x91", -3, -3},
        {1, 10, " ", 14, 4},              // the active window's title bar
        {23, 20, "\xe2\x96\x91", 8, 0},   // shadow below, the desktop's glyph kept
        {4, 52, "\xe2\x96\x91", 8, 0},    // and to the right
        {12, 3, "\xe2\x86\x90", -3, -3},  // scroll bar arrows
        {12, 22, "\xe2\x86\x92", -3, -3},
    };
    for (const auto& e : cells) {
        auto c = t.cell(e.row, e.col);
        EXPECT_EQ(c.text, e.text) << e.row << "," << e.col;
        if (e.fg != -3) {
            EXPECT_EQ(c.fg, e.fg) << e.row << "," << e.col;
        }
        if (e.bg != -3) {
            EXPECT_EQ(c.bg, e.bg) << e.row << "," << e.col;
        }
    }
    EXPECT_NE(t.row(1).find("Gallery"), std::string::npos);
    EXPECT_NE(t.row(8).find("[ ] Sound"), std::string::npos) << t.row(8);
    EXPECT_NE(t.row(8).find("(\xe2\x80\xa2) Easy"), std::string::npos) << t.row(8);
    EXPECT_NE(t.row(8).find("( ) Hard"), std::string::npos) << t.row(8);
    EXPECT_NE(t.text().find("E1M1"), std::string::npos);
    // The Files window lies behind, its title bar not in the active colours.
    EXPECT_NE(t.row(6).find("Files"), std::string::npos);
    EXPECT_FALSE(d.title_active(files_title));
    // The first button has the focus: the cursor, hidden, on its caption.
    EXPECT_FALSE(t.cursor_visible());
    EXPECT_EQ(t.cell(t.cursor().first, t.cursor().second).text, "P");
}

TEST(Forms, KeysReachTheFocusedControl) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    // The first button has the focus at the start.
    t.key(Key::Enter);
    EXPECT_TRUE(d.echoes("Press clicked 1")) << d.echo();
    t.type(" ");
    EXPECT_TRUE(d.echoes("Press clicked 2")) << d.echo();
    for (int i = 0; i < 4; ++i) t.key(Key::Tab);
    t.type(" ");
    EXPECT_TRUE(d.echoes("Sound value 1")) << d.echo();
    EXPECT_TRUE(t.wait_for_text("[X] Sound")) << t.row(8);
    t.key(Key::Tab);
    t.key(Key::Down);
    EXPECT_TRUE(d.echoes("Hard selected")) << d.echo();
    EXPECT_TRUE(t.wait_for_text("(\xe2\x80\xa2) Hard"));
    t.key(Key::Tab);  // the text box: "Ann", rubbed out to "An", then "Ana"
    t.type("Ann");
    t.key(Key::Backspace);
    t.type("a");
    EXPECT_TRUE(t.wait_for_text("Ana"));
    t.wait_quiet();
    EXPECT_TRUE(t.cursor_visible());  // after the "a", in the text box on row 10
    EXPECT_EQ(t.cursor(), std::make_pair(10, 6));
    t.key(Key::Tab);
    t.key(Key::Right);
    EXPECT_TRUE(d.echoes("Speed 1")) << d.echo();
    EXPECT_FALSE(t.cursor_visible());
    t.key(Key::End);
    EXPECT_TRUE(d.echoes("Speed 10")) << d.echo();
    t.key(Key::Tab);
    t.key(Key::Down);
    t.key(Key::Down);
    t.key(Key::BackTab);
    t.key(Key::Left);
    EXPECT_TRUE(d.echoes("Speed 9")) << d.echo();
    d.click(show_button);
    EXPECT_TRUE(d.echoes("name=Ana map=E1M2")) << d.echo();
}

TEST(Forms, ClicksReachTheControlUnderThePointer) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    d.click(check_box);
    EXPECT_TRUE(d.echoes("Sound value 1")) << d.echo();
    d.click(check_box);
    EXPECT_TRUE(d.echoes("Sound value 0")) << d.echo();
    d.click(speed_right);
    EXPECT_TRUE(d.echoes("Speed 1")) << d.echo();
    d.click(level_down);
    EXPECT_TRUE(d.echoes("Level 2")) << d.echo();
    d.click(third_map);
    d.click(show_button);
    EXPECT_TRUE(d.echoes("name= map=E1M3")) << d.echo();
    // A click on the part of the Files window that shows brings it to the
    // front; a double click on a directory opens it.
    d.click(files_visible);
    EXPECT_TRUE(t.wait_until([&] { return d.title_active(files_title); })) << t.text();
    EXPECT_FALSE(d.title_active(gallery_title));
    t.double_click(sub_dir.row, sub_dir.col);
    EXPECT_TRUE(d.echoes("dir D:\\doom\\sub")) << d.echo();
    d.click(done_button);
    EXPECT_TRUE(t.wait_until([&] { return t.row(6).find("Files") == std::string::npos; }))
        << t.text();
    EXPECT_TRUE(t.wait_until([&] { return d.title_active(gallery_title); }));
}

// The wheel over a list moves its view by three entries a notch, and not
// its selection; over another control it leaves the list alone.
TEST(Forms, TheWheelScrollsTheListUnderThePointer) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    const auto shows = [&](const std::string& first) {
        return t.wait_until(
            [&] { return t.row(third_map.row - 2).find(first) != std::string::npos; });
    };
    d.click(third_map);
    ASSERT_TRUE(shows("E1M1")) << t.text();
    t.wheel(third_map.row, third_map.col, true);
    EXPECT_TRUE(shows("E1M4")) << t.text();
    EXPECT_NE(t.row(third_map.row).find("E1M6"), std::string::npos) << t.text();
    t.wheel(speed_right.row, speed_right.col - 2, true);  // the scroll bar's, not the list's
    t.wheel(third_map.row, third_map.col, true);
    EXPECT_TRUE(shows("E1M7")) << t.text();
    t.wheel(third_map.row, third_map.col, false);
    t.wheel(third_map.row, third_map.col, false);
    EXPECT_TRUE(shows("E1M1")) << t.text();
    // The selection stayed on the third map all along.
    d.click(show_button);
    EXPECT_TRUE(d.echoes("name= map=E1M3")) << d.echo();
}

TEST(Forms, F6BringsTheNextWindowToTheFront) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    t.key(Key::F6);
    EXPECT_TRUE(t.wait_until([&] { return d.title_active(files_title); })) << t.text();
    // In front, the Files window now covers the Gallery's right edge.
    EXPECT_NE(t.cell(10, 50).text, "\xe2\x95\x91");
    t.key(Key::ShiftF6);
    EXPECT_TRUE(t.wait_until([&] { return d.title_active(gallery_title); })) << t.text();
    EXPECT_EQ(t.cell(10, 50).text, "\xe2\x95\x91");
}

TEST(Forms, MessageBoxAnswersInsideTheHandler) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    d.click(ask_button);
    ASSERT_TRUE(t.wait_for_text("Proceed?")) << t.text();
    t.wait_quiet();
    // Access letters are underlined, the rest of a caption is not; the
    // hidden cursor stands on the focused button's caption and moves with
    // the focus.
    const At yes = find_cells(t, U"Yes"), no = find_cells(t, U"No");
    ASSERT_GE(yes.row, 0) << t.text();
    ASSERT_EQ(no.row, yes.row) << t.text();
    EXPECT_TRUE(t.cell(yes.row, yes.col).underline);
    EXPECT_FALSE(t.cell(yes.row, yes.col + 1).underline);
    EXPECT_TRUE(t.cell(no.row, no.col).underline);
    EXPECT_FALSE(t.cursor_visible());
    EXPECT_EQ(t.cursor(), std::make_pair(yes.row, yes.col));
    t.key(Key::Tab);
    EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(no.row, no.col); }))
        << t.cursor().first << "," << t.cursor().second;
    d.click(press_button);  // modal: the window behind gets nothing
    t.key(Key::Escape);
    EXPECT_TRUE(d.echoes("answer 2")) << d.echo();
    EXPECT_FALSE(t.contains("Proceed?"));
    d.click(ask_button);
    ASSERT_TRUE(t.wait_for_text("Proceed?"));
    t.key(Key::Enter);
    EXPECT_TRUE(d.echoes("answer 6")) << d.echo();
}

TEST(Forms, ResizeRedrawsAndATooSmallTerminalWaits) {
    Demo d;
    ASSERT_TRUE(d.ready()) << d.t().text();
    auto& t = d.t();
    d.click(check_box);
    ASSERT_TRUE(t.wait_for_text("[X] Sound"));
    t.resize(31, 100);  // the screen moves 3 rows down, 10 columns right
    EXPECT_TRUE(t.wait_until([&] { return t.cell(4, 11).text == "\xe2\x95\x94"; })) << t.text();
    t.wait_quiet();
    EXPECT_NE(t.row(11).find("[X] Sound"), std::string::npos) << t.row(11);
    t.click(3 + check_box.row, 10 + check_box.col);
    EXPECT_TRUE(d.echoes("Sound value 0")) << d.echo();
    t.resize(20, 60);
    EXPECT_TRUE(t.wait_for_text("Vorun needs a terminal of at least 80 x 24")) << t.text();
    EXPECT_FALSE(t.contains("Gallery"));
    t.resize(25, 80);
    EXPECT_TRUE(t.wait_for_text("Gallery")) << t.text();
    EXPECT_TRUE(t.wait_for_text("[ ] Sound"));
    EXPECT_FALSE(t.contains("Vorun needs"));
    d.click(check_box);
    EXPECT_TRUE(d.echoes("Sound value 1")) << d.echo();
}

TEST(Forms, EveryEndLeavesTheTerminalAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Demo&)> end;
        int status;
    };
    const std::vector<Case> cases = {
        {"Quit button", [](Demo& d) { d.click(quit_button); }, 0},
        {"SIGTERM", [](Demo& d) { d.t().signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP", [](Demo& d) { d.t().signal(SIGHUP); }, 128 + SIGHUP},
        {"Ctrl+C", [](Demo& d) { d.t().ctrl('c'); }, 128 + SIGINT},
        {"run-time error, then a key",
         [](Demo& d) {
             d.click(fail_button);
             ASSERT_TRUE(d.t().wait_for_text("Press any key to return to system")) << d.t().text();
             EXPECT_TRUE(d.t().contains("Illegal function call"));
             EXPECT_TRUE(d.t().alt_screen());
             d.t().type("x");
         },
         1},
        {"run-time error, then SIGTERM",
         [](Demo& d) {
             d.click(fail_button);
             ASSERT_TRUE(d.t().wait_for_text("Press any key to return to system")) << d.t().text();
             d.t().signal(SIGTERM);
         },
         128 + SIGTERM},
    };
    for (const auto& c : cases) {
        Demo d;
        ASSERT_TRUE(d.ready()) << c.name << "\n" << d.t().text();
        c.end(d);
        auto status = d.t().wait_exit();
        ASSERT_TRUE(status) << c.name;
        EXPECT_TRUE(status->exited) << c.name;
        EXPECT_EQ(status->code, c.status) << c.name;
        EXPECT_TRUE(d.t().terminal_restored()) << c.name;
        if (std::string(c.name).starts_with("run-time error")) {
            // The report stays in the user's terminal.
            EXPECT_TRUE(d.t().contains("Illegal function call")) << d.t().text();
            EXPECT_TRUE(d.t().contains("btnFail")) << d.t().text();
        }
    }
}

}  // namespace
