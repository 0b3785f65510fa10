// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal backend in a real terminal emulator, through backend_probe:
// which Input each key, click and signal becomes, and what reaches the screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "harness/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using harness::Key;
using harness::PtyTerminal;

class Probe {
  public:
    explicit Probe(harness::Options o = {}) : t_(with_probe(std::move(o))) {
        ready_ = t_.wait_for_text("Probe");
    }
    PtyTerminal& t() { return t_; }
    bool ready() const { return ready_; }
    // Sends something and waits for the probe's report of it.
    bool expect(const std::function<void(PtyTerminal&)>& send, const std::string& report) {
        send(t_);
        std::string line = "#";
        line.append(std::to_string(++count_)).append(" ").append(report).append(" ");
        return t_.wait_for_text(line);
    }
    // A click: the press (the second of a double click: x2), then the release.
    bool expect_click(int row, int col, int clicks, int at_row, int at_col) {
        const std::string cell = std::to_string(at_row) + "," + std::to_string(at_col);
        const std::string press = "#" + std::to_string(count_ + 1) + " press " + cell + " x" +
                                  std::to_string(clicks) + " ";
        if (!expect([&](PtyTerminal& t) { t.click(row, col); }, "press " + cell + " x" +
                                                                   std::to_string(clicks)))
            return false;
        return expect([](PtyTerminal&) {}, "release " + cell) && t_.contains(press);
    }
    bool expect_click(int row, int col, int clicks = 1) {
        return expect_click(row, col, clicks, row, col);
    }
    std::string bottom() { return t_.row(t_.rows() - 2) + "\n" + t_.row(t_.rows() - 1); }
    // An input whose report the next one overwrites.
    void skip() { ++count_; }

  private:
    static harness::Options with_probe(harness::Options o) {
        o.argv = {BACKEND_PROBE};
        return o;
    }
    PtyTerminal t_;
    bool ready_ = false;
    int count_ = 0;
};

TEST(Backend, KeysBecomeInputs) {
    struct Case {
        std::function<void(PtyTerminal&)> send;
        std::string report;
    };
    auto key = [](Key k) { return [k](PtyTerminal& t) { t.key(k); }; };
    auto type = [](std::string s) { return [s](PtyTerminal& t) { t.type(s); }; };
    const std::vector<Case> cases = {
        {key(Key::Up), "key Up"},
        {key(Key::Down), "key Down"},
        {key(Key::Left), "key Left"},
        {key(Key::Right), "key Right"},
        {key(Key::Home), "key Home"},
        {key(Key::End), "key End"},
        {key(Key::PageUp), "key PageUp"},
        {key(Key::PageDown), "key PageDown"},
        {key(Key::Tab), "key Tab"},
        {key(Key::BackTab), "key BackTab"},
        {key(Key::Enter), "key Enter"},
        {key(Key::Backspace), "key Backspace"},
        {key(Key::Delete), "key Delete"},
        {key(Key::F6), "key F6"},
        {key(Key::ShiftF6), "key ShiftF6"},
        {key(Key::Escape), "key Escape"},
        // Sequences that terminals outside application mode send.
        {[](PtyTerminal& t) { t.send("\033[A"); }, "key Up"},
        {[](PtyTerminal& t) { t.send("\033[H"); }, "key Home"},
        {[](PtyTerminal& t) { t.send("\033[4~"); }, "key End"},
        {type("a"), "char 97"},
        {type("\xc3\xa9"), "char 130"},      // é
        {type("\xe2\x96\x91"), "char 176"},  // the light shade has a byte too
        {type("\xe2\x82\xac"), "char 0"},    // the euro sign has none
        {type("\xe4\xb8\xad"), "char 0"},    // nor has a CJK ideograph
        {[](PtyTerminal& t) { t.alt('y'); }, "char 121 alt"},
        {[](PtyTerminal& t) { t.alt('N'); }, "char 78 alt"},
    };
    Probe p;
    ASSERT_TRUE(p.ready()) << p.t().text();
    for (const auto& c : cases) {
        EXPECT_TRUE(p.expect(c.send, c.report)) << c.report << "\n" << p.bottom();
    }
}

