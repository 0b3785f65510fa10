// A file list: the files of a directory that match a pattern, one of them
// selected by the user (or none).
#pragma once

#include "forms/control.h"
#include "forms/list_view.h"

namespace forms {

class FileList : public Control {
  public:
    FileList(Form& form, const ControlDef& def);

    std::string path() const override;
    // Refreshes the list; errors as a directory list's path. No event.
    void set_path(std::string path) override;
    std::string pattern() const override;
    void set_pattern(std::string pattern) override;
    // The selected entry, "" when none.
    std::string filename() const override;
    int list_count() const override;
    std::string list(int index) const override;
    int list_index() const override;
    void set_list_index(int index) override;

    void draw(Canvas& canvas, bool focused) const override;
    bool key(const Input& in) override;
    void click(int row, int col, int clicks) override;

  private:
    void refresh(const std::string& path, const std::string& pattern);

    std::string path_;
    std::string pattern_;
    ListView view_;
};

}  // namespace forms
