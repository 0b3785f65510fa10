// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/terminal.h"

#include <gtest/gtest.h>

namespace {

// Checks where dos::beep() and dos::terminal() lead with a terminal installed and with none. The
// recorder adds one letter per call, so a single string shows both the calls and their order.
class RecordingTerminal : public dos::Terminal {
  public:
    void release() override { events += 'r'; }
    void reclaim() override { events += 'c'; }
    void beep() override { events += 'b'; }
    std::string events;
};

TEST(Terminal, BeepGoesThroughTheInstalledTerminal) {
    RecordingTerminal t;
    dos::install_terminal(&t);
    testing::internal::CaptureStdout();
    dos::beep();
    dos::terminal().release();
    dos::terminal().reclaim();
    std::string out = testing::internal::GetCapturedStdout();
    // The installed pointer refers to a local, so it is withdrawn before t is destroyed.
    dos::install_terminal(nullptr);
    EXPECT_EQ(t.events, "brc");
    EXPECT_EQ(out, "");
}

TEST(Terminal, WithoutOneTheBellGoesToStandardOutput) {
    dos::install_terminal(nullptr);
    testing::internal::CaptureStdout();
    // Release and reclaim must work with nothing installed and add no output around the bell.
    dos::terminal().release();
    dos::beep();
    dos::terminal().reclaim();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a");
}

}  // namespace
