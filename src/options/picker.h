// SPDX-License-Identifier: GPL-2.0-or-later
// What the file-picker windows (Addfile, Config) share: the directory list's
// and the drive list's change handlers, with the drive-not-ready recovery.
#pragma once

namespace options {

// The controls of one picker window, by name.
struct Picker {
    const char* form;
    const char* file_list;
    const char* dir_list;
    const char* drive_list;
    const char* path_label;  // holds the last directory reached without failure
};

// The path label and the file list follow the directory list. When the file
// list cannot follow, the window moves to the nearest place that can be read
// (see drive_change) and says so.
void directory_change(const Picker& picker);

// The directory list goes to the drive list's drive. A failure there asks
// "Disk drive not ready..." with Retry (try again) and Cancel (back to the
// drive of the last good directory, then try again).
//
// Cancel's own steps never ask again: a place they cannot read gives way to
// the nearest one that can (its parents up to the drive's root, then the
// working drive's current directory and its parents), the user is told once,
// and the drive list, directory list, path label and file list end on that
// one place.
void drive_change(const Picker& picker);

}  // namespace options
