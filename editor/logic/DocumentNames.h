// The small decisions of the document commands that need no window: file names,
// the window caption, the question texts and the list of saved menus.
#pragma once

#include <string>
#include <vector>

#include "MenuDocument.h"

// Save runs Save As when the name does not end in ".mng" in any letter case
// ("New Menu" has no file yet).
bool SaveNeedsSaveAs(const std::string& fileName);
// Save As appends ".mng" unless the name ends in exactly ".mng" (case-sensitive:
// "MENU.MNG" becomes "MENU.MNG.mng").
std::string SaveAsFileName(const std::string& chosen);
// The name Save As proposes for a menu that has no file yet: its title with the
// characters Windows forbids in a file name (and control characters) taken out,
// spaces and dots at either end trimmed (Windows drops those at the end), a
// device name (CON, NUL, COM1, ...) kept from naming a device, at most 120
// characters, and ".mng" added. A title that leaves nothing gives "New Menu.mng".
std::string MenuFileNameFromTitle(const std::string& title);

// The photo path a menu file stores. A photo in the menu's folder or below it is
// named from that folder ("beach.jpg", "photos\beach.jpg"), so the folder can
// move to another machine whole; any other photo keeps its full path.
// menuFolder ends with a backslash; empty when the menu has no folder yet.
std::string PhotoPathForMenu(const std::string& photo, const std::string& menuFolder);
// The way back from the stored path to the file is ResolvePhotoPath
// (MenuDocument.h), which the renders outside the editor use too.

// fileName + " (" + title + ") - " + appTitle; with unsaved changes a "*"
// follows the file name.
std::string DocumentCaption(const std::string& fileName, const std::string& title, const std::string& appTitle,
                            bool changed = false);
// The caption of a menu that has no file yet: the program's title, after
// "Untitled* - " once it has unsaved changes.
std::string UntitledCaption(const std::string& appTitle, bool changed);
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

// The menus opened or saved last from any folder, newest first, as the File
// menu's Recent Menus lists them. Kept in a file of their own: one full path a
// line.
constexpr int kRecentMenuItems = 9;
std::vector<std::string> ParseRecentMenus(const std::string& text);
std::string FormatRecentMenus(const std::vector<std::string>& paths);
// Puts path first; the same file further down (letter case aside, as Windows
// names files) goes; at most kRecentMenuItems stay.
void RememberRecentMenu(std::vector<std::string>& paths, const std::string& path);
// The item for the menu at index (0 first): "&1 menu.mng  (C:\Discs\Demo)", the
// number its access key; an "&" in the path is shown as itself.
std::string RecentMenuCaption(int index, const std::string& path);
