// SPDX-License-Identifier: GPL-2.0-or-later
// vorun in an ISO-8859 locale on a terminal of that charset: what it writes
// and what it reads are in the locale's encoding, not in UTF-8. The locales
// are built into a scratch folder with localedef and found through LOCPATH,
// since a machine need not have any but C and C.UTF-8.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "session.h"

namespace launcher_test {
namespace {

// The locale en_US.<charset> built for this test, or why it cannot be.
class BuiltLocale {
  public:
    explicit BuiltLocale(const std::string& charset) : name_("en_US." + charset) {
        const std::string i18n = "/usr/share/i18n";
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
            why_not_ = "localedef is missing (Debian package locales)";
            return;
        }
        if (!fs::exists(i18n + "/locales/en_US") ||
            (!fs::exists(i18n + "/charmaps/" + charset + ".gz") &&
             !fs::exists(i18n + "/charmaps/" + charset))) {
            why_not_ = "the i18n sources of en_US or " + charset + " are missing in " + i18n;
            return;
        }
        // Status 1 means warnings; the locale is there all the same.
        const std::string build = "localedef -i en_US -f " + charset + " " + (scratch_ / name_) +
                                  " </dev/null >/dev/null 2>&1";
        const int status = std::system(build.c_str());
        if (!fs::exists(scratch_ / (name_ + "/LC_CTYPE"))) {
            why_not_ = "localedef failed (status " + std::to_string(status) + ")";
            return;
        }
        // The C library must take it for a program: its character set then
        // names the charset.
        const std::string check =
            "LOCPATH=" + scratch_.path() + " LC_ALL=" + name_ + " locale charmap 2>/dev/null";
        std::string charmap;
        if (std::FILE* p = popen(check.c_str(), "r")) {
            char buf[64];
            while (std::fgets(buf, sizeof buf, p)) charmap += buf;
            pclose(p);
        }
        if (charmap != charset + "\n") why_not_ = "the built locale says '" + charmap + "'";
    }

    const std::string& why_not() const { return why_not_; }
    std::map<std::string, std::optional<std::string>> env() const {
        return {{"LOCPATH", scratch_.path()}, {"LANG", name_}, {"TERM", "xterm"}};
    }

  private:
    test_tools::Scratch scratch_{"vorun-locale"};
    std::string name_;
    std::string why_not_;
};

struct LocaleCase {
    const char* charset;
    const char* odd_file;      // how the file "\u00a4.LMP" is listed
    const char* echo;          // the text box after typing the bytes "d", E9, A4, "mo.lmp"
    int bells;                 // while typing
    std::string line;          // handed to the interpreter, in UTF-8
    std::set<int> high_bytes;  // every byte above 127 written
};
// Named in test listings by its charset alone.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.charset;
}

class E2eLocale : public testing::TestWithParam<LocaleCase> {};

// The Record window lists host files (UTF-8 names) and takes a typed name.
// Written: frames and the desktop in the terminal's line-drawing set, the
// accented letters as the locale's one byte each, a character that the
// charset lacks as the stand-in, and never a UTF-8 sequence. Read: the
// typed bytes in the locale's charset, where 0xA4 is the currency sign
// (code page 850 has it) in ISO-8859-1 and the euro sign (which code page
// 850 lacks: refused with a beep) in ISO-8859-15.
TEST_P(E2eLocale, WritesAndReadsTheLocalesCharset) {
    const LocaleCase& c = GetParam();
    BuiltLocale locale(c.charset);
    if (!locale.why_not().empty())
        GTEST_SKIP() << "no " << c.charset << " locale: " << locale.why_not();
    GameTree tree;
    tree.file("DOOM/OLD.LMP");
    tree.file("DOOM/\u00c9T\u00c9.LMP");
    tree.file("DOOM/\u00a4.LMP");
    Vorun v(tree, {.env = locale.env(), .utf8 = false});
    ASSERT_TRUE(v.past_about());
    v.press("Vorun", "Command3");
    ASSERT_TRUE(v.shown(options_window));
    v.toggle("Form1", "rRecord");
    ASSERT_TRUE(v.shown(record_window));
    EXPECT_GE(v.wait_in(record_window, "\u2502OLD.LMP").first, 0) << v.screen();
    EXPECT_GE(v.wait_in(record_window, "\u2502\u00c9T\u00c9.LMP").first, 0) << v.screen();
    EXPECT_GE(v.wait_in(record_window, std::string("\u2502") + c.odd_file).first, 0) << v.screen();
    EXPECT_EQ(v.t().cell(0, 0).text, "\u2592") << "the desktop's shade";

    v.t().key(Key::End);
    v.keys(Key::Backspace, 5);
    v.t().send("d\xe9\xa4mo.lmp");
    EXPECT_GE(v.wait_in(record_window, c.echo).first, 0) << v.screen();
    v.t().wait_quiet();
    EXPECT_EQ(v.t().bells(), c.bells);
    std::set<int> high;
    for (unsigned char b : v.t().output()) {
        if (b >= 0x80) high.insert(b);
    }
    EXPECT_EQ(high, c.high_bytes);

    v.press("Record", "recordfinish");
    ASSERT_TRUE(v.t().wait_for_no_text("Record Demo")) << v.screen();
    v.press("Form1", "Finishoption");
    ASSERT_TRUE(v.t().wait_for_no_text("-Nomonsters")) << v.screen();
    auto status = v.run_doom();
    ASSERT_TRUE(status) << v.screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(quoted(v.game_line()), quoted(c.line));
}

const LocaleCase charsets[] = {
    {"ISO-8859-1",
     "\u00a4.LMP",
     "\u2502d\u00e9\u00a4mo.lmp ",
     0,
     "DOOM  -DEVPARM -RECORD D\u00c9\u00a4MO ",
     {0xa4, 0xc9, 0xe9}},
    {"ISO-8859-15",
     "?.LMP",
     "\u2502d\u00e9mo.lmp ",
     1,
     "DOOM  -DEVPARM -RECORD D\u00c9MO ",
     {0xc9, 0xe9}},
};
INSTANTIATE_TEST_SUITE_P(Charsets, E2eLocale, testing::ValuesIn(charsets),
                         [](const testing::TestParamInfo<LocaleCase>& i) {
                             std::string name = i.param.charset;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace launcher_test
