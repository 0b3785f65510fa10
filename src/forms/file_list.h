// SPDX-License-Identifier: GPL-2.0-or-later
// A file list: the files of a directory that match a pattern, one of them
// selected by the user (or none).
//
// A new pattern, and the list's first directory, are read only when the
// entries are first needed (drawn, counted, selected): a window set up and
// given its pattern at start-up reads its directory once, when it is shown,
// however big the directory.
#pragma once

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

    std::string path_;
    std::string pattern_;
    mutable bool pending_ = true;  // the entries are still to be read
};

}  // namespace forms
