// What the editor does with files dropped on its window: a menu or a style file
// is opened; pictures set the photo background; anything else becomes buttons
// (or, dropped on a button, that button's command).
#pragma once

#include <string>
#include <vector>

enum class DropAction {
    Nothing,
    OpenFile,     // a menu (.mng) or a style file, as File > Open does
    SetPhoto,     // as Set Background Image does
    SetCommand,   // the button under the pointer opens the first file
    AddButtons,   // a new button for each file
};

struct DropPlan {
    DropAction Action = DropAction::Nothing;
    // OpenFile, SetPhoto: the one file; SetCommand, AddButtons: the files in order.
    std::vector<std::string> Files;
};

// files as dropped (full paths; a folder may end with a backslash or not);
// onButton: the pointer is over a button of the preview. A menu or style file
// among the files wins (the first of them); pictures alone (JPEG, PNG, BMP) set
// the first as the photo; otherwise the files become commands.
DropPlan PlanDrop(const std::vector<std::string>& files, bool onButton);

// The caption of a button made for a dropped file: its name without the folder
// and the extension ("Read Me.txt" gives "Read Me"; a folder gives its name).
std::string CaptionForDroppedFile(const std::string& path);

// --- Copying into the menu folder ---

// Whether a dropped file or folder is offered a copy in the menu folder (the
// root of the disc): it lies outside that folder, has a name to be copied
// under, and is not a folder that holds the menu folder (which would be copied
// into itself). menuFolder empty: nothing is offered, there is nowhere to copy.
bool OffersCopyIntoMenuFolder(const std::string& path, const std::string& menuFolder);

// A folder as a message names it: without the backslash that ends it, but for
// a drive's root.
std::string FolderForText(std::string folder);

// Paths as a message lists them, one a line: all of them when there are at most
// shown, else the first shown - 1 and "and N more".
std::string ListedPaths(const std::vector<std::string>& paths, size_t shown);
constexpr size_t kPathsShownInMessages = 8;

// The one question asked for a whole drop whose files and folders (folders
// ending with a backslash) lie outside the menu folder: it names them and asks
// whether to copy them all in (Yes), keep them where they are (No), or drop
// nothing (Cancel).
std::string CopyIntoMenuFolderQuestion(const std::vector<std::string>& outside, const std::string& menuFolder);
