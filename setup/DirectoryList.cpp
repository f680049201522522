/*
 * Fills the setup's folder picker and its drive box. SetDirectory normalizes a folder and lists
 * each step from the drive root down with growing indent. It then lists the sorted subfolders one
 * level deeper. paths_ keeps the full folder of every row, so a double click reopens that row
 * through Open. DriveBox lists the logical drives and, on a selection, points its bound
 * DirectoryList at that drive's root.
 */
#include "DirectoryList.h"

#include <windows.h>

#include <algorithm>

namespace {

// Direct subfolders of folder, sorted case-insensitively, without "." and ".."; a folder that
// cannot be listed gives an empty list.
std::vector<std::string> SubFolders(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA d{};
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
    HANDLE h = FindFirstFileA((pattern + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = d.cFileName;
        if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &d));
    FindClose(h);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

std::string Indent(size_t depth) { return std::string(depth * 3, ' '); }

}  // namespace

bool DirectoryList::Create(HWND parent, int x, int y, int w, int h, int id) {
    if (!box_.Create(parent, x, y, w, h, id)) return false;
    box_.onDblClick = [this] { Open(box_.ItemIndex()); };
    return true;
}

void DirectoryList::SetDirectory(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 3 && f.back() == '\\') f.pop_back();
    if (f.size() == 2 && f[1] == ':') f += '\\';
    directory_ = f;
    box_.Clear();
    paths_.clear();
    // The steps from the root down.
    size_t depth = 0, start = 0;
    std::string path;
    while (start < f.size()) {
        size_t end = f.find('\\', start);
        if (end == std::string::npos) end = f.size();
        const std::string step = f.substr(start, end - start);
        // Builds the running path. The first step "C:" gives "C:\"; then "Dir" gives "C:\Dir",
        // with no extra backslash because the root already ends in one; then "Sub" gives
        // "C:\Dir\Sub".
        path = path.empty() ? step + "\\" : (path.back() == '\\' ? path + step : path + "\\" + step);
        if (!step.empty()) {
            // The root row shows its backslash ("C:\"), deeper rows the bare name, each three
            // spaces further in.
            box_.AddItem(Indent(depth++) + (paths_.empty() ? step + "\\" : step));
            paths_.push_back(path);
        }
        start = end + 1;
    }
    // The last step row is the folder itself and becomes the selection; an empty folder yields no
    // rows and -1.
    const int current = static_cast<int>(paths_.size()) - 1;
    for (const std::string& name : SubFolders(f)) {
        box_.AddItem(Indent(depth) + name);
        paths_.push_back((f.back() == '\\' ? f : f + "\\") + name);
    }
    box_.SetItemIndex(current);
    // onChange fires on every call, including those made by a double click or a drive choice.
    if (onChange) onChange();
}

void DirectoryList::Open(int index) {
    // Indices outside the rows, such as -1 when nothing is selected, are ignored.
    if (index < 0 || index >= static_cast<int>(paths_.size())) return;
    SetDirectory(paths_[static_cast<size_t>(index)]);
}

bool DriveBox::Create(HWND parent, int x, int y, int w, int h, int id, DirectoryList& list) {
    list_ = &list;
    if (!box_.Create(parent, x, y, w, h, id, false, 12)) return false;
    char buffer[512] = {};
    // The buffer receives roots like "C:\", each ended by a null, with an empty string after the
    // last; n is the count of characters written.
    const DWORD n = GetLogicalDriveStringsA(sizeof buffer - 1, buffer);
    for (const char* p = buffer; p < buffer + n && *p; p += lstrlenA(p) + 1) {
        const std::string root = p;
        char label[MAX_PATH] = {};
        const UINT type = GetDriveTypeA(root.c_str());
        // Removable and network drives are not asked for a label (no waiting for
        // an empty floppy or a lost share).
        if (type == DRIVE_FIXED || type == DRIVE_RAMDISK)
            GetVolumeInformationA(root.c_str(), label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0);
        // Shown as a lower-case letter plus the label in brackets when there is one, e.g. "c:
        // [Data]"; roots_ holds the root at the same index.
        std::string text = std::string(1, static_cast<char>(tolower(root[0]))) + ":";
        if (label[0]) text += std::string(" [") + label + "]";
        box_.AddItem(text);
        roots_.push_back(root);
    }
    box_.onSelect = [this] {
        const int i = box_.ItemIndex();
        if (i >= 0 && i < static_cast<int>(roots_.size()) && list_) list_->SetDirectory(roots_[static_cast<size_t>(i)]);
    };
    return true;
}

void DriveBox::SelectDriveOf(const std::string& folder) {
    // Only first letters are compared, ignoring case; a network path starting with a backslash
    // matches no root and leaves the selection as it was.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!folder.empty() && toupper(static_cast<unsigned char>(folder[0])) == toupper(static_cast<unsigned char>(roots_[i][0])))
            box_.SetItemIndex(static_cast<int>(i));
}
