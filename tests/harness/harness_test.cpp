// SPDX-License-Identifier: GPL-2.0-or-later
// The harness itself, on small shell programs: what it reads off the screen,
// what it sends as keys, and what it says about the terminal afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <functional>

#include "harness/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using harness::Key;
using harness::PtyTerminal;

// The options are a copy whose argv is always replaced; the caller's other settings, such as cwd,
// env and utf8, are kept.
PtyTerminal shell(const std::string& script, harness::Options o = {}) {
    o.argv = {"/bin/sh", "-c", script};
    return PtyTerminal(o);
}

TEST(Harness, ReadsTextGlyphsAndDosColours) {
    // Blue on bright yellow is ANSI 44;93; the box corner is code page 850 201.
    auto t = shell(R"(printf '\033[44;93mHi\033[0m \342\225\224 plain'; sleep 5)");
    ASSERT_TRUE(t.wait_for_text("plain")) << t.text();
    auto h = t.cell(0, 0);
    EXPECT_EQ(h.text, "H");
    // Colours are numbered in DOS order, where red and blue swap bits: ANSI bright yellow is 11
    // (binary 1011) and becomes 14 (1110), and ANSI blue 4 becomes 1.
    EXPECT_EQ(h.fg, 14);
    EXPECT_EQ(h.bg, 1);
    // Column 5 is the "p" of "plain", printed after the reset, so it must not keep the colours of
    // "Hi".
    auto p = t.cell(0, 5);
    EXPECT_EQ(p.fg, harness::default_colour);
    EXPECT_EQ(p.bg, harness::default_colour);
    EXPECT_EQ(static_cast<unsigned char>(t.row_cp850(0)[3]), 201);
    // row() is UTF-8: three bytes for "Hi " and three for the corner, which is a single byte in
    // row_cp850().
    EXPECT_EQ(t.row(0).substr(0, 6), "Hi \xe2\x95\x94");
}

TEST(Harness, SendsKeysAsATerminalInApplicationModeDoes) {
    struct Case {
        std::function<void(PtyTerminal&)> send;
        std::string bytes;
    };
    // Application mode changes only the arrows, Home and End here, to ESC O. click(2, 5) counts
    // from 0 as row, column, while the mouse report counts from 1 with the column first, hence
    // 6;3, once for the press and once for the release.
    const std::vector<Case> cases = {
        {[](PtyTerminal& t) { t.key(Key::Up); }, "\033OA"},
        {[](PtyTerminal& t) { t.key(Key::Left); }, "\033OD"},
        {[](PtyTerminal& t) { t.key(Key::Home); }, "\033OH"},
        {[](PtyTerminal& t) { t.key(Key::End); }, "\033OF"},
        {[](PtyTerminal& t) { t.key(Key::PageUp); }, "\033[5~"},
        {[](PtyTerminal& t) { t.key(Key::Delete); }, "\033[3~"},
        {[](PtyTerminal& t) { t.key(Key::Tab); }, "\t"},
        {[](PtyTerminal& t) { t.key(Key::BackTab); }, "\033[Z"},
        {[](PtyTerminal& t) { t.key(Key::Enter); }, "\r"},
        {[](PtyTerminal& t) { t.key(Key::Escape); }, "\033"},
        {[](PtyTerminal& t) { t.key(Key::Backspace); }, "\x7f"},
        {[](PtyTerminal& t) { t.key(Key::F6); }, "\033[17~"},
        {[](PtyTerminal& t) { t.key(Key::ShiftF6); }, "\033[17;2~"},
        {[](PtyTerminal& t) { t.type("a\xc3\xa9"); }, "a\xc3\xa9"},
        {[](PtyTerminal& t) { t.alt('y'); }, "\033y"},
        {[](PtyTerminal& t) { t.ctrl('c'); }, "\x03"},
        {[](PtyTerminal& t) { t.click(2, 5); }, "\033[<0;6;3M\033[<0;6;3m"},
    };
    // The total length, 63 bytes, is given to dd as its count, so " end" appears only when that
    // many bytes have arrived.
    std::string expected;
    for (const auto& c : cases) expected += c.bytes;
    // Application cursor keys on, raw input; the bytes come back in hex.
    auto t = shell("printf '\\033[?1hready\\n'; stty raw -echo; dd bs=1 count=" +
                   std::to_string(expected.size()) +
                   " 2>/dev/null | od -An -v -tx1 | tr -d ' \\n'; echo ' end'; sleep 5");
    ASSERT_TRUE(t.wait_for_text("ready"));
    // "ready" is printed before stty runs, so this pause lets raw mode take effect. In line mode
    // the Ctrl-C byte would interrupt the script and "\r" would arrive as "\n".
    t.wait_quiet(100ms);
    for (const auto& c : cases) c.send(t);
    ASSERT_TRUE(t.wait_for_text(" end")) << t.text();
    std::string hex;
    char buf[3];
    for (char ch : expected) {
        // Without the cast a negative char would be widened and print as ffffffc3 instead of c3.
        // The buffer holds two digits and the final NUL.
        snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(ch));
        hex += buf;
    }
    std::string shown;
    // The 63 bytes make 126 digits, which fill row 1 and run on into row 2, so the rows are joined
    // and cut at the first space. Row 0 holds "ready".
    for (int r = 1; r < t.rows(); ++r) shown += t.row(r);
    EXPECT_EQ(shown.substr(0, shown.find(' ')), hex);
}

