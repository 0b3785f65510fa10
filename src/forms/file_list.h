// SPDX-License-Identifier: GPL-2.0-or-later
// A file list: the files of a directory that match a pattern, one of them
// selected by the user (or none).
//
// A new pattern, and the list's first directory, are read only when the
// entries are first needed (drawn, counted, selected): a window set up and
// given its pattern at start-up reads its directory once, when it is shown,
// however big the directory.
//
// A list whose names go on a command line bare, with no directory before
// them (ControlDef::bare_names), offers no name beginning with "-" or "@":
// the program would read it as a switch or a response file.
#pragma once

#include <string>
#include <vector>

#include "forms/list_control.h"

namespace forms {

class FileList : public ListControl {
  public:
    FileList(Form& form, const ControlDef& def);

    std::string path() const override;
    // Refreshes the list; errors as a directory list's path. No event.
    void set_path(std::string path) override;
    std::string pattern() const override;
    void set_pattern(std::string pattern) override;
    // The selected entry, "" when none.
    std::string filename() const override;

  private:
    void fill() const override;
    void refresh(const std::string& path, const std::string& pattern);
    // The files of a directory that the list offers.
    std::vector<std::string> offered(const std::string& path, const std::string& pattern) const;

    std::string path_;
    std::string pattern_;
    mutable bool pending_ = true;  // the entries are still to be read
};

}  // namespace forms
