// SPDX-License-Identifier: GPL-2.0-or-later
// What a big directory costs the DOS view and the file pickers: a scratch
// directory of 100,000 files (one in ten a WAD, a few subdirectories) is
// listed with a pattern, opened in a picker's directory list with its file
// list following, and used as the working directory of a picker window that
// is loaded as at start-up and then shown.
//
// Each case reports the peak resident set of the process (maxrss_MB) after
// it has run, as a ceiling on what listing that directory costs in memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "dos/drives.h"
#include "forms/app.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/queue_backend.h"

namespace {

namespace fs = std::filesystem;
using forms::Kind;

constexpr int file_count = 100000;

// The scratch tree, made once per run: BIG holds the files, SMALL is the
// directory the picker comes from.
class Tree {
  public:
    Tree() {
        std::string templ = (fs::temp_directory_path() / "vorun-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        root_ = fs::canonical(templ).string();
        fs::create_directories(root_ + "/BIG");
        fs::create_directories(root_ + "/SMALL");
        for (int i = 0; i < 8; ++i) fs::create_directories(root_ + "/BIG/SUB" + std::to_string(i));
        char name[32];
        for (int i = 0; i < file_count; ++i) {
            std::snprintf(name, sizeof name, "/BIG/F%06d.%s", i, i % 10 == 0 ? "WAD" : "DAT");
            const int fd = open((root_ + name).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0) throw std::runtime_error("cannot make the scratch files");
            close(fd);
        }
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

const Tree& tree() {
    static Tree t;
    return t;
}

void report_memory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A window wired as the External WAD window is: the directory list's change
// moves the file list.
forms::FormDef picker() {
    return {
        .name = "Pick",
        .height = 18,
        .width = 45,
        .controls = {
            {.kind = Kind::FileList, .name = "file", .row = 2, .col = 3, .height = 11, .width = 18},
            {.kind = Kind::DriveList,
             .name = "drive",
             .row = 1,
             .col = 22,
             .height = 1,
             .width = 19,
             .tab_index = 1},
            {.kind = Kind::DirList,
             .name = "dir",
             .row = 2,
             .col = 22,
             .height = 11,
             .width = 19,
             .tab_index = 2,
             .change =
                 [] {
                     forms::control("Pick", "file").set_path(forms::control("Pick", "dir").path());
                 }},
        }};
}

// The files of the big directory that match *.WAD.
void BM_ListWithPattern(benchmark::State& state) {
    dos::Drives drives("C=" + tree().root(), tree().root());
    for (auto _ : state) {
        auto files = drives.files("C:\\BIG", "*.WAD");
        benchmark::DoNotOptimize(files);
        if (files.size() != file_count / 10) state.SkipWithError("wrong count");
    }
    report_memory(state);
}
BENCHMARK(BM_ListWithPattern)->Unit(benchmark::kMillisecond);

// Every file of the big directory (*.*): the sort of all of them.
void BM_ListEverything(benchmark::State& state) {
    dos::Drives drives("C=" + tree().root(), tree().root());
    for (auto _ : state) {
        auto files = drives.files("C:\\BIG", "*.*");
        benchmark::DoNotOptimize(files);
        if (files.size() != file_count) state.SkipWithError("wrong count");
    }
    report_memory(state);
}
BENCHMARK(BM_ListEverything)->Unit(benchmark::kMillisecond);

// Opening the big directory in the picker: the directory list reads its
// subdirectories, the file list its *.WAD files.
void BM_OpenInPicker(benchmark::State& state) {
    dos::Drives drives("C=" + tree().root(), tree().root() + "/SMALL");
    dos::Drives::install(&drives);
    {
        forms::QueueBackend backend;
        forms::App app(backend);
        app.define(picker());
        forms::Control& dir = forms::control("Pick", "dir");
        forms::Control& file = forms::control("Pick", "file");
        file.set_pattern("*.WAD");
        for (auto _ : state) {
            dir.set_path("C:\\BIG");
            if (file.list_count() != file_count / 10) state.SkipWithError("wrong count");
            state.PauseTiming();
            dir.set_path("C:\\SMALL");
            state.ResumeTiming();
        }
    }
    dos::Drives::install(nullptr);
    report_memory(state);
}
BENCHMARK(BM_OpenInPicker)->Unit(benchmark::kMillisecond);

// The picker loaded with the big directory as the working directory and its
// file list's pattern set to *.WAD, as the main window's load does at
// start-up; with `shown`, the window is then shown and drawn, as the Add PWAD
// button does, which reads both lists.
void load_in_picker(benchmark::State& state, bool shown) {
    dos::Drives drives("C=" + tree().root(), tree().root() + "/BIG");
    dos::Drives::install(&drives);
    for (auto _ : state) {
        forms::QueueBackend backend;
        forms::App app(backend);
        app.define(picker());
        forms::control("Pick", "file").set_pattern("*.WAD");
        if (shown) {
            forms::form("Pick").show();
            app.present();
            if (forms::control("Pick", "file").list_count() != file_count / 10 ||
                forms::control("Pick", "dir").list_count() != 2 + 8) {
                state.SkipWithError("wrong count");
            }
        }
    }
    dos::Drives::install(nullptr);
    report_memory(state);
}

void BM_StartUpInPicker(benchmark::State& state) {
    load_in_picker(state, false);
}
BENCHMARK(BM_StartUpInPicker)->Unit(benchmark::kMillisecond);

void BM_FirstShowInPicker(benchmark::State& state) {
    load_in_picker(state, true);
}
BENCHMARK(BM_FirstShowInPicker)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
