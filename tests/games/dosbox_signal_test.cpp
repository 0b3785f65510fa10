// SPDX-License-Identifier: GPL-2.0-or-later
// The interpreter while DOSBox runs, under signals and in a hostile /tmp: a
// "dosbox" on the PATH that waits stands in for DOSBox, so these run where
// DOSBox is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_run.h"
#include "harness/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using games_test::Scratch;
namespace fs = std::filesystem;

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A game directory with a DOS program, and a "dosbox" that notes where its
// configuration is, then waits until a signal comes: it notes the signal a
// moment later (so the interpreter must wait for it) and ends. With QUICK
// in the root it ends at once.
class DosboxStandIn : public testing::Test {
  protected:
    void SetUp() override {
        root.file("GAME/DOOM.EXE", "MZ");
        root.dir("home");
        root.dir("tmp");
        root.file("bin/dosbox",
                  "#!/bin/sh\n"
                  "[ \"$1\" = -version ] && exit 0\n"
                  "r='" + root.path() + "'\n"
                  "prev=\n"
                  "for a in \"$@\"; do [ \"$prev\" = -conf ] && printf '%s' \"$a\" >> \"$r/CONF.TXT\";"
                  " prev=$a; done\n"
                  "[ -e \"$r/QUICK\" ] && exit 0\n"
                  "got() { sleep 0.5; echo $1 > \"$r/SIGNAL.TXT\"; kill $sleeper; exit 0; }\n"
                  "trap 'got TERM' TERM\n"
                  "trap 'got HUP' HUP\n"
                  "trap 'got INT' INT\n"
                  "sleep 60 & sleeper=$!\n"
                  "echo $$ > \"$r/PID.TMP\" && mv \"$r/PID.TMP\" \"$r/PID.TXT\"\n"
                  "wait $sleeper\n",
                  0755);
    }

    games_test::Env env(games_test::Env extra = {}) const {
        extra["PATH"] = root / "bin:/usr/bin:/bin";
        return games_test::dosbox_env(root, extra);
    }

    pid_t start() {
        return games_test::start({VORUN_COMMAND, "/C", "DOOM -X"}, root / "GAME", env(),
                                 root / "OUT.TXT");
    }
    games_test::Run run() {
        return games_test::run_bounded({VORUN_COMMAND, "/C", "DOOM -X"}, root / "GAME", env());
    }
    bool dosbox_waits() {
        return wait_until([&] { return fs::exists(root / "PID.TXT"); });
    }
    std::string scratch_dir() const {
        std::string conf = games_test::read_file(root / "CONF.TXT").value_or("");
        return fs::path(conf).parent_path().string();
    }

    Scratch root;
};

struct SignalCase {
    const char* name;
    int sig;
    const char* noted;     // what the stand-in noted
    bool runtime_folder;   // XDG_RUNTIME_DIR set: the scratch folders go there
};

const SignalCase signal_cases[] = {
    {"Term", SIGTERM, "TERM\n", false},
    {"Hangup", SIGHUP, "HUP\n", true},
    {"InterruptSentToTheInterpreterAlone", SIGINT, "INT\n", false},
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class DosboxSignal : public DosboxStandIn, public testing::WithParamInterface<SignalCase> {};

TEST_P(DosboxSignal, PassedToDosboxThenTheScratchGoesAndTheInterpreterEndsByIt) {
    const SignalCase& c = GetParam();
    games_test::Env extra;
    if (c.runtime_folder) {
        root.dir("run");
        chmod((root / "run").c_str(), 0700);
    }
    pid_t pid = games_test::start({VORUN_COMMAND, "/C", "DOOM -X"}, root / "GAME",
                                  env(c.runtime_folder ? games_test::Env{{"XDG_RUNTIME_DIR", root / "run"}}
                                                       : games_test::Env{}),
                                  root / "OUT.TXT");
    ASSERT_TRUE(dosbox_waits()) << games_test::read_file(root / "OUT.TXT").value_or("");
    std::string scratch = scratch_dir();
    std::string folder = c.runtime_folder ? root / "run/vorun/"
                                          : root / "tmp/" + games_test::dosbox_scratch_folder();
    EXPECT_EQ(fs::path(scratch).parent_path() / "", fs::path(folder));
    EXPECT_TRUE(fs::is_directory(scratch));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    kill(pid, c.sig);
    games_test::Run run = games_test::finish(pid, root / "OUT.TXT", 30s);
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 128 + c.sig) << run.output;
    EXPECT_EQ(games_test::read_file(root / "SIGNAL.TXT"), c.noted)
        << "DOSBox was not given the signal, or not waited for";
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_TRUE(fs::is_empty(folder));
}

INSTANTIATE_TEST_SUITE_P(Signals, DosboxSignal, testing::ValuesIn(signal_cases),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                             return std::string(param.param.name);
                         });