TEST(Backend, EscapeAloneIsNotTakenForAlt) {
    // A terminal's Escape and a key pressed a moment later are two keys;
    // with the usual one-second escape delay they would come as Alt+y.
    Probe p;
    ASSERT_TRUE(p.ready());
    p.t().key(Key::Escape);
    p.t().pump(400ms);
    p.t().type("y");
    EXPECT_TRUE(p.t().wait_for_text("#2 char 121 ")) << p.bottom();
    EXPECT_TRUE(p.t().contains("#2 char 121 ")) << p.bottom();
    EXPECT_FALSE(p.t().contains("alt"));
}

TEST(Backend, PressesAndReleasesOnCells) {
    Probe p;
    ASSERT_TRUE(p.ready());
    EXPECT_TRUE(p.expect_click(5, 12)) << p.bottom();
    EXPECT_TRUE(p.expect_click(5, 13)) << p.bottom();  // another cell: no double
    EXPECT_TRUE(p.expect_click(5, 13, 2)) << p.bottom();
    EXPECT_TRUE(p.expect_click(5, 13)) << p.bottom();  // a third press starts again
    EXPECT_TRUE(p.expect_click(24, 79)) << p.bottom();
    // Pressed on one cell, released on another: both reported as they came;
    // the toolkit decides that it is no click.
    EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.send("\033[<0;3;4M"); }, "press 3,2 x1"));
    EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.send("\033[<0;9;7m"); }, "release 6,8"));
    // Reports that arrive in one read are each counted.
    p.skip();
    p.skip();
    p.skip();
    EXPECT_TRUE(
        p.expect([](PtyTerminal& t) { t.send("\033[<0;2;2M\033[<0;2;2m\033[<0;9;4M\033[<0;9;4m"); },
                 "release 3,8"))
        << p.bottom();
    EXPECT_TRUE(p.t().contains("press 3,8 x1")) << p.bottom();
    // A report split over two reads is one report, when the rest comes
    // within the time of a sequence.
    p.t().send("\033[<0;4;");
    p.t().pump(10ms);
    EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.send("2M"); }, "press 1,3 x1")) << p.bottom();
    // Other buttons and motion are not the left button; the wheel is itself.
    p.skip();
    EXPECT_TRUE(p.expect(
        [](PtyTerminal& t) {
            t.send("\033[<2;5;5M\033[<2;5;5m\033[<64;5;5M\033[<32;5;5M");
            t.type("k");
        },
        "char 107"))
        << p.bottom();
    EXPECT_TRUE(p.t().contains(" wheel 4,4 -1 ")) << p.bottom();
}

// The probe's screen: blue shaded desktop, a grey window with a double frame
// and a cyan title bar, yellow on red, bright white on bright green.
struct Expected {
    int row, col;
    const char* text;
    int fg, bg;
};
const Expected probe_cells[] = {
    {0, 0, "\xe2\x96\x91", 7, 1},   // light shade
    {2, 10, "\xe2\x95\x94", 0, 7},  // double top left corner
    {8, 25, "\xe2\x95\x90", 0, 7},  // double horizontal
    {5, 40, "\xe2\x95\x91", 0, 7},  // double vertical
    {2, 20, "P", 15, 3},            // title bar
    {4, 12, "W", 14, 4},
    {6, 12, "B", 15, 10},
    {6, 20, "\xe2\x96\x88", 12, 0},  // full block
    {9, 12, "S", 8, 0},              // shadow
    {4, 30, "K", 15, 7},
};

