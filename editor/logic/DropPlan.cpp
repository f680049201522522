/*
 * Decides what a drop of files does, derives button captions from dropped paths, and words the
 * question about copying dropped items into the menu folder. Extensions are compared in lower case
 * and only after the last separator. CopyIntoMenuFolderQuestion counts an item as a folder by its
 * trailing separator, builds its list with ListedPaths and names the folder with FolderForText.
 */
#include "DropPlan.h"

#include <cctype>

#include "WizardLogic.h"

namespace {

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder name, so "C:\my.dir\readme" has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool Opens(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "mng" || ext == "hlvsty";
}

bool IsPicture(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "bmp";
}

bool IsFolderPath(const std::string& path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "3 files", "1 folder", "2 files and 1 folder".
std::string CountOfItems(size_t files, size_t folders) {
    auto count = [](size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    if (folders == 0) return count(files, "file", "files");
    if (files == 0) return count(folders, "folder", "folders");
    return count(files, "file", "files") + " and " + count(folders, "folder", "folders");
}

}  // namespace

DropPlan PlanDrop(const std::vector<std::string>& files, bool onButton) {
    DropPlan plan;
    if (files.empty()) return plan;
    // A single menu or style file anywhere in the drop wins, and the other files are ignored.
    for (const std::string& f : files)
        if (Opens(f)) {
            plan.Action = DropAction::OpenFile;
            plan.Files = {f};
            return plan;
        }
    bool pictures = true;
    // Pictures set the photo only when every file is one; a single other file turns the whole drop
    // into buttons or a command.
    for (const std::string& f : files) pictures = pictures && IsPicture(f);
    if (pictures) {
        plan.Action = DropAction::SetPhoto;
        plan.Files = {files.front()};
        return plan;
    }
    plan.Action = onButton ? DropAction::SetCommand : DropAction::AddButtons;
    // On a button, only the first file becomes its command.
    plan.Files = onButton ? std::vector<std::string>{files.front()} : files;
    return plan;
}

std::string CaptionForDroppedFile(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

bool OffersCopyIntoMenuFolder(const std::string& path, const std::string& menuFolder) {
    if (menuFolder.empty() || PathOnDisc(path, menuFolder).OnDisc) return false;
    std::string trimmed = path;
    while (trimmed.size() > 3 && IsFolderPath(trimmed)) trimmed.pop_back();
    if (FileNamePart(trimmed).empty()) return false;
    // The menu folder inside the dropped one: a copy would go on copying itself.
    return Lower(WithBackslash(menuFolder)).rfind(Lower(WithBackslash(trimmed)), 0) != 0;
}

std::string FolderForText(std::string folder) {
    // Only one backslash goes, and "C:\" keeps its backslash.
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::string ListedPaths(const std::vector<std::string>& paths, size_t shown) {
    std::string text;
    // With 10 paths and shown set to 8, seven paths are listed and "and 3 more" follows; lines are
    // parted by "\r".
    const size_t listed = paths.size() <= shown ? paths.size() : (shown > 0 ? shown - 1 : 0);
    for (size_t i = 0; i < listed; ++i) text += (i ? "\r" : "") + paths[i];
    if (listed < paths.size()) text += (listed ? "\r" : "") + std::string("and ") + std::to_string(paths.size() - listed) + " more";
    return text;
}

std::string CopyIntoMenuFolderQuestion(const std::vector<std::string>& outside, const std::string& menuFolder) {
    const std::string into = "Copy " + std::string(outside.size() == 1 ? "it" : "them") + " into " + FolderForText(menuFolder) + "?";
    if (outside.size() == 1)
        return "\"" + outside.front() + "\" is not in the menu's folder, so it will not be on the disc.\r\r" + into +
               "\r\rNo keeps it where it is; Cancel drops nothing.";
    size_t folders = 0;
    // Items ending in a separator count as folders, and the rest count as files.
    for (const std::string& p : outside) folders += IsFolderPath(p) ? 1 : 0;
    return "These " + CountOfItems(outside.size() - folders, folders) +
           " are not in the menu's folder, so they will not be on the disc:\r\r" +
           ListedPaths(outside, kPathsShownInMessages) + "\r\r" + into +
           "\r\rNo keeps them where they are; Cancel drops nothing.";
}