// Closing the terminal: the hang-up goes to the session's leader, here the
// interpreter, and not to DOSBox.
TEST_F(DosboxStandIn, TerminalClosedIsAHangUp) {
    int terminal = -1;
    pid_t pid = games_test::start({VORUN_COMMAND, "/C", "DOOM -X"}, root / "GAME", env(),
                                  root / "OUT.TXT", &terminal);
    ASSERT_TRUE(dosbox_waits());
    std::string scratch = scratch_dir();
    close(terminal);
    games_test::Run run = games_test::finish(pid, root / "OUT.TXT", 30s);
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.status, 128 + SIGHUP) << run.output;
    EXPECT_EQ(games_test::read_file(root / "SIGNAL.TXT"), "HUP\n");
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(DosboxStandIn, FolderOfAKilledRunGoesOnceItsDosboxHasEnded) {
    pid_t pid = start();
    ASSERT_TRUE(dosbox_waits());
    std::string abandoned = scratch_dir();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(fs::is_directory(abandoned));

    // Its DOSBox still runs, with the folder's links mounted: the next run
    // leaves it alone.
    root.file("QUICK");
    fs::remove(root / "CONF.TXT");
    games_test::Run second = run();
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(fs::is_directory(abandoned));
    std::string second_scratch = scratch_dir();
    EXPECT_NE(second_scratch, abandoned);
    EXPECT_FALSE(fs::exists(second_scratch));

    kill(-pid, SIGKILL);  // the orphaned DOSBox and its sleep
    ASSERT_TRUE(wait_until([&] {
        int fd = open(abandoned.c_str(), O_RDONLY | O_DIRECTORY);
        bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) close(fd);
        return free;
    }));
    games_test::Run third = run();
    EXPECT_EQ(third.status, 0) << third.output;
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_EQ(games_test::entries_under(root / "tmp"),
              std::vector<std::string>{games_test::dosbox_scratch_folder()});
}

// The per-user folder in a /tmp that others can write: a name someone else
// made first is not used.
struct FolderCase {
    const char* name;
    bool link;       // a symbolic link to a folder of ours
    mode_t mode;     // else a folder with this mode
    bool other_user; // owned by someone else (only as root)
};

const FolderCase folder_cases[] = {
    {"SymbolicLink", true, 0700, false},
    {"OpenToOthers", false, 0777, false},
    {"SomeoneElses", false, 0700, true},
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class DosboxFolder : public DosboxStandIn, public testing::WithParamInterface<FolderCase> {};

TEST_P(DosboxFolder, NotPrivateIsRefused) {
    const FolderCase& c = GetParam();
    if (c.other_user && geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    std::string folder = root / "tmp/" + games_test::dosbox_scratch_folder();
    folder.pop_back();
    root.dir("elsewhere");
    chmod((root / "elsewhere").c_str(), 0700);
    if (c.link) {
        fs::create_symlink(root / "elsewhere", folder);
    } else {
        mkdir(folder.c_str(), c.mode);
        chmod(folder.c_str(), c.mode);
        if (c.other_user) {
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
    }
    games_test::Run refused = run();
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("is not a private folder of this user"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists(root / "CONF.TXT")) << "DOSBox was started";
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    if (!c.link) {
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, DosboxFolder, testing::ValuesIn(folder_cases),
                         [](const testing::TestParamInfo<FolderCase>& param) {
                             return std::string(param.param.name);
                         });

// vorun leading its session (as under xterm -e), Run Setup running a DOS
// SETUP.EXE in DOSBox through the interpreter, and the terminal closed: the
// hang-up reaches the interpreter and DOSBox, the scratch folder goes, and
// vorun ends by the hang-up within two seconds.
TEST_F(DosboxStandIn, TerminalClosedDuringRunSetupReachesDosboxThroughVorun) {
    root.file("GAME/SETUP.EXE", "MZ");
    harness::Options o;
    o.argv = {VORUN_BIN};
    o.cwd = root / "GAME";
    for (const auto& [name, value] : env()) o.env[name] = value;
    harness::PtyTerminal t(o);
    ASSERT_TRUE(t.wait_for_text("Finished")) << t.text();
    t.key(harness::Key::Enter);
    ASSERT_TRUE(t.wait_for_text("Startup Module")) << t.text();
    // Run Setup is the main window's last button but one in tab order.
    for (int i = 0; i < 5; ++i) t.key(harness::Key::Tab);
    t.key(harness::Key::Enter);
    ASSERT_TRUE(dosbox_waits()) << t.text();
    const std::string scratch = scratch_dir();
    ASSERT_TRUE(fs::is_directory(scratch));
    const auto start = std::chrono::steady_clock::now();
    t.hang_up();
    const auto status = t.wait_exit(5s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGHUP);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(games_test::read_file(root / "SIGNAL.TXT"), "HUP\n");
    EXPECT_FALSE(fs::exists(scratch));
}

}  // namespace