TEST(Backend, GlyphsAndSixteenColours) {
    for (const char* lang : {"C.UTF-8"}) {
        harness::Options o;
        o.env["LANG"] = lang;
        Probe p(o);
        ASSERT_TRUE(p.ready()) << lang << "\n" << p.t().text();
        p.t().wait_quiet();
        for (const auto& e : probe_cells) {
            auto cell = p.t().cell(e.row, e.col);
            EXPECT_EQ(cell.text, e.text) << lang << " " << e.row << "," << e.col;
            EXPECT_EQ(cell.fg, e.fg) << lang << " " << e.row << "," << e.col;
            EXPECT_EQ(cell.bg, e.bg) << lang << " " << e.row << "," << e.col;
        }
        EXPECT_FALSE(p.t().cursor_visible());
    }
}

// Without a UTF-8 locale the program writes in the locale's own encoding:
// in the C locale nothing but ASCII, the frames and shades through the
// terminal's line-drawing set where it has them, an ASCII stand-in where not.
TEST(Backend, CLocaleWritesNoByteAboveAscii) {
    struct Case {
        const char* term;
        const char* single_tl;  // what the emulator shows
        const char* single_h;
        const char* single_v;
        const char* shade;
        const char* double_tl;  // and the double frame's
        const char* double_h;
        const char* double_v;
    };
    const Case cases[] = {
        // xterm's line drawing (ESC ( 0) reads back as the box characters;
        // it has no double lines, whose frame is drawn with its single ones.
        {"xterm", "\xe2\x94\x8c", "\xe2\x94\x80", "\xe2\x94\x82", "\xe2\x96\x92", "\xe2\x94\x8c",
         "\xe2\x94\x80", "\xe2\x94\x82"},
        // No line-drawing set at all: the stand-in throughout, double frames
        // apart from single ones.
        {"xterm-r5", "+", "-", "|", ":", "#", "=", "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        harness::Options o;
        o.env["LANG"] = "C";
        o.env["TERM"] = c.term;
        o.utf8 = false;
        Probe p(o);
        ASSERT_TRUE(p.ready()) << p.t().text();
        p.t().wait_quiet();
        for (unsigned char b : p.t().output()) {
            ASSERT_LT(b, 0x80) << "a byte above ASCII in the C locale";
        }
        EXPECT_EQ(p.t().cell(11, 10).text, c.single_tl);
        EXPECT_EQ(p.t().cell(11, 15).text, c.single_h);
        EXPECT_EQ(p.t().cell(12, 10).text, c.single_v);
        EXPECT_EQ(p.t().cell(0, 0).text, c.shade);  // the desktop
        EXPECT_EQ(p.t().cell(2, 10).text, c.double_tl);
        EXPECT_EQ(p.t().cell(8, 25).text, c.double_h);
        EXPECT_EQ(p.t().cell(5, 40).text, c.double_v);
        // A full block is a blank in reverse video; accented letters and
        // other characters that ASCII lacks are '?'.
        EXPECT_EQ(p.t().cell(6, 20).text, " ");
        EXPECT_TRUE(p.t().cell(6, 20).reverse);
        EXPECT_EQ(p.t().cell(4, 12).text, "W");
        // Typed in the same encoding: ASCII comes through.
        EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.type("a"); }, "char 97")) << p.bottom();
    }
}

// 80 x 24, a terminal's usual default: screen rows 1 to 24 fill it (row 0
// holds only the desktop), and mouse rows follow.
TEST(Backend, TwentyFourRowsShowRowsOneToTwentyFour) {
    harness::Options o;
    o.rows = 24;
    Probe p(o);
    ASSERT_TRUE(p.ready()) << p.t().text();
    p.t().wait_quiet();
    EXPECT_FALSE(p.t().contains("Vorun needs"));
    EXPECT_EQ(p.t().cell(1, 10).text, "\xe2\x95\x94");  // screen row 2
    EXPECT_EQ(p.t().cell(1, 20).text, "P");
    EXPECT_TRUE(p.expect_click(4, 12, 1, 5, 12)) << p.bottom();
    EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.type("a"); }, "char 97"));
    EXPECT_TRUE(p.t().row(23).find("char 97") != std::string::npos) << p.bottom();
}

