// A folder picker in one list: the path from the drive's root down to the
// current folder, then the folders inside it, indented as a tree. A double
// click (or Enter) on an item makes it the current folder; a drive box bound to
// the list puts the list at the root of the chosen drive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ListControls.h"
#include "StdControls.h"

class DirectoryList {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id);
    // Shows folder (with or without a trailing backslash) and runs onChange.
    void SetDirectory(const std::string& folder);
    const std::string& Directory() const { return directory_; }
    std::function<void()> onChange;
    ui::ListBox& Box() { return box_; }

private:
    void Open(int index);
    ui::ListBox box_;
    std::string directory_;          // without a trailing backslash, except a root
    std::vector<std::string> paths_;  // the folder of each item
};

class DriveBox {
public:
    bool Create(HWND parent, int x, int y, int w, int h, int id, DirectoryList& list);
    // Selects the drive of folder without moving the list.
    void SelectDriveOf(const std::string& folder);
    ui::ComboBox& Box() { return box_; }

private:
    ui::ComboBox box_;
    std::vector<std::string> roots_;
    DirectoryList* list_ = nullptr;
};