// A Latin-1 terminal: each byte above 127 written is one character, line
// drawing still works, and a typed accented letter is sent as its one byte.
TEST(Harness, LatinOneTerminal) {
    harness::Options o;
    o.utf8 = false;
    // Raw mode is set before "ready" is printed here, so no pause is needed before typing, but the
    // script must then send "\r\n" itself.
    auto t = shell(
        "stty raw -echo; printf '\\351\\244 \\033(0lq\\033(B ready\\r\\n'; dd bs=1 count=2 "
        "2>/dev/null | od -An -v -tx1 | tr -d ' \\n'; echo ' end'; sleep 5",
        o);
    ASSERT_TRUE(t.wait_for_text("ready")) << t.text();
    // Eleven UTF-8 bytes for five cells: 2 + 2 + 1 + 3 + 3.
    EXPECT_EQ(t.row(0).substr(0, 11), "\u00e9\u00a4 \u250c\u2500");
    t.type("a\u00e9");
    ASSERT_TRUE(t.wait_for_text(" end")) << t.text();
    // Had the letter been sent as UTF-8, the second of the two bytes read would be c3.
    EXPECT_EQ(t.row(1).substr(0, 4), "61e9") << t.text();
}

TEST(Harness, ResizeReachesTheProgram) {
    // A shell runs a trap only once its current command has ended, so the short sleeps let it
    // answer the resize quickly.
    auto t = shell(
        "trap 'echo size $(stty size)' WINCH; echo start $(stty size); "
        "while :; do sleep 0.05; done");
    // Seeing the start line also proves that the trap was set before the resize.
    ASSERT_TRUE(t.wait_for_text("start 25 80")) << t.text();
    t.resize(30, 100);
    EXPECT_TRUE(t.wait_for_text("size 30 100")) << t.text();
    EXPECT_EQ(t.rows(), 30);
    EXPECT_EQ(t.row(0).size(), 100u);
}

TEST(Harness, ReportsExitStatusAndTheTerminalsModes) {
    {
        // Left in the alternate screen, cursor hidden, no line input.
        auto t =
            shell("printf '\\033[?1049h\\033[?25l\\033[?1006;1000h'; stty -icanon -echo; exit 3");
        // The modes are read after the program has ended, as they tell what it left behind for the
        // user's shell.
        auto s = t.wait_exit();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->exited);
        EXPECT_EQ(s->code, 3);
        EXPECT_TRUE(t.alt_screen());
        EXPECT_FALSE(t.cursor_visible());
        EXPECT_TRUE(t.mouse_reports());
        EXPECT_TRUE(t.private_mode(1006));
        EXPECT_FALSE(t.line_mode());
        EXPECT_FALSE(t.terminal_restored());
    }
    {
        // The same modes are switched on and off again, so restored means the final state and not
        // that nothing was changed.
        auto t = shell("printf '\\033[?1049h\\033[?25l'; printf '\\033[?25h\\033[?1049l'; exit 0");
        auto s = t.wait_exit();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->code, 0);
        EXPECT_TRUE(t.terminal_restored());
    }
    {
        auto t = shell("sleep 30");
        t.signal(SIGTERM);
        auto s = t.wait_exit();
        ASSERT_TRUE(s);
        // For an end by a signal, exited is false and signal holds the number.
        EXPECT_FALSE(s->exited);
        EXPECT_EQ(s->signal, SIGTERM);
    }
}

TEST(Harness, GivesTheChildAKnownEnvironment) {
    // Set in the test's own process to show that they do not reach the child; ${LINES-none} prints
    // "none" only if the variable is unset.
    setenv("LINES", "5", 1);
    setenv("COLUMNS", "7", 1);
    setenv("LC_ALL", "POSIX", 1);
    harness::Options o;
    o.cwd = "/tmp";
    o.env["VORUN_PROBE"] = "yes";
    auto t = shell(
        "echo \"$TERM $LANG ${LINES-none} ${COLUMNS-none} ${LC_ALL-none} $VORUN_PROBE "
        "$(pwd) $(tty >/dev/null && echo tty)\"; sleep 5",
        o);
    // EXPECT and not ASSERT, so that a failure still goes on to the unsetenv() calls and later
    // tests in this process do not see these values.
    EXPECT_TRUE(t.wait_for_text("xterm-256color C.UTF-8 none none none yes /tmp tty")) << t.text();
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("LC_ALL");
}

TEST(Harness, RefusesAProgramThatCannotStart) {
    harness::Options o;
    o.argv = {"/nonexistent/program"};
    // The failure has to come from the constructor itself, not later as an exit status of the
    // child.
    EXPECT_THROW(PtyTerminal t(o), std::runtime_error);
}

}  // namespace