// Bytes that are no character in the locale (a Latin-1 'e' acute on a UTF-8
// terminal), each in a read of its own, are dropped: the program goes on.
TEST(Backend, StrayBytesAreDropped) {
    Probe p;
    ASSERT_TRUE(p.ready());
    for (int i = 0; i < 4; ++i) {
        p.t().send("\xe9");
        p.t().pump(60ms);
    }
    EXPECT_FALSE(p.t().wait_exit(300ms)) << "ended by stray bytes";
    p.t().type("j");
    p.t().type("k");
    EXPECT_TRUE(p.t().wait_for_text("char 107 ")) << p.bottom();
    EXPECT_FALSE(p.t().wait_exit(100ms));
}

TEST(Backend, EightColourTerminalUsesBoldAndDarkTwins) {
    harness::Options o;
    o.env["TERM"] = "xterm";
    Probe p(o);
    ASSERT_TRUE(p.ready()) << p.t().text();
    p.t().wait_quiet();
    for (const auto& e : probe_cells) {
        if ((e.fg & 7) == (e.bg & 7)) continue;  // below
        auto cell = p.t().cell(e.row, e.col);
        EXPECT_EQ(cell.text, e.text) << e.row << "," << e.col;
        EXPECT_EQ(cell.fg, e.fg & 7) << e.row << "," << e.col;
        EXPECT_EQ(cell.bg, e.bg & 7) << e.row << "," << e.col;
        EXPECT_EQ(cell.bold, e.fg >= 8) << e.row << "," << e.col;
    }
    // A bright colour on its own dark twin would fold to one colour on itself
    // and vanish: it is drawn in the contrasting colour instead.
    auto shadow = p.t().cell(9, 12);
    EXPECT_EQ(shadow.fg, 7);
    EXPECT_EQ(shadow.bg, 0);
    auto key = p.t().cell(4, 30);
    EXPECT_EQ(key.fg, 0);
    EXPECT_EQ(key.bg, 7);
}

TEST(Backend, LargerTerminalCentresTheScreenAndResizeRedraws) {
    harness::Options o;
    o.rows = 31;
    o.cols = 100;
    Probe p(o);
    ASSERT_TRUE(p.ready());
    p.t().wait_quiet();
    // 3 rows above, 10 columns to the left; the rest in the desktop's colour.
    EXPECT_EQ(p.t().cell(3 + 2, 10 + 10).text, "\xe2\x95\x94");
    EXPECT_EQ(p.t().cell(0, 0).bg, 1);
    EXPECT_EQ(p.t().cell(30, 99).bg, 1);
    EXPECT_TRUE(p.expect_click(3 + 5, 10 + 12, 1, 5, 12)) << p.bottom();
    // A press beside the screen is nobody's; its release only ends it.
    EXPECT_TRUE(p.expect(
        [](PtyTerminal& t) {
            t.click(0, 0);
            t.type("k");
        },
        "release -1,-1"));
    EXPECT_TRUE(p.expect([](PtyTerminal&) {}, "char 107"));
    p.t().resize(25, 80);
    ASSERT_TRUE(p.t().wait_until([&] { return p.t().cell(2, 10).text == "\xe2\x95\x94"; }))
        << p.t().text();
    p.t().wait_quiet();
    EXPECT_EQ(p.t().cell(2, 20).text, "P");
    EXPECT_EQ(p.t().cell(2, 20).bg, 3);
    EXPECT_TRUE(p.expect_click(5, 12)) << p.bottom();
}

