// The small decisions of the document commands that need no window: file names,
// the window caption, the question texts and the list of saved menus.
#pragma once

#include <string>
#include <vector>

// Save runs Save As when the name does not end in ".mng" in any letter case
// ("New Menu" has no file yet).
bool SaveNeedsSaveAs(const std::string& fileName);
// Save As appends ".mng" unless the name ends in exactly ".mng" (case-sensitive:
// "MENU.MNG" becomes "MENU.MNG.mng").
std::string SaveAsFileName(const std::string& chosen);
// fileName + " (" + title + ") - " + appTitle
std::string DocumentCaption(const std::string& fileName, const std::string& title, const std::string& appTitle);
// "Do you want to save the changes you made to " + fileName
std::string SaveChangesQuestion(const std::string& fileName);
// The warning after a save of a menu without an exit button.
std::string ExitButtonWarning();
// The style file's name in the styles folder: its name without extension + ".hlvsty".
std::string KeptStyleFileName(const std::string& fileName);

constexpr int kSavedMenuItems = 20;
// The "*.mng" files of folder (with its trailing separator), sorted by name without
// regard to letter case, at most the first kSavedMenuItems. A missing folder gives
// an empty list.
std::vector<std::string> SavedMenuFiles(const std::string& folder);
// The "*.hlvsty" files of folder in the order the file system lists them.
std::vector<std::string> StyleFilesIn(const std::string& folder);
