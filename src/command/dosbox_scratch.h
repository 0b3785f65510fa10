// SPDX-License-Identifier: GPL-2.0-or-later
// The files of one DOSBox run: a scratch folder of its own, locked while the
// run lasts, and the configuration written into it.
#pragma once

#include <string>

#include "command/dosbox_plan.h"

namespace command {

// A folder of its own for one run's configuration and links, in the user's
// private folder ($XDG_RUNTIME_DIR/vorun, else ${TMPDIR:-/tmp}/vorun-UID),
// removed when the run ends. The folder stays locked for as long as the run
// or the DOSBox it starts (which inherits the lock) lives; folders whose runs
// were killed before they could remove their own are removed by the next run.
// Raises Refusal when the folder cannot be made.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& dir() const { return dir_; }

    // A symbolic link `name` in the folder to `target`; its path.
    std::string link(const std::string& name, const std::string& target);

  private:
    std::string dir_;
    int lock_fd_ = -1;
};

// Writes the configuration of the planned run into the scratch folder, with
// the plan's links, and gives its path. Raises Refusal when it cannot.
std::string write_config(Scratch& scratch, const DosboxPlan& plan);

}  // namespace command