TEST(Backend, SmallTerminalShowsANoticeUntilEnlarged) {
    Probe p;
    ASSERT_TRUE(p.ready());
    p.t().resize(23, 80);
    EXPECT_TRUE(
        p.t().wait_for_text("Vorun needs a terminal of at least 80 x 24; this one is 80 x 23."))
        << p.t().text();
    p.t().resize(20, 70);
    EXPECT_TRUE(
        p.t().wait_for_text("Vorun needs a terminal of at least 80 x 24; this one is 70 x 20."))
        << p.t().text();
    EXPECT_FALSE(p.t().contains("Probe"));
    // Nothing can be seen meanwhile, so keys and clicks would act blind:
    // they are dropped.
    p.t().click(1, 1);
    p.t().type("k");
    p.t().resize(10, 30);  // narrower than the notice: broken at blanks, "30 x 10" kept together
    EXPECT_TRUE(p.t().wait_for_text("30 x 10.")) << p.t().text();
    EXPECT_EQ(p.t().row(0), "Vorun needs a terminal of at  ");
    EXPECT_EQ(p.t().row(1), "least 80 x 24; this one is    ");
    p.t().resize(25, 80);
    ASSERT_TRUE(p.t().wait_for_text("Probe")) << p.t().text();
    p.t().type("j");
    EXPECT_TRUE(p.t().wait_for_text("#1 char 106 ")) << p.t().text();
    EXPECT_TRUE(p.t().contains("Probe"));
    EXPECT_FALSE(p.t().contains("Vorun needs"));
    EXPECT_EQ(p.t().cell(2, 10).text, "\xe2\x95\x94");
}

// A size that curses cannot hold counts as too small: the notice, and the
// screen back once the size is one it can.
TEST(Backend, ASizeTooLargeToHoldIsTooSmall) {
    Probe p;
    ASSERT_TRUE(p.ready());
    p.t().announce_size(65535, 65535);
    EXPECT_TRUE(p.t().wait_for_text("this one is")) << p.t().text();
    EXPECT_FALSE(p.t().wait_exit(200ms)) << "ended by the size";
    p.t().announce_size(25, 80);
    ASSERT_TRUE(p.t().wait_for_text("Probe")) << p.t().text();
    EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.type("j"); }, "char 106")) << p.bottom();
}

TEST(Backend, TerminalsWithoutCursorAddressingOrAlternateScreen) {
    {
        harness::Options o;
        o.argv = {BACKEND_PROBE};
        o.env["TERM"] = "dumb";
        PtyTerminal t(o);
        auto status = t.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        EXPECT_TRUE(t.contains("cannot move the cursor")) << t.text();
        EXPECT_FALSE(t.alt_screen());
    }
    {
        harness::Options o;
        o.argv = {BACKEND_PROBE};
        o.env["TERM"] = "no-such-terminal";
        PtyTerminal t(o);
        auto status = t.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        EXPECT_TRUE(t.contains("cannot drive this terminal (TERM=no-such-terminal)")) << t.text();
    }
    {
        // No alternate screen to leave: the picture is wiped at the end.
        harness::Options o;
        o.env["TERM"] = "vt100";
        Probe p(o);
        ASSERT_TRUE(p.ready()) << p.t().text();
        p.t().type("Q");
        ASSERT_TRUE(p.t().wait_exit());
        EXPECT_FALSE(p.t().contains("Probe")) << p.t().text();
    }
}

TEST(Backend, CursorWhereTheScreenAsksAndTheBell) {
    Probe p;
    ASSERT_TRUE(p.ready());
    EXPECT_FALSE(p.t().cursor_visible());
    ASSERT_TRUE(p.expect([](PtyTerminal& t) { t.type("C"); }, "char 67"));
    p.t().wait_quiet();
    EXPECT_TRUE(p.t().cursor_visible());
    EXPECT_EQ(p.t().cursor(), std::make_pair(10, 20));
    EXPECT_EQ(p.t().bells(), 0);
    ASSERT_TRUE(p.expect([](PtyTerminal& t) { t.type("B"); }, "char 66"));
    EXPECT_TRUE(p.t().wait_until([&] { return p.t().bells() == 1; }));
}

TEST(Backend, LendsTheTerminalToAChildAndTakesItBack) {
    Probe p;
    ASSERT_TRUE(p.ready());
    p.t().type("R");
    ASSERT_TRUE(p.t().wait_for_text("child-was-here")) << p.t().text();
    // The backend's own descriptor of the terminal is closed in the child.
    EXPECT_TRUE(p.t().wait_for_text("tty-fds=0")) << p.t().text();
    EXPECT_FALSE(p.t().alt_screen());
    EXPECT_TRUE(p.t().line_mode());
    // Back: the probe reports the R once the terminal is its own again.
    ASSERT_TRUE(p.expect([](PtyTerminal&) {}, "char 82")) << p.t().text();
    EXPECT_TRUE(p.t().alt_screen());
    EXPECT_TRUE(p.t().contains("Probe"));
    EXPECT_TRUE(p.t().mouse_reports());
    EXPECT_TRUE(p.expect([](PtyTerminal& t) { t.key(Key::Up); }, "key Up"));
    EXPECT_TRUE(p.expect_click(3, 4)) << p.bottom();
}

TEST(Backend, EveryEndRestoresTheTerminal) {
    struct Case {
        const char* name;
        std::function<void(PtyTerminal&)> end;
        bool exited;
        int code_or_signal;
    };
    const std::vector<Case> cases = {
        {"SIGTERM", [](PtyTerminal& t) { t.signal(SIGTERM); }, true, 128 + SIGTERM},
        {"SIGHUP", [](PtyTerminal& t) { t.signal(SIGHUP); }, true, 128 + SIGHUP},
        {"SIGINT", [](PtyTerminal& t) { t.signal(SIGINT); }, true, 128 + SIGINT},
        // Signals whose default ends the process: restored, then killed by them.
        {"SIGUSR1", [](PtyTerminal& t) { t.signal(SIGUSR1); }, false, SIGUSR1},
        {"SIGALRM", [](PtyTerminal& t) { t.signal(SIGALRM); }, false, SIGALRM},
        {"SIGPIPE", [](PtyTerminal& t) { t.signal(SIGPIPE); }, false, SIGPIPE},
        {"SIGXCPU", [](PtyTerminal& t) { t.signal(SIGXCPU); }, false, SIGXCPU},
        {"Ctrl+C", [](PtyTerminal& t) { t.ctrl('c'); }, true, 128 + SIGINT},
        {"SIGTERM while a child has the terminal",
         [](PtyTerminal& t) {
             t.type("R");
             ASSERT_TRUE(t.wait_for_text("child-was-here"));
             t.signal(SIGTERM);
         },
         true, 128 + SIGTERM},
        {"close", [](PtyTerminal& t) { t.type("Q"); }, true, 0},
        {"exit without close", [](PtyTerminal& t) { t.type("E"); }, true, 5},
        {"uncaught exception", [](PtyTerminal& t) { t.type("X"); }, false, SIGABRT},
        {"crash", [](PtyTerminal& t) { t.type("S"); }, false, SIGSEGV},
    };
    for (const auto& c : cases) {
        Probe p;
        ASSERT_TRUE(p.ready()) << c.name;
        p.t().wait_quiet(50ms);
        ASSERT_TRUE(p.t().alt_screen()) << c.name;
        c.end(p.t());
        auto status = p.t().wait_exit();
        ASSERT_TRUE(status) << c.name;
        if (c.exited) {
            EXPECT_TRUE(status->exited) << c.name;
            EXPECT_EQ(status->code, c.code_or_signal) << c.name;
        } else {
            // Killed by the signal; under a sanitizer, its handler reports
            // the fault and exits non-zero instead.
            EXPECT_TRUE(status->exited ? status->code != 0 : status->signal == c.code_or_signal)
                << c.name << " exited " << status->exited << " code " << status->code << " signal "
                << status->signal;
        }
        EXPECT_TRUE(p.t().terminal_restored())
            << c.name << " alt " << p.t().alt_screen() << " cursor " << p.t().cursor_visible()
            << " mouse " << p.t().mouse_reports() << " line " << p.t().line_mode();
        if (c.exited && c.code_or_signal > 128) {
            EXPECT_TRUE(
                p.t().contains("probe ended by signal " + std::to_string(c.code_or_signal - 128)))
                << c.name << "\n"
                << p.t().text();
        }
    }
}

}  // namespace
